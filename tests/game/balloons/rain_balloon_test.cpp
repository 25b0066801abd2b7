// Rain balloons: a random balloon colour and fall speed on the first frame, and every press a
// pop that counts, never locked.
#include <algorithm>
#include <set>

#include "balloon_test_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/balloons/baloon_empty_script.h"
#include "game/balloons/score_adder.h"
#include "game/util/global_methodes.h"

using balloon_testing::BalloonTest;
using game::BaloonEmptyScript;

namespace {

BaloonEmptyScript& Script(engine::GameObject* b) {
    return *b->GetComponent<BaloonEmptyScript>();
}

// Equality is exact, so a tint that differs from every candidate in a single channel fails the
// check. An empty candidate list also gives false.
bool IsBalloonColour(engine::Color c) {
    for (auto name : game::GlobalMethodes::RandomColorCandidates())
        if (game::GlobalMethodes::GetColorFromEnumColorName(name) == c) return true;
    return false;
}

class RainBalloonTest : public BalloonTest {};

TEST_F(RainBalloonTest, FirstFrameGivesABalloonColourAHitAndItsOwnFallSpeed) {
    std::vector<engine::GameObject*> rain;
    // The 2.0 given here is divided out of gravityScale further down, which leaves each balloon's
    // own factor: a scale of 2.4 gives 1.2, inside the range 0.8 to 1.5.
    for (int i = 0; i < 60; ++i)
        rain.push_back(RainBalloon("Rain" + std::to_string(i), {0, 20.0f + i, 0}, 2.0f));
    Frames(1);
    std::set<float> factors;
    for (engine::GameObject* b : rain) {
        EXPECT_TRUE(Script(b).rightAnswer);
        EXPECT_TRUE(IsBalloonColour(b->GetComponent<engine::SpriteRenderer>()->color));
        const float factor = b->GetComponent<engine::Rigidbody2D>()->gravityScale() / 2.0f;
        EXPECT_GE(factor, 0.8f);
        EXPECT_LE(factor, 1.5f);
        factors.insert(factor);
    }
    // More than 50 distinct values out of 60 rules out one shared factor, yet leaves room for a
    // few equal draws.
    EXPECT_GT(factors.size(), 50u) << "each balloon falls at its own pace";
    // The set is sorted, so begin is the slowest balloon and rbegin the fastest. Both ends of the
    // range must be nearly reached; if the draws are uniform, one in seven falls below 0.9 and one
    // in seven above 1.4.
    EXPECT_LT(*factors.begin(), 0.9f);
    EXPECT_GT(*factors.rbegin(), 1.4f);
}

TEST_F(RainBalloonTest, EveryPressCountsAndAddsAPointEvenWhileAnswerBalloonsAreLocked) {
    game::ScoreAdder* extra = Counter("ExtraPanel", "3")->GetComponent<game::ScoreAdder>();
    std::vector<engine::GameObject*> rain;
    for (int i = 0; i < 4; ++i) rain.push_back(RainBalloon("Rain" + std::to_string(i), {1.0f * i, 5, 0}));
    Frames(1);
    state->BaloonFreeToClick = false;
    // Starting from 2 shows that pops add to the running count rather than set it: 2 + 4 = 6. The
    // bonus counter goes the same way from its text "3" to 7.
    state->BoomedBaloons = 2;
    for (engine::GameObject* b : rain) Script(b).OnPress();
    EXPECT_EQ(state->BoomedBaloons, 6);
    EXPECT_EQ(Explosions().size(), 4u);
    const auto posts = Posts("SetBalloonsNoPopUpToMenu");
    ASSERT_EQ(posts.size(), 4u);
    for (auto& p : posts) EXPECT_EQ(p["data"], (nlohmann::json{{"int", 1}}));
    EXPECT_EQ(extra->scoreText->text, "7") << "the game state adds each point to the bonus counter";
    // A popped balloon is removed at the end of a frame, so the names can only be missing after
    // one more.
    Frames(1);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(world.Find("Rain" + std::to_string(i)));
}

TEST_F(RainBalloonTest, ABalloonPoppedTwiceInOneFrameCountsOnce) {
    engine::GameObject* b = RainBalloon("Rain", {0, 5, 0});
    Frames(1);
    Script(b).OnPress();
    // No frame runs between the presses, so the object is still there for the second one. The
    // script itself has to remember that it has burst.
    Script(b).OnPress();
    EXPECT_EQ(state->BoomedBaloons, 1);
    EXPECT_EQ(Posts("SetBalloonsNoPopUpToMenu").size(), 1u);
    EXPECT_EQ(Explosions().size(), 1u);
}

TEST_F(RainBalloonTest, ExplosionIsInTheBalloonsColourWhereItIsNow) {
    engine::GameObject* b = RainBalloon("Rain", {0, 5, 0});
    Frames(30);  // falling
    const engine::Vec3 at = b->transform().position();
    EXPECT_LT(at.y, 5.0f);
    // Colour and position are read before the press and no frame follows it, which is why both can
    // be compared exactly.
    const engine::Color shown = b->GetComponent<engine::SpriteRenderer>()->color;
    Script(b).OnPress();
    ASSERT_EQ(Explosions().size(), 1u);
    EXPECT_EQ(Explosions()[0].position, at);
    EXPECT_EQ(Explosions()[0].color, shown);
}

TEST_F(RainBalloonTest, UnpressedOrRemovedBalloonsCountNothing) {
    engine::GameObject* missed = RainBalloon("Missed", {-3, 5, 0});
    engine::GameObject* removed = RainBalloon("Removed", {3, 5, 0});
    engine::Destroy(missed, 12.0f);  // the level's lifetime of a rain balloon
    Frames(1);
    Script(removed).DestroyBaloon();
    EXPECT_EQ(Explosions().size(), 1u) << "DestroyBaloon bursts the balloon";
    // With the frame above this makes 721 frames, just past the 12 s delay given to Destroy.
    Frames(12 * 60);
    EXPECT_FALSE(world.Find("Missed"));
    EXPECT_EQ(Explosions().size(), 0u) << "the missed one went without a burst (and the burst has gone)";
    EXPECT_EQ(state->BoomedBaloons, 0);
    EXPECT_TRUE(Posts("SetBalloonsNoPopUpToMenu").empty());
}

}  // namespace
