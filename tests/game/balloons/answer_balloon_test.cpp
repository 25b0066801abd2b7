// Answer balloons: the colour from the colour name, one press per opening, the explosion at
// once and the report 0.2 s later, and a balloon removed during its wait reporting nothing.
#include "balloon_test_world.h"
#include "engine/render/sprite_renderer.h"
#include "game/balloons/baloon_script.h"
#include "game/util/global_methodes.h"

using balloon_testing::BalloonTest;
using game::BaloonScript;
using game::GlobalEnums::enumColorNames;

namespace {

// At 60 frames a second, the report comes in the twelfth frame after a press, not the eleventh.
constexpr int kReportFrames = 12;  // 0.2 s

// The balloon must still exist and carry the script: the lookup isn't checked for null, and the
// reference dies with the balloon.
BaloonScript& Script(engine::GameObject* b) {
    return *b->GetComponent<BaloonScript>();
}
engine::Color SpriteColor(engine::GameObject* b) {
    return b->GetComponent<engine::SpriteRenderer>()->color;
}

// A press counts only while state->BaloonFreeToClick is true. It clears that flag, explodes the
// balloon, and after the wait posts RightAnswer or WrongAnswer, which the listener records. The
// lock then stays shut until a test sets the flag again.
class AnswerBalloonTest : public BalloonTest {
protected:
    // Three balloons of a task: the right one first.
    void PoseTask() {
        right = AnswerBalloon("Right", enumColorNames::blue, true, {-2, 1, 0});
        wrongA = AnswerBalloon("WrongA", enumColorNames::red, false, {0, 2, 0});
        wrongB = AnswerBalloon("WrongB", enumColorNames::yellow, false, {2, 3, 0});
        // This frame gives the sprites their colours, which the explosions take over.
        Frames(1);
        state->BaloonFreeToClick = true;
    }
    // These pointers dangle once a balloon is removed, so the tests look for a removed balloon by
    // name.
    engine::GameObject* right = nullptr;
    engine::GameObject* wrongA = nullptr;
    engine::GameObject* wrongB = nullptr;
};

TEST_F(AnswerBalloonTest, FirstFrameColoursTheSpriteFromItsColourName) {
    const struct {
        enumColorNames name;
        engine::Color expected;
    } cases[] = {
        {enumColorNames::blue, {0, 0, 1, 1}},
        {enumColorNames::red, {1, 0, 0, 1}},
        {enumColorNames::yellow, {1, 235.0f / 255, 4.0f / 255, 1}},
        {static_cast<enumColorNames>(8), {1, 1, 1, 1}},  // no name: white
    };
    for (const auto& c : cases) {
        engine::GameObject* b = AnswerBalloon("B", c.name, false, {});
        // A grey that no case expects, so a match shows that the first frame set the colour.
        b->GetComponent<engine::SpriteRenderer>()->color = {0.3f, 0.3f, 0.3f, 1};
        Frames(1);
        EXPECT_EQ(SpriteColor(b), c.expected) << static_cast<int>(c.name);
        EXPECT_EQ(Script(b).sr.get(), b->GetComponent<engine::SpriteRenderer>());
    }
}

TEST_F(AnswerBalloonTest, RightPressExplodesAtOnceAndReportsAfterTheWaitWhileTheOthersBurst) {
    PoseTask();
    // Kept only to compare with the sender: the balloon is gone by then and the pointer must not
    // be followed.
    const BaloonScript* pressed = &Script(right);
    Script(right).OnPress();
    EXPECT_FALSE(state->BaloonFreeToClick);
    ASSERT_EQ(Explosions().size(), 1u);
    EXPECT_EQ(Explosions()[0].position, (engine::Vec3{-2, 1, 0}));
    EXPECT_EQ(Explosions()[0].color, SpriteColor(right));
    EXPECT_EQ(OneShots("audio/pop.wav"), 1);

    Frames(kReportFrames - 1);
    EXPECT_TRUE(listener->heard.empty()) << "no report before 0.2 s";
    Frames(1);
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(listener->heard[0].name, "RightAnswer");
    EXPECT_EQ(listener->heard[0].sender, pressed);
    EXPECT_TRUE(listener->heard[0].senderStillThere) << "the report comes before the removal";
    // The level's handler burst the two others, each in its own colour, in that same frame.
    const auto bursts = Explosions();
    // One explosion from the press and two from the report make three; the pressed balloon doesn't
    // explode again on its removal.
    ASSERT_EQ(bursts.size(), 3u);
    EXPECT_EQ(bursts[1].color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(bursts[2].color, (engine::Color{1, 235.0f / 255, 4.0f / 255, 1}));
    EXPECT_FALSE(world.Find("Right") || world.Find("WrongA") || world.Find("WrongB"));
    EXPECT_EQ(Posts("RightAnswer").size(), 1u);
}

TEST_F(AnswerBalloonTest, WrongPressRemovesOnlyThatBalloonAndLocksTheRestUntilReopened) {
    PoseTask();
    Script(wrongA).OnPress();
    Frames(kReportFrames);
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(listener->heard[0].name, "WrongAnswer");
    Frames(1);
    EXPECT_FALSE(world.Find("WrongA"));
    EXPECT_TRUE(world.Find("Right") && world.Find("WrongB"));

    Script(right).OnPress();  // still locked: ignored
    // One frame more than the wait, so an accepted press would have shown its report by now.
    Frames(kReportFrames + 1);
    EXPECT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(Explosions().size(), 1u);

    state->BaloonFreeToClick = true;  // the level opens the balloons again
    Script(right).OnPress();
    Frames(kReportFrames);
    ASSERT_EQ(listener->heard.size(), 2u);
    EXPECT_EQ(listener->heard[1].name, "RightAnswer");
}

TEST_F(AnswerBalloonTest, OnlyTheFirstPressOfAFrameCounts) {
    const struct {
        const char* what;
        bool sameBalloon;
    } cases[] = {{"two balloons", false}, {"one balloon twice", true}};
    for (const auto& c : cases) {
        // Both cases run in one world, so what was heard and the balloons of the case before are
        // dropped first.
        listener->heard.clear();
        listener->balloons.clear();
        PoseTask();
        // The explosions add up across the cases, so the count is taken relative to this point.
        const size_t burstsBefore = Explosions().size();
        const BaloonScript* first = &Script(wrongA);
        Script(wrongA).OnPress();
        Script(c.sameBalloon ? wrongA : wrongB).OnPress();
        EXPECT_EQ(Explosions().size(), burstsBefore + 1) << c.what;
        Frames(kReportFrames + 1);
        ASSERT_EQ(listener->heard.size(), 1u) << c.what;
        EXPECT_EQ(listener->heard[0].sender, first) << c.what;
        if (!c.sameBalloon) {
            EXPECT_TRUE(world.Find("WrongB")) << "the second balloon stays";
        }
        // Entries whose balloon is already gone read as empty. The rest must go before the next
        // case, which poses balloons under the same names.
        for (auto& b : listener->balloons)
            if (b) engine::Destroy(b.get());
        Frames(1);
    }
}

TEST_F(AnswerBalloonTest, BalloonsRemovedDuringTheWaitNeverReport) {
    PoseTask();
    Script(right).OnPress();
    // Five of the twelve frames have passed, so the report is still pending.
    Frames(5);
    // The task time runs out: the level explodes all three.
    for (auto* b : {right, wrongA, wrongB}) Script(b).DestroyBaloon();
    // One from the press and one from each of the three DestroyBaloon calls: the pressed balloon
    // explodes a second time.
    EXPECT_EQ(Explosions().size(), 4u);
    Frames(30);
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_TRUE(Posts("RightAnswer").empty());
    EXPECT_FALSE(world.Find("Right") || world.Find("WrongA") || world.Find("WrongB"));
}

TEST_F(AnswerBalloonTest, RemovalInTheFrameTheWaitEndsStillSilencesTheReport) {
    PoseTask();
    Script(right).OnPress();
    // Eleven frames: the report falls due in the next one.
    Frames(kReportFrames - 1);
    // Marked in the frame the report falls due, before the routines run.
    engine::Destroy(right);
    Frames(1);
    EXPECT_TRUE(listener->heard.empty());
}

TEST_F(AnswerBalloonTest, DestroyBaloonExplodesOnceInTheShownColourAndReportsNothing) {
    PoseTask();
    // Changed after the first frame, so the sprite differs from the yellow its name gives.
    wrongB->GetComponent<engine::SpriteRenderer>()->color = {0.2f, 0.4f, 0.6f, 1};
    Script(wrongB).DestroyBaloon();
    // The object outlasts the first call within this frame, so a second call can still reach it;
    // it adds no explosion.
    Script(wrongB).DestroyBaloon();
    ASSERT_EQ(Explosions().size(), 1u);
    EXPECT_EQ(Explosions()[0].color, (engine::Color{0.2f, 0.4f, 0.6f, 1}))
        << "the sprite's colour, not the name's";
    EXPECT_EQ(Explosions()[0].position, (engine::Vec3{2, 3, 0}));
    Frames(kReportFrames + 1);
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_FALSE(world.Find("WrongB"));
}

TEST_F(AnswerBalloonTest, PressWorksWithoutTheEffectsManagerButNotWithoutTheGameState) {
    PoseTask();
    engine::Destroy(effects->gameObject());
    Frames(1);
    Script(right).OnPress();
    Frames(kReportFrames);
    ASSERT_EQ(listener->heard.size(), 1u) << "no explosion, but the answer still counts";

    engine::Destroy(state->gameObject());
    engine::GameObject* late = AnswerBalloon("Late", enumColorNames::red, true, {});
    // This frame both removes the game state and gives the new balloon its first frame, before it
    // is pressed.
    Frames(1);
    Script(late).OnPress();
    Frames(kReportFrames + 1);
    EXPECT_EQ(listener->heard.size(), 1u) << "without the balloon lock a press is ignored";
    // An accepted press would have removed the balloon after the wait.
    EXPECT_TRUE(world.Find("Late"));
}

}  // namespace
