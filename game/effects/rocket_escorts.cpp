/*
 * Clones the rocket's whole object in Start, then adjusts each clone's components and schedules
 * its removal. That removal sets off the clone's own burst.
 */
#include "game/effects/rocket_escorts.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/instantiate.h"
#include "game/effects/pen_rocket_rain_movement_script.h"
#include "game/effects/rocket_burst.h"

namespace game {

void RocketEscorts::Start() {
    const engine::Vec3 at = transform().position();
    const float size = transform().lossyScale().x;
    for (int32_t i = 0; i < count; ++i) {
        // Left first, then right, each pair further out.
        const float side = (i % 2 == 0 ? -1.0f : 1.0f) * static_cast<float>(i / 2 + 1);
        // With the default count of 2, side is -1 and then 1; a third and fourth would get -2 and
        // 2.
        engine::GameObject* escort =
            engine::Instantiate(gameObject(), at + engine::Vec3{side * spread * size, 0, 0}, transform().rotation());
        if (!escort) return;
        escort->SetName(gameObject()->name() + "_escort_" + std::to_string(i));
        // A copy sends no copies of its own.
        if (auto* copies = escort->GetComponent<RocketEscorts>()) copies->count = 0;
        // Both must be set before the copy's mover starts, because its Start adds targetOffset to
        // the target only once.
        if (auto* mover = escort->GetComponent<PenRocketRainMovementScript>()) {
            mover->startsRain = false;
            mover->targetOffset = {side * aimSpread, 0, 0};
        }
        if (auto* bang = escort->GetComponent<RocketBurst>()) bang->count = 1;
        if (auto* sound = escort->GetComponent<engine::AudioSource>()) sound->SetVolume(sound->volume() * volume);
        // With the defaults the copies go at 3.2 s and 3.65 s.
        engine::Destroy(escort, firstBurst + burstStep * static_cast<float>(i));
    }
}

void RocketEscorts::Fields(engine::FieldVisitor& f) {
    f("count", count);
    f("spread", spread);
    f("aimSpread", aimSpread);
    f("firstBurst", firstBurst);
    f("burstStep", burstStep);
    f("volume", volume);
}

}  // namespace game
