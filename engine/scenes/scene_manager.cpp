/*
 * Parses a scene as soon as its load is asked for, so a bad file is known before the old scene is
 * touched. A background load then waits in pending_ and pendingData_, which are set and cleared
 * together, until OnFrameEnd finds activation allowed; LoadSceneNow skips that wait. Both routes
 * end in Activate, which removes the old objects, builds the new ones and then calls the
 * listeners.
 */
#include "engine/scenes/scene_manager.h"

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"

#include <algorithm>

namespace engine {

namespace {
void TraceScene(const char* phase, const std::string& name) {
    Trace::Emit("scene", {{"phase", phase}, {"name", name}});
}
}  // namespace

SceneManager& SceneManager::Of(World& world) {
    SceneManager& manager = world.System<SceneManager>();
    // Until this has run, world_ is null and the methods below fall back to World::Current().
    manager.world_ = &world;
    return manager;
}

SceneManager& SceneManager::Current() { return Of(World::Current()); }

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(const std::string& name) { return LoadSceneAsync(name); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    TraceScene("load-start", name);
    // Done before parsing, so even a load that then fails ends the one that was waiting.
    // LoadSceneNow parses first instead.
    Supersede(name);
    auto op = std::make_shared<AsyncOperation>(name);
    SceneData data;
    const LoadResult result = ParseScene(name, data);
    if (!result) {
        Log::Error(result.error());
        op->Fail(result.error(), false);
        return op;
    }
    pending_ = op;
    pendingData_ = std::move(data);
    return op;
}

LoadResult SceneManager::LoadSceneNow(const std::string& name) {
    TraceScene("load-start", name);
    SceneData data;
    LoadResult result = ParseScene(name, data);
    if (!result) return result;
    // Reached only after a good parse, so a bad file leaves a pending load waiting as before.
    Supersede(name);
    Activate(data);
    return result;
}

void SceneManager::Supersede(const std::string& by) {
    if (!pending_) return;
    pending_->Fail("superseded by the load of \"" + by + "\"", true);
    pending_.reset();
    pendingData_ = {};
}

void SceneManager::OnFrameEnd() {
    if (!pending_ || !pending_->allowSceneActivation) return;
    // Take the load out first: the new scene's Awake may start another one for a later frame.
    std::shared_ptr<AsyncOperation> op = std::move(pending_);
    SceneData data = std::move(pendingData_);
    pending_.reset();
    pendingData_ = {};
    Activate(data);
    // Finished only after Activate, so Awake code and listeners that look at the handle still see
    // isDone() false and progress 0.9.
    op->Finish();
}

void SceneManager::RemoveSceneObjects() {
    World& world = world_ ? *world_ : World::Current();
    removing_ = true;
    // OnDestroy may make objects of its own; they belong to the old scene too.
    for (int pass = 0; pass < 4; ++pass) {
        bool any = false;
        for (GameObject* root : std::vector<GameObject*>(world.roots())) {
            if (root->survivesSceneLoad()) continue;
            world.Destroy(root);
            any = true;
        }
        if (!any) break;
        world.RemoveDestroyed();
    }
    removing_ = false;
}

void SceneManager::Activate(const SceneData& scene) {
    World& world = world_ ? *world_ : World::Current();
    RemoveSceneObjects();
    world.SetActiveScene(world.NewSceneHandle());
    BuildScene(world, scene);
    activeName_ = scene.name;
    TraceScene("activated", scene.name);
    const auto listeners = listeners_;  // a listener may remove itself
    for (auto& [id, listener] : listeners) listener(scene.name);
}

int SceneManager::AddSceneLoadedListener(SceneLoaded listener) {
    // Ids count up from 1 and are not reused, so a stale id cannot remove a newer listener.
    listeners_.emplace_back(++lastListenerId_, std::move(listener));
    return lastListenerId_;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    std::erase_if(listeners_, [id](auto& entry) { return entry.first == id; });
}

}  // namespace engine
