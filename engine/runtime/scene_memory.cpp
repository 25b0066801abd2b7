#include "engine/runtime/scene_memory.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/texture.h"
#include "engine/scenes/scene_manager.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void SceneMemory::AttachWorld(World& world) {
    world_ = &world;
    Listen();
}

// The world's scene manager is found, not made: making it here would move its turn among the
// world's systems, and with it the frame on which the game's scene changes happen.
void SceneMemory::Listen() {
    SceneManager* scenes = listening_ || !world_ ? nullptr : world_->FindSystem<SceneManager>();
    if (!scenes) return;
    listening_ = true;
    std::weak_ptr<Pending> pending = pending_;
    scenes->AddSceneLoadedListener([pending](const std::string&) {
        if (std::shared_ptr<Pending> p = pending.lock()) {
            p->loadedAtFrame = Time::frameCount();
            p->rasterUses = Texture::rasterUses();
        }
    });
}

void SceneMemory::OnFrameEnd() {
    Listen();
    // The scene comes in at the end of a frame; the next frame is the first it draws.
    if (pending_->loadedAtFrame < 0 || Time::frameCount() <= pending_->loadedAtFrame) return;
    pending_->loadedAtFrame = -1;
    Texture::DropRastersUnusedSince(pending_->rasterUses);
}

void KeepLittleFreeHeap() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace engine
