/*
 * Turns a press and release of the pointer into a sand cloud. Start comes first, as it reads from
 * the template the emission and speed that MoveSand later scales. Update times the swipe, OnSwipe
 * filters it by speed, length and the handle test, and MoveSand moves or removes the spawner and
 * launches the cloud. particleCounterEmited carries over from swipe to swipe and decides when the
 * spawner moves on.
 */
#include "game/input/spawn_by_swipe.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/field_reader.h"
#include "engine/data/instantiate.h"
#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/services/camera_fit.h"
#include "game/effects/custom_force.h"
#include "game/input/swipe_measure.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace game {

namespace {

// The root particle system of a template as its file sets it up, read into a loose copy.
std::unique_ptr<engine::Component> TemplateParticles(const engine::Prefab& prefab) {
    // Only the root's components are searched and the first match by type name is taken. Without
    // one the result is null, and Start leaves the two default fields as they are.
    for (const engine::ComponentData& c : prefab.root().components) {
        if (!c.type || c.type->name != engine::ParticleSystem::kTypeName) continue;
        std::unique_ptr<engine::Component> copy = c.type->create();
        std::vector<engine::FieldError> errors;
        engine::FieldReader(c.fields, c.pointer, {true, nullptr}, errors).Read(*copy);
        return copy;
    }
    return nullptr;
}

}  // namespace

void SpawnBySwipe::Start() {
    if (!objectEffectToSpawn) {
        engine::Log::Error("SpawnBySwipe on " + gameObject()->path() + ": objectEffectToSpawn is not set");
        return;
    }
    std::unique_ptr<engine::Component> settings = TemplateParticles(*objectEffectToSpawn.get());
    if (auto* ps = dynamic_cast<engine::ParticleSystem*>(settings.get())) {
        emissionRateDefault = ps->emission.rateOverTime;
        // The upper end of the template's speed range serves as the base speed that MoveSand
        // multiplies.
        startSpeedDefault = ps->startSpeed.max;
    }
}

void SpawnBySwipe::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        // Kept in fields because the release normally comes in a later frame.
        mStartPosition = engine::Input::mousePosition().xy();
        mSwipeStartTime = engine::Time::time();
    }
    if (engine::Input::GetMouseButtonUp(0))
        OnSwipe(mStartPosition, engine::Input::mousePosition().xy() - mStartPosition,
                engine::Time::time() - mSwipeStartTime);
}

void SpawnBySwipe::OnSwipe(engine::Vec2 from, engine::Vec2 swipe, float seconds) {
    // The arithmetic test runs first, so slow or short swipes never cost a physics query.
    if (!SwipeMeasure::IsFastAndLong(swipe, seconds, mMinVelocity, mMinSwipeDist)) return;
    if (!CrossesHandle(from, swipe)) return;
    // The cap also turns the infinite speed of a swipe without duration into a usable number. As
    // slower swipes were dropped above, the strength lies above 0 and at most at 1: 1800 pixels
    // per second give (1800 - 600) / (3000 - 600) = 0.5.
    const float speed = std::min(SwipeMeasure::Speed(swipe, seconds), kFullVelocity);
    MoveSand((speed - mMinVelocity) / (kFullVelocity - mMinVelocity), swipe);
}

// A ray from the world point under the swipe's start, along the swipe, as far as it goes.
bool SpawnBySwipe::CrossesHandle(engine::Vec2 from, engine::Vec2 swipe) const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Vec2 origin = camera->ScreenToWorldPoint(engine::Vec3(from)).xy();
    for (const engine::RaycastHit2D& hit : engine::Physics2D::RaycastAll(origin, swipe))
        if (hit.collider->gameObject()->CompareTag(kHandleTag)) return true;
    return false;
}

bool SpawnBySwipe::NearRightEdge() const {
    const float edge = engine::CameraFit::WorldPoint(engine::CameraFit::Anchor::Right).x;
    // With the screen's middle-right point at x = 10, the spawner is near the edge once its own x
    // exceeds 9.
    return transform().position().x > kRightEdgeReach * edge;
}

void SpawnBySwipe::MoveSand(float velosityRelative, engine::Vec2 swipeVector) {
    // Tested before the move below, so a spawner that creeps into the edge zone still blows that
    // cloud and goes at the next qualifying swipe.
    if (NearRightEdge()) {
        engine::Destroy(gameObject());
        return;
    }
    // The move comes before the cloud is made, so the cloud starts at the new place. If each cloud
    // adds 35, the counter reads 105 after three, and the fourth swipe exceeds the limit of 100,
    // shifts the spawner by 0.2 and counts from 0 again.
    if (particleCounterEmited > static_cast<float>(particleReachedMovePosition)) {
        transform().SetPosition(transform().position() + engine::Vec3{movePositionDistance, 0, 0});
        particleCounterEmited = 0;
    }
    engine::GameObject* cloud = instantiate(objectEffectToSpawn, transform().position());
    auto* ps = cloud ? cloud->GetComponent<engine::ParticleSystem>() : nullptr;
    if (!ps) return;
    // A strength of 0.5 gives 1 + 0.5 * 5 = 3.5 times the emission and, on the next line, 1 + 0.5
    // * 2 = 2 times the speed.
    ps->emission.rateOverTime = emissionRateDefault * engine::Mathf::Lerp(1, kMaxEmissionFactor, velosityRelative);
    ps->startSpeed.Set(startSpeedDefault * engine::Mathf::Lerp(1, kMaxSpeedFactor, velosityRelative));
    // Has to follow the scaling of startSpeed, since the force takes its size from the scaled
    // value and only its direction from the swipe.
    if (auto* force = cloud->GetComponent<CustomForce>())
        force->velocity = engine::Mathf::Normalize(swipeVector) * ps->startSpeed.max;
    // Adds the emission rate, not a count of particles, so a strong cloud brings the next move
    // closer than a weak one.
    particleCounterEmited += ps->emission.rateOverTime;
}

engine::GameObject* SpawnBySwipe::instantiate(const engine::AssetRef<engine::Prefab>& effect, engine::Vec3 position) {
    if (!effect) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*effect.get(), position, effect->root().rotation);
    if (!copy) return nullptr;
    const auto* ps = copy->GetComponent<engine::ParticleSystem>();
    // A start lifetime of 1.5 s keeps the copy for 3 s. A copy without a particle system gets a
    // delay of 0, and MoveSand returns early for it.
    const float lifetime = ps ? ps->startLifetime.max : 0.0f;
    engine::Destroy(copy, 2 * lifetime);
    return copy;
}

void SpawnBySwipe::Fields(engine::FieldVisitor& f) {
    f("objectEffectToSpawn", objectEffectToSpawn);
    f("emissionRateDefault", emissionRateDefault);
    f("startSpeedDefault", startSpeedDefault);
    f("particleCounterEmited", particleCounterEmited);
    f("particleReachedMovePosition", particleReachedMovePosition);
    f("movePositionDistance", movePositionDistance);
    f("mStartPosition", mStartPosition);
    f("mSwipeStartTime", mSwipeStartTime);
}

}  // namespace game
