#include "game/effects/pen_rocket_train_script.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/effects/rocket_flight.h"

namespace game {

namespace {
// The push has an upward part, so that a tilted device lifts the rocket as well as steering it.
constexpr engine::Vec2 kLift{0, 0.8f};
constexpr float kPushScale = 1.2f;
}  // namespace

void PenRocketTrainScript::OnPress() {
    activated = !activated;
    // Switched off, the tilt's push ends with it.
    if (!activated)
        if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetConstantForce({});
    ShowTrail(activated);
}

// The trail's smoke starts whenever the trail is next enabled; whatever else the trail object
// draws (its streak) shows only while the rocket is on.
void PenRocketTrainScript::ShowTrail(bool on) {
    engine::GameObject* trail = gameObject()->Find(kTrailName);
    if (!trail) {
        engine::Log::Warning("PenRocketTrainScript on " + gameObject()->path() + " has no child " +
                             kTrailName);
        return;
    }
    auto* smoke = trail->GetComponent<engine::ParticleSystem>();
    if (smoke) smoke->playOnAwake = on;
    for (engine::Renderer* r : trail->GetComponents<engine::Renderer>())
        if (r != smoke) r->SetEnabled(on);
}

void PenRocketTrainScript::GoToTarget() {
    if (!activated) return;
    const engine::Vec3 a = engine::Input::acceleration();
    const engine::Vec2 v{-a.x, -a.y};
    RocketFlight::TurnAlong(transform(), v, engine::Time::deltaTime());
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetConstantForce((v + kLift) * (v.Length() * kPushScale * force));
}

void PenRocketTrainScript::Operations(engine::OperationTable<PenRocketTrainScript>& ops) {
    ops("OnPress", &PenRocketTrainScript::OnPress);
}

}  // namespace game
