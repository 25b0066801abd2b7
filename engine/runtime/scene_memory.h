// What a scene change leaves behind is let go once the new scene has drawn its first frame: the
// rasters of vector art that frame did not draw (a menu's big hills and balloons, at sizes the
// level never shows). The C library hands their memory back by itself (KeepLittleFreeHeap).
#pragma once

#include "engine/core/world_system.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace engine {

class World;

class SceneMemory final : public WorldSystem {
public:
    // Listens to the world's scene loads from now on (from the first frame's end on when the
    // world has no scene manager yet).
    void AttachWorld(World& world);
    void OnFrameEnd() override;
    // The frame after a scene change; never otherwise.
    std::optional<double> SecondsUntilDue() const override {
        return pending_->loadedAtFrame < 0 ? kNeverDue : 0.0;
    }

private:
    void Listen();

    struct Pending {
        int64_t loadedAtFrame = -1;  // -1: no scene change waiting
        uint64_t rasterUses = 0;     // Texture::rasterUses() when the new scene came in
    };
    World* world_ = nullptr;
    bool listening_ = false;
    // Shared with the scene manager's listener, which may outlive this system at the world's end.
    std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
};

// Makes the C library hand back free memory at the top of its heaps past a fixed 256 KB, where it
// can be told (glibc). By default glibc raises that limit to twice the largest block it ever freed,
// and the arena of each thread that drew a band of a big raster then kept about a band's pixels.
void KeepLittleFreeHeap();

}  // namespace engine
