// A sand spawner: a fast swipe that crosses an object tagged "handle" blows a sand cloud from the
// spawner in the swipe's direction; the faster the swipe, the denser and faster the cloud (up to
// 6 times the template's emission and 3 times its speed at 3000 pixels per second). Once the
// clouds have emitted enough, the spawner creeps right, and it is removed at the first swipe
// that finds it near the right edge of the screen.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"

namespace engine {
class GameObject;
}

namespace game {

class SpawnBySwipe final : public engine::Component {
    ENGINE_COMPONENT(SpawnBySwipe)
public:
    static constexpr float mMinSwipeDist = 30;   // pixels
    static constexpr float mMinVelocity = 600;   // pixels per second
    static constexpr float kFullVelocity = 3000;  // a swipe this fast or faster blows the strongest cloud
    static constexpr float kMaxEmissionFactor = 6;
    static constexpr float kMaxSpeedFactor = 3;
    static constexpr float kRightEdgeReach = 0.9f;  // of the x of the screen's middle-right point
    static constexpr const char* kHandleTag = "handle";

    engine::AssetRef<engine::Prefab> objectEffectToSpawn;  // the sand cloud, with a CustomForce
    float emissionRateDefault = 0;
    float startSpeedDefault = 0;
    float particleCounterEmited = 0;  // emission of the clouds since the spawner last moved
    int32_t particleReachedMovePosition = 100;
    float movePositionDistance = 0.2f;
    engine::Vec2 mStartPosition;
    float mSwipeStartTime = 0;

    // One cloud; velosityRelative (0..1) sets its strength, swipeVector (pixels) its direction.
    void MoveSand(float velosityRelative, engine::Vec2 swipeVector);
    // A copy of the template at `position` with the template's own rotation, removed after twice
    // its particles' start lifetime. Null when the template cannot be made.
    engine::GameObject* instantiate(const engine::AssetRef<engine::Prefab>& effect, engine::Vec3 position);
    // Judges a finished swipe that began at screen point `from`: blows a cloud if it qualifies.
    void OnSwipe(engine::Vec2 from, engine::Vec2 swipe, float seconds);

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    bool CrossesHandle(engine::Vec2 from, engine::Vec2 swipe) const;
    bool NearRightEdge() const;
};

}  // namespace game
