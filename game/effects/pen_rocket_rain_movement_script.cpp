/*
 * Flies a rocket in the z = 0 plane towards a target point fixed in Start. Each frame the launch
 * timer decides between braking and easing, the clamped speed sets both turn and stride, and
 * RocketFlight moves the transform. Removing the object, for whatever reason, is what posts the
 * rain message.
 */
#include "game/effects/pen_rocket_rain_movement_script.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/messages/notification_bus.h"
#include "game/effects/rocket_flight.h"

namespace game {

namespace {
// Without a target a rocket still rises: it aims far above its launch point.
constexpr float kNoTargetHeight = 1000.0f;

engine::Vec3 Flat(engine::Vec3 v) {
    return {v.x, v.y, 0};
}
}  // namespace

void PenRocketRainMovementScript::Start() {
    // Drawn once per rocket: the default 3.5 becomes a cruising speed between 2.45 and 4.55,
    // inside the 1 to 5 clamp.
    defaultSpeed *= engine::Random::Range(kMinCruiseFactor, kMaxCruiseFactor);
    currentSpeed = 0;
    if (tarGO) {
        // Read only here, so a target that moves later is not followed, and targetOffset must be
        // set before this runs.
        targetWorldPos = Flat(tarGO->transform().position() + targetOffset);
    } else {
        engine::Log::Warning("PenRocketRainMovementScript on " + gameObject()->path() +
                             " has no tarGO; it flies up");
        targetWorldPos = Flat(transform().position()) + engine::Vec3{0, kNoTargetHeight, 0};
    }
    _goToWaypoint = true;
    if (auto* sound = GetComponent<engine::AudioSource>()) sound->Play();
}

void PenRocketRainMovementScript::GoToTargetWaypoint() {
    const float dt = engine::Time::deltaTime();
    if (_timer > 0) _timer = std::max(0.0f, _timer - dt);
    if (_goToWaypoint) {
        penWorldPos = Flat(transform().position());
        // Braking while the launch timer runs, then easing towards the cruising speed.
        if (_timer > 0)
            currentSpeed -= maxAcceleration * dt;
        else
            currentSpeed += currentSpeed > defaultSpeed ? -maxAcceleration * dt : maxAcceleration * dt;
    }
    // The speed starts at 0 and braking lowers it further, so this clamp is what holds the rocket
    // at minSpeed during launch. With the defaults it flies at 1 for about 0.4 s, then gains 6 per
    // second.
    currentSpeed = engine::Mathf::Clamp(currentSpeed, minSpeed, maxSpeed);
    // The share of the remaining turn made this frame: at speed 3.5 and dt 0.02 it is 3.5 * 3 *
    // 0.02 = 0.21.
    RocketFlight::TurnTowards(transform(), penWorldPos, targetWorldPos, currentSpeed * SmoothRotation * dt);
    const engine::Vec3 step = transform().up() * (dt * currentSpeed);
    // The step is applied twice, so a rocket pointing straight up climbs at twice currentSpeed.
    RocketFlight::Stride(transform(), step, step);
}

void PenRocketRainMovementScript::OnDestroy() {
    if (startsRain) engine::Bus().Post(this, "StartBallonRain", engine::Value(int32_t{kRainSeconds}));
}

void PenRocketRainMovementScript::Fields(engine::FieldVisitor& f) {
    f("tarGO", tarGO);
    f("targetOffset", targetOffset);
    f("startsRain", startsRain);
    f("targetWorldPos", targetWorldPos);
    f("penWorldPos", penWorldPos);
    f("_goToWaypoint", _goToWaypoint);
    f("SmoothRotation", SmoothRotation);
    f("defaultSpeed", defaultSpeed);
    f("maxSpeed", maxSpeed);
    f("minSpeed", minSpeed);
    f("maxAcceleration", maxAcceleration);
    f("currentSpeed", currentSpeed);
    f("_timer", _timer);
}

}  // namespace game
