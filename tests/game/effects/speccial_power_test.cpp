/*
 * Steps the two power scripts frame by frame in a bare world and checks where the object stands
 * and when it disappears. PowerAt places an object and hands back a Ref, which turns false once
 * the world has removed the object, so removal is read from it. RunFrames is what makes time pass.
 * One script rises by itself; the other rests until ActivateStar is called. From its start, either
 * rise takes kRiseFrames and ends at y 12.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/messages/notification_bus.h"
#include "game/effects/speccial_power_script.h"
#include "game/effects/speccial_power_script2.h"
#include "support/recorder.h"

using namespace engine;
using testing_support::RunFrames;

namespace {

// 2.5 s of 1/60 s frames, and a frame either side of it.
constexpr int kRiseFrames = 150;

template <class Power>
Ref<GameObject> PowerAt(World& world, Vec3 at) {
    // The position is set before the script is added, so the script can't start from the origin by
    // mistake.
    GameObject* go = world.CreateObject("Power");
    go->transform().SetPosition(at);
    go->AddComponent<Power>();
    return Ref<GameObject>(go);
}

// Notes where its object is when the object is removed.
class LastPlace final : public Component {
    ENGINE_COMPONENT(LastPlace)
public:
    // Must be set before the object goes, and point to something that outlives it, because
    // OnDestroy writes through it.
    Vec3* out = nullptr;
    void OnDestroy() override { *out = transform().position(); }
};

}  // namespace

TEST(SpeccialPowerTest, RisesToTwelveWithABounceAndIsRemovedAfterTwoAndAHalfSeconds) {
    const Vec3 starts[] = {{0, 0, 0}, {-2, -6, 3}, {4, 20, 0}};
    for (const Vec3 start : starts) {
        World world;
        Ref<GameObject> power = PowerAt<game::SpeccialPowerScript>(world, start);
        RunFrames(world, kRiseFrames / 2);
        const float halfway = power->transform().position().y;
        // The in-bounce ease covers less than half the way by half time.
        EXPECT_LT(std::abs(halfway - start.y), std::abs(12 - start.y) / 2) << start.y;
        RunFrames(world, kRiseFrames / 2 - 1);
        ASSERT_TRUE(power) << "still there just before the end, from y " << start.y;
        // 75 + 74 frames leave it alive at 149; two more make 151. The end may thus fall on frame
        // 150 or 151.
        RunFrames(world, 2);
        EXPECT_FALSE(power) << "removed at the end, from y " << start.y;
    }
}

TEST(SpeccialPowerTest, APowerStartingAtTwelveStaysThereUntilItIsRemoved) {
    World world;
    Ref<GameObject> power = PowerAt<game::SpeccialPowerScript>(world, {1.5f, 12, -2});
    int framesSeen = 0;
    // The cap of 300 frames turns a power that is never removed into a failed check instead of an
    // endless loop.
    while (power && framesSeen < 2 * kRiseFrames) {
        const Vec3 p = power->transform().position();
        EXPECT_EQ(p, Vec3(1.5f, 12, -2)) << "frame " << framesSeen;
        RunFrames(world, 1);
        ++framesSeen;
    }
    EXPECT_FALSE(power);
    EXPECT_GE(framesSeen, kRiseFrames);
    EXPECT_LE(framesSeen, kRiseFrames + 1);
}

TEST(SpeccialPowerTest, ThePositionAtTheEndIsTwelveWithXAndZKept) {
    World world;
    Ref<GameObject> power = PowerAt<game::SpeccialPowerScript>(world, {3, -1, 0.5f});
    Vec3 last;
    power->AddComponent<LastPlace>()->out = &last;
    RunFrames(world, kRiseFrames + 1);
    ASSERT_FALSE(power);
    EXPECT_FLOAT_EQ(last.x, 3);
    EXPECT_FLOAT_EQ(last.y, 12);
    EXPECT_FLOAT_EQ(last.z, 0.5f);
}

TEST(SpeccialPowerTest, ASecondPowerWaitsForActivateStar) {
    World world;
    Ref<GameObject> power = PowerAt<game::SpeccialPowerScript2>(world, {0, 2, 0});
    RunFrames(world, 3 * kRiseFrames);
    ASSERT_TRUE(power) << "without a call it lives as long as its scene";
    EXPECT_EQ(power->transform().position().y, 2.0f);
    // Called by name, as an animation event or a control would.
    EXPECT_EQ(CallOperation(*power.get(), "ActivateStar", Notification(nullptr, "ActivateStar")), 1);
    RunFrames(world, kRiseFrames / 2);
    auto* script = power->GetComponent<game::SpeccialPowerScript2>();
    EXPECT_TRUE(script->rising());
    script->ActivateStar();  // already on its way: the end does not move
    // Frame 149 since the first call. Had the second call restarted the rise, the power would be
    // only halfway here and not near 12.
    RunFrames(world, kRiseFrames / 2 - 1);
    ASSERT_TRUE(power);
    EXPECT_NEAR(power->transform().position().y, 12, 0.05f);
    RunFrames(world, 2);
    EXPECT_FALSE(power);
}

TEST(SpeccialPowerTest, APowerRemovedOnItsWayUpEndsQuietly) {
    World world;
    Ref<GameObject> first = PowerAt<game::SpeccialPowerScript>(world, {0, 0, 0});
    Ref<GameObject> second = PowerAt<game::SpeccialPowerScript2>(world, {0, 0, 0});
    second->GetComponent<game::SpeccialPowerScript2>()->ActivateStar();
    RunFrames(world, 30);
    world.Destroy(first.get());
    // Only the component goes: the rise still ends, and nothing calls into the removed script.
    world.Destroy(second->GetComponent<game::SpeccialPowerScript2>());
    // The rise has 120 frames left, so 300 pass well beyond its end. The second object stays
    // because its removal depended on the script.
    RunFrames(world, 2 * kRiseFrames);
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_FLOAT_EQ(second->transform().position().y, 12);
}
