/*
 * Picks a frame from the unscaled running time on each update and hands its sprite to the images
 * or the sprite renderer. No frame counter is kept, so a player that was held jumps to the current
 * frame when it resumes. Sprites are made on first use and kept by frame index.
 */
#include "game/audio/animated_gifsimulator.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/messages/notification_bus.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"

#include <cmath>

namespace game {

int AnimatedGifsimulator::FrameIndex(double runningSeconds, int rate, int frameCount) {
    if (frameCount <= 0) return -1;
    // At 5.3 seconds, rate 2 and 4 frames, 10.6 wraps to 2.6, which is frame 2.
    const double cycle = std::fmod(runningSeconds * rate, static_cast<double>(frameCount));
    const int index = static_cast<int>(cycle);
    // A negative rate makes the remainder negative, and such an index falls back to frame 0.
    return index < 0 || index >= frameCount ? 0 : index;
}

void AnimatedGifsimulator::Start() { engine::Bus().Register(this, "MusicPaused"); }

void AnimatedGifsimulator::MusicPaused(const engine::Notification& info) {
    if (auto paused = info.data.asBool()) muted = *paused;
}

std::shared_ptr<engine::Sprite> AnimatedGifsimulator::SpriteOf(int index) {
    auto& cached = sprites_[index];
    const auto& texture = frames[static_cast<size_t>(index)].shared();
    // A kept sprite is remade only when the frame's texture is no longer the one it was made from.
    // Without a texture the result is null, and Update then leaves the current picture up.
    if (!cached || cached->sharedTexture() != texture) cached = texture ? engine::Sprite::Create(texture) : nullptr;
    return cached;
}

void AnimatedGifsimulator::Update() {
    if (isButton && muted) return;
    const int index = FrameIndex(engine::Time::unscaledTimeAsDouble(), framesPerSecond, static_cast<int>(frames.size()));
    if (index < 0) return;
    std::shared_ptr<engine::Sprite> sprite = SpriteOf(index);
    if (!sprite) return;
    if (isButton) {
        for (engine::Image* image : gameObject()->GetComponentsInChildren<engine::Image>()) image->SetSprite(sprite);
    } else if (auto* renderer = gameObject()->GetComponent<engine::SpriteRenderer>()) {
        renderer->SetSprite(sprite);
    }
}

std::optional<double> AnimatedGifsimulator::SecondsUntilDue() const {
    if ((isButton && muted) || frames.size() < 2 || framesPerSecond == 0) return engine::kNeverDue;
    if (framesPerSecond < 0) return std::nullopt;
    const double rate = framesPerSecond;
    const double now = engine::Time::unscaledTimeAsDouble();
    // At 1.3 seconds and rate 2, 2.6 floors to 2, the next change is at 3 / 2 = 1.5, so 0.2 is
    // left. The epsilon counts a time a hair before a change as already past it, which avoids a
    // wait of almost nothing.
    return (std::floor(now * rate + engine::kTimeEpsilon) + 1) / rate - now;
}

void AnimatedGifsimulator::Fields(engine::FieldVisitor& f) {
    f("frames", frames);
    f("framesPerSecond", framesPerSecond);
    f("isButton", isButton);
    f("muted", muted);
}

void AnimatedGifsimulator::Operations(engine::OperationTable<AnimatedGifsimulator>& ops) {
    ops("MusicPaused", &AnimatedGifsimulator::MusicPaused);
}

}  // namespace game
