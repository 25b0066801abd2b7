// Score counters: a number of their own, started from the scene's text and drawn into it;
// pop-ups of "+N" that stack 80 units apart when they come quickly; texts that are not a number.
#include "game/balloons/score_adder.h"

#include <limits>

#include "balloon_test_world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/balloons/counter_text.h"

using balloon_testing::BalloonTest;
using game::ScoreAdder;

namespace {

constexpr engine::Vec2 kStart{0, 40};

class ScoreAdderTest : public BalloonTest {
protected:
    // The frame at the end lets the counter take its starting number and start point before a test
    // reads them. Each test therefore begins at 12, and adding 3 shows 15.
    void SetUp() override {
        panel = Counter("ScorePanel", "12", kStart);
        adder = panel->GetComponent<ScoreAdder>();
        Frames(1);
    }
    const std::string& Shown() const { return adder->scoreText->text; }
    // The live pop-ups under the panel, oldest first.
    std::vector<engine::GameObject*> PopUps() const {
        // Children with another name are skipped. The order is that of the panel's child list, and
        // the stacking test relies on it when it takes index 1 as the second pop-up.
        std::vector<engine::GameObject*> out;
        for (engine::Transform* child : panel->transform().children())
            if (child->gameObject()->name() == ScoreAdder::kPopUpName) out.push_back(child->gameObject());
        return out;
    }
    static engine::Vec2 Anchored(engine::GameObject* o) {
        return engine::RequireRectTransform(*o).anchoredPosition();
    }
    static std::string Label(engine::GameObject* o) { return o->GetComponent<engine::Text>()->text; }

    engine::GameObject* panel = nullptr;
    ScoreAdder* adder = nullptr;
};

TEST_F(ScoreAdderTest, AddScoreJumpsToTheSumAndShowsAPopUpAtTheStartPoint) {
    EXPECT_EQ(adder->posFrom, kStart);
    adder->AddScore(3);
    EXPECT_EQ(Shown(), "15");
    const auto popUps = PopUps();
    ASSERT_EQ(popUps.size(), 1u);
    EXPECT_EQ(Label(popUps[0]), "+3");
    EXPECT_EQ(Anchored(popUps[0]), kStart);
    EXPECT_EQ(adder->textList.size(), 1u);

    // At 60 frames a second 89 frames are about 1.48 s, still inside the lifetime. The 90th
    // reaches 1.5 s, and the pop-up must be gone when that frame ends.
    Frames(89);
    EXPECT_EQ(PopUps().size(), 1u) << "a pop-up lives 1.5 s";
    Frames(1);
    EXPECT_TRUE(PopUps().empty());
}

TEST_F(ScoreAdderTest, AddScoreNoPopUpOnlyAdds) {
    adder->AddScoreNoPopUp(1);
    EXPECT_EQ(Shown(), "13");
    EXPECT_TRUE(PopUps().empty());
    EXPECT_TRUE(adder->textList.empty());
}

TEST_F(ScoreAdderTest, QuickPopUpsStackEightyUnitsBelowTheOneBefore) {
    // No frame runs between the calls, so no pop-up has risen yet and each stands a full 80 below
    // the one before: y is 40, then -40, then -120. The sum is 12 + 1 + 2 + 3 = 18.
    adder->AddScore(1);
    adder->AddScore(2);
    adder->AddScore(3);
    const auto popUps = PopUps();
    ASSERT_EQ(popUps.size(), 3u);
    EXPECT_EQ(Anchored(popUps[1]), (engine::Vec2{kStart.x, kStart.y - 80}));
    EXPECT_EQ(Anchored(popUps[2]), (engine::Vec2{kStart.x, kStart.y - 160}));
    EXPECT_EQ(Shown(), "18");
}

TEST_F(ScoreAdderTest, ANewPopUpStandsClearOfHowFarTheLastOneHasRisen) {
    // The rule is the older pop-up's height minus 80, but never above the start point. Risen by
    // 30, the older one is at 70 and the newer goes to -10, which is 50 below the start. Risen by
    // 120, it is at 160, and 80 would be too high, so the newer one is held at 40. Sunk by 20, it
    // is at 20 and the newer goes to -60.
    const struct {
        float risen;
        float expectedY;
    } cases[] = {
        {0, kStart.y - 80}, {30, kStart.y - 50},   {79.5f, kStart.y - 0.5f}, {80, kStart.y},
        {120, kStart.y},    {-20, kStart.y - 100},  // an older pop-up that sank below the start
    };
    for (const auto& c : cases) {
        adder->AddScore(1);
        // The last list entry is the one the next pop-up is measured from. Its position is
        // overwritten here, so whatever earlier cases left in the list does not affect the result.
        engine::GameObject* older = adder->textList.back().get();
        engine::RequireRectTransform(*older).SetAnchoredPosition({kStart.x, kStart.y + c.risen});
        adder->AddScore(1);
        engine::GameObject* newer = adder->textList.back().get();
        EXPECT_FLOAT_EQ(Anchored(newer).y, c.expectedY) << "risen " << c.risen;
        EXPECT_EQ(Anchored(newer).x, kStart.x);
    }
}

TEST_F(ScoreAdderTest, APopUpAfterTheLastOneHasGoneStartsAtTheStartPoint) {
    adder->AddScore(1);
    // One frame more than the 90 a pop-up lives. The list keeps its empty reference, so placing
    // the next pop-up has to cope with a last entry that points to nothing.
    Frames(91);
    ASSERT_TRUE(PopUps().empty());
    adder->AddScore(1);
    ASSERT_EQ(PopUps().size(), 1u);
    EXPECT_EQ(Anchored(PopUps()[0]), kStart);
    EXPECT_EQ(adder->textList.size(), 2u) << "the gone one stays in the list, empty";
    EXPECT_FALSE(adder->textList.front());
}

TEST_F(ScoreAdderTest, TheSceneTextGivesTheStartingNumberAndOneThatIsNotANumberStartsAtZero) {
    // Blanks around the number are dropped and one leading sign is accepted, but the rest must be
    // digits to the end: "12abc" counts as 0, not 12, so adding 2 shows 2. Empty or blank text
    // starts at 0 silently, while unreadable or too large text starts at 0 with a warning.
    const struct {
        const char* shown;
        int32_t add;
        const char* expected;
        bool warned;
    } cases[] = {
        {"7", 3, "10", false},
        {" 7 ", 3, "10", false},
        {"-4", 3, "-1", false},
        {"+5", 1, "6", false},
        {"", 2, "2", false},  // the scene gave it no number
        {"  ", 2, "2", false},
        {"abc", 2, "2", true},
        {"12abc", 2, "2", true},
        {"1.5", 2, "2", true},
        {"+-3", 2, "2", true},
        {"99999999999", 2, "2", true},           // beyond 32 bits
        {"2147483647", 1, "2147483647", false},  // held at the top rather than wrapping round
        {"-2147483648", -1, "-2147483648", false},
    };
    for (const auto& c : cases) {
        // The trace is cleared before the counter exists, because the warning may come as early as
        // its creation or first frame. Each row makes a counter of its own and holds it by
        // pointer, so counters left from earlier rows are not mixed up with it.
        trace.Clear();
        auto* counter = Counter("Counter", c.shown, kStart)->GetComponent<ScoreAdder>();
        Frames(1);
        counter->AddScoreNoPopUp(c.add);
        EXPECT_EQ(counter->scoreText->text, c.expected) << '"' << c.shown << '"';
        EXPECT_EQ(counter->value(), std::stoi(c.expected)) << '"' << c.shown << '"';
        EXPECT_EQ(trace.Logged("warning", "not a whole number"), c.warned) << '"' << c.shown << '"';
    }
}

TEST_F(ScoreAdderTest, TheCounterKeepsItsOwnNumberWhateverItsTextSaysAfterwards) {
    EXPECT_EQ(adder->value(), 12);
    adder->AddScoreNoPopUp(3);
    trace.Clear();
    adder->scoreText->text = "not a number";
    adder->AddScoreNoPopUp(1);
    EXPECT_EQ(Shown(), "16") << "the text is drawn from the number, not read back";
    EXPECT_FALSE(trace.Logged("warning", "not a whole number"));
    // A readable number is the harder case: had the text been read back, 500 + 2 would show 502.
    // The counter holds 16, so 18 appears.
    adder->scoreText->text = "500";
    adder->AddScore(2);
    EXPECT_EQ(Shown(), "18");
    EXPECT_EQ(adder->value(), 18);
}

TEST_F(ScoreAdderTest, TheGameStateFindsTheCounterByNameAndAddsThePoints) {
    // Posting on the bus covers the whole way from message to counter. The first message takes 12
    // to 19 with a pop-up; the second takes it to 20 and leaves the number of pop-ups at one.
    world.bus().Post(nullptr, "SetScoreToMenu", engine::Value(int32_t{7}));
    EXPECT_EQ(Shown(), "19");
    ASSERT_EQ(PopUps().size(), 1u);
    EXPECT_EQ(Label(PopUps()[0]), "+7");
    world.bus().Post(nullptr, "SetScoreToMenuNoPop", engine::Value(int32_t{1}));
    EXPECT_EQ(Shown(), "20");
    EXPECT_EQ(PopUps().size(), 1u);
}

TEST_F(ScoreAdderTest, WithoutAPopUpTemplateThePointsStillCount) {
    // The template is taken away after the counter has started. The sum, 12 + 4 = 16, must not
    // depend on a pop-up being made.
    adder->scorePrefab = {};
    adder->AddScore(4);
    EXPECT_EQ(Shown(), "16");
    EXPECT_TRUE(PopUps().empty());
    EXPECT_TRUE(trace.Logged("warning", "no pop-up template"));
}

}  // namespace
