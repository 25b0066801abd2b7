// Loads scenes by name (assets/scenes/NAME.json) into the running world, one scene at a time.
// Replacing a scene, at the end of a frame: every object not marked to survive scene loads
// (World::DontDestroyOnLoad) is removed, OnDestroy first; then the new scene's objects are made
// (Awake and OnEnable run), their Start runs on the next frame; then the scene-loaded listeners
// are called. Trace events: `scene` with phase "load-start" when a load starts and "activated"
// once the new scene is in place.
//
// Only the latest load counts: starting a load ends the one still pending as superseded.
#pragma once

#include "engine/core/world_system.h"
#include "engine/data/load_result.h"
#include "engine/data/scene_file.h"
#include "engine/scenes/async_operation.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class World;

class SceneManager final : public WorldSystem {
public:
    static SceneManager& Of(World& world);
    static SceneManager& Current();  // of the running world

    // Replaces the current scene at the end of this frame.
    std::shared_ptr<AsyncOperation> LoadScene(const std::string& name);
    // As LoadScene; set allowSceneActivation to false on the handle (in the same frame) to hold
    // the new scene back.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Replaces the current scene at once (the first scene at start-up). On a fault nothing changes.
    LoadResult LoadSceneNow(const std::string& name);

    const std::string& activeSceneName() const { return activeName_; }
    // The load waiting for activation, if any.
    const std::shared_ptr<AsyncOperation>& pending() const { return pending_; }
    // The active scene is on its way out: a load that replaces it is pending, or its objects are
    // being removed (OnDestroy runs then). What the old scene starts now would outlive it.
    bool activeSceneEnding() const { return pending_ != nullptr || removing_; }

    using SceneLoaded = std::function<void(const std::string& sceneName)>;
    int AddSceneLoadedListener(SceneLoaded listener);
    void RemoveSceneLoadedListener(int id);

    void OnFrameEnd() override;
    // Every frame while a scene loads in the background; never otherwise.
    std::optional<double> SecondsUntilDue() const override {
        return pending_ ? std::nullopt : std::optional<double>(kNeverDue);
    }

private:
    void Supersede(const std::string& by);
    void Activate(const SceneData& scene);
    void RemoveSceneObjects();

    World* world_ = nullptr;
    std::string activeName_;
    std::shared_ptr<AsyncOperation> pending_;
    bool removing_ = false;
    SceneData pendingData_;
    std::vector<std::pair<int, SceneLoaded>> listeners_;
    int lastListenerId_ = 0;
};

}  // namespace engine
