/*
 * Start gathers the waypoints, resets the pace and draws the first target; the physics steps then
 * steer towards it while Active is set. A step first settles currentSpeed, by the waypoint overlap
 * or by the acceleration rules, then clamps it and moves the object. The countdown _timer ties the
 * parts together: drawing a target or touching a waypoint refills it, and while it runs the speed
 * changes by the gentler rules.
 */
#include "game/input/letter_ai_movement_script.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "game/core/game_state.h"

namespace game {

namespace {

// Walks the tree depth first, a parent before its children. An inactive object ends the walk for
// its whole branch, so waypoints beneath it are not collected.
void CollectNamed(engine::GameObject& object, std::vector<engine::Ref<engine::Transform>>& out) {
    if (!object.activeInHierarchy()) return;
    if (object.name() == LetterAIMovementScript::kWaypointName) out.emplace_back(&object.transform());
    for (engine::Transform* child : object.transform().children()) CollectNamed(*child->gameObject(), out);
}

}  // namespace

void LetterAIMovementScript::Start() {
    CollectWaypoints();
    // The mover's pace is the game's, whatever a scene may have set.
    defaultSpeed = 0.72f;
    maxSpeed = 1.44f;
    minSpeed = 0.2376f;
    maxAcceleration = 1.3f;
    currentSpeed = 0;
    TimerDelayAccelerationAfterHit = 0.4f;
    // Copied once at the start, so this mover keeps its factor if the game state's difficulty
    // changes later.
    DefaultMovementSpeedLevel = GameState::Instance ? GameState::Instance->levelDificculty : 1;
    // Has to come last: it draws from the list collected above and loads _timer from the delay
    // just set.
    GenerateRandomWaypoint();
}

void LetterAIMovementScript::CollectWaypoints() {
    waypointsTransformList.clear();
    if (waypointsHolder) {
        CollectNamed(*waypointsHolder->gameObject(), waypointsTransformList);
    } else {
        for (engine::GameObject* root : engine::World::Current().roots())
            CollectNamed(*root, waypointsTransformList);
    }
    if (waypointsTransformList.empty())
        engine::Log::Warning("LetterAIMovementScript on " + gameObject()->path() + " finds no " +
                             kWaypointName + "; it stays where it is");
}

void LetterAIMovementScript::GenerateRandomWaypoint() {
    const int count = static_cast<int>(waypointsTransformList.size());
    // With no waypoint there is nothing to draw: the mover keeps no target and does not move.
    if (count == 0) {
        tarGO = nullptr;
    } else {
        engine::Transform* chosen =
            waypointsTransformList[static_cast<size_t>(engine::Random::Range(0, count))].get();
        // A null entry in the list leaves the mover without a target until the next draw.
        tarGO = chosen ? chosen->gameObject() : nullptr;
    }
    _timer = TimerDelayAccelerationAfterHit;
}

void LetterAIMovementScript::FixedUpdate() {
    if (Active) GoToTargetWaypoint();
}

void LetterAIMovementScript::GoToTargetWaypoint() {
    const float dt = engine::Time::fixedDeltaTime();
    if (_timer > 0) _timer = std::max(0.0f, _timer - dt);
    const engine::Vec3 at = transform().position();
    if (engine::Collider2D* waypoint = engine::Physics2D::OverlapPoint(at.xy(), maskWaypoints)) {
        // Over a waypoint: crawl, and retarget if it carries the target's tag.
        _timer = TimerDelayAccelerationAfterHit;
        // Tags are compared, not objects, so another waypoint with the target's tag also counts as
        // reached.
        if (tarGO && waypoint->gameObject()->tag() == tarGO->tag()) GenerateRandomWaypoint();
        // The clamp below lifts this zero to minSpeed, so the mover creeps off the waypoint
        // instead of stopping on it for good.
        currentSpeed = 0;
    } else {
        AdjustSpeedInTheOpen(dt);
    }
    currentSpeed = engine::Mathf::Clamp(currentSpeed, minSpeed, maxSpeed);
    // Without a target the timer and the speed are still kept up to date; only the move is left
    // out.
    if (!tarGO) return;
    const engine::Vec3 d = engine::Mathf::Normalize(tarGO->transform().position() - at);
    // With currentSpeed 0.72, difficulty 2 and a step of 0.02 s the move is 0.72 * 2 * 0.02 =
    // 0.0288 units.
    transform().SetLocalPosition(transform().localPosition() + d * (dt * Speed()));
}

void LetterAIMovementScript::AdjustSpeedInTheOpen(float dt) {
    // Gently for a moment after a waypoint (half the acceleration up, twice down), then fully.
    if (_timer > 0) {
        // In steps of 0.02 s this takes off 2 * 1.3 * 0.02 = 0.052 or adds 0.5 * 1.3 * 0.02 =
        // 0.013.
        if (currentSpeed > defaultSpeed)
            currentSpeed -= 2 * maxAcceleration * dt;
        else
            currentSpeed += 0.5f * maxAcceleration * dt;
        return;
    }
    // There is no resting value: at or below the cruise speed it adds, above it subtracts, so in
    // steps of 0.02 s the speed swings around 0.72 by 0.026 at a time.
    if (currentSpeed > defaultSpeed)
        currentSpeed -= maxAcceleration * dt;
    else
        currentSpeed += maxAcceleration * dt;
}

void LetterAIMovementScript::Fields(engine::FieldVisitor& f) {
    f("Active", Active);
    f("DefaultMovementSpeedLevel", DefaultMovementSpeedLevel);
    f("maskWaypoints", maskWaypoints);
    f("waypointsHolder", waypointsHolder);
    f("waypointsTransformList", waypointsTransformList);
    f("tarGO", tarGO);
    f("defaultSpeed", defaultSpeed);
    f("maxSpeed", maxSpeed);
    f("minSpeed", minSpeed);
    f("maxAcceleration", maxAcceleration);
    f("currentSpeed", currentSpeed);
    f("TimerDelayAccelerationAfterHit", TimerDelayAccelerationAfterHit);
    f("_timer", _timer);
}

void LetterAIMovementScript::Operations(engine::OperationTable<LetterAIMovementScript>& ops) {
    ops("GenerateRandomWaypoint", &LetterAIMovementScript::GenerateRandomWaypoint);
}

}  // namespace game
