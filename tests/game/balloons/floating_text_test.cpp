// Floating score texts: the even rise with a fade that ends fastest, and the bonus-stage text
// that hands its points to the bonus counter once when its rise is over.
#include <cmath>

#include "balloon_test_world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/balloons/green_stars_adder.h"
#include "game/balloons/score_adder.h"
#include "game/balloons/score_balloon_empty_scroller.h"
#include "game/balloons/score_scroller.h"

using balloon_testing::BalloonTest;

namespace {

constexpr engine::Vec2 kFrom{10, 20};
constexpr engine::Color kInk{0.2f, 0.4f, 0.6f, 1};

// Puts floating texts under the fixture's canvas with a known start position and colour, so that
// rise and fade can be measured against kFrom and kInk.
class FloatingTextTest : public BalloonTest {
protected:
    template <class T>
    T* Floating(const std::string& name) {
        engine::GameObject* go = world.CreateObject(name, &canvas->transform());
        engine::RequireRectTransform(*go).SetAnchoredPosition(kFrom);
        go->AddComponent<engine::Text>()->color = kInk;
        // The script goes on last, when the position and the text colour it starts from are
        // already set. Tests can still change its fields before its first frame.
        return go->AddComponent<T>();
    }
    static float Y(engine::Component* c) {
        return engine::RequireRectTransform(*c->gameObject()).anchoredPosition().y;
    }
    static float Alpha(engine::Component* c) { return c->GetComponent<engine::Text>()->color.a; }
};

TEST_F(FloatingTextTest, ScoreScrollerRisesEvenlyAndFadesSlowlyFirst) {
    auto* scroller = Floating<game::ScoreScroller>("Up");
    // At the default 2.5 seconds the rise takes 150 frames, so 15 frames are t = 0.1 and 75 are t
    // = 0.5. The height grows by 100 x t, while the alpha follows a quarter cosine: half way up it
    // is still about 0.71.
    const struct {
        int frames;  // since the first frame, which itself counts one frame
        float t;
    } cases[] = {{15, 0.1f}, {75, 0.5f}, {120, 0.8f}};
    int done = 0;
    for (const auto& c : cases) {
        // The table holds totals, so only the difference is run: 15, then 60, then 45 frames.
        Frames(c.frames - done);
        done = c.frames;
        EXPECT_NEAR(Y(scroller), kFrom.y + 100 * c.t, 1e-3) << c.frames;
        EXPECT_NEAR(Alpha(scroller), std::cos(c.t * 3.14159265f / 2), 1e-4) << c.frames;
        EXPECT_EQ(scroller->GetComponent<engine::Text>()->color.r, kInk.r) << "only the alpha fades";
    }
    EXPECT_EQ(scroller->startPos, (engine::Vec3{kFrom.x, kFrom.y, 0}));
    EXPECT_EQ(scroller->endPos, (engine::Vec3{kFrom.x, kFrom.y + 100, 0}));
}

TEST_F(FloatingTextTest, ScoreScrollerRemovesItselfOnceItsTimeIsUp) {
    // 2.5 seconds are 150 frames and 0.5 seconds are 30, so each text is checked one frame before
    // its end and again one frame after it. A time of 0 must remove the text within the first two
    // frames.
    const struct {
        float lerpTime;
        int framesAlive;  // frames after which it is still there
    } cases[] = {{2.5f, 149}, {0.5f, 29}, {0, 0}};
    for (const auto& c : cases) {
        auto* scroller = Floating<game::ScoreScroller>("Up");
        scroller->lerpTime = c.lerpTime;
        engine::Ref<engine::GameObject> text = scroller->gameObject();
        Frames(c.framesAlive);
        EXPECT_TRUE(text) << c.lerpTime;
        Frames(2);
        EXPECT_FALSE(text) << c.lerpTime;
    }
}

TEST_F(FloatingTextTest, BonusTextHandsItsValueToTheBonusCounterOnceWhenItsRiseEnds) {
    game::ScoreAdder* extra = Counter("ExtraPanel", "0")->GetComponent<game::ScoreAdder>();
    auto* bonus = Floating<game::ScoreBalloonEmptyScroller>("Bonus");
    bonus->scoreValue = 5;
    engine::Ref<engine::GameObject> text = bonus->gameObject();
    // Its first frame is the sequence's time 0; in-out-sine at half time is half way.
    Frames(76);
    EXPECT_NEAR(Y(bonus), kFrom.y + 50, 1e-3);
    EXPECT_NEAR(Alpha(bonus), 0.5f, 1e-4);
    // This makes 150 frames, but the first one counted as time 0, so the clock stands at 149/60,
    // about 2.483 seconds. The single frame after the check brings it to 2.5.
    Frames(74);
    EXPECT_EQ(extra->scoreText->text, "0") << "nothing before 2.5 s";
    Frames(1);
    EXPECT_EQ(extra->scoreText->text, "5");
    EXPECT_FALSE(text);
    EXPECT_TRUE(extra->textList.empty()) << "added without a pop-up";
    // Another second shows that nothing is added again after the text has gone.
    Frames(60);
    EXPECT_EQ(extra->scoreText->text, "5");
    EXPECT_EQ(Posts("SetBalloonsNoPopUpToMenu").size(), 1u);
}

TEST_F(FloatingTextTest, BonusTextCalledEarlyByNameStillCountsOnce) {
    game::ScoreAdder* extra = Counter("ExtraPanel", "2")->GetComponent<game::ScoreAdder>();
    auto* bonus = Floating<game::ScoreBalloonEmptyScroller>("Bonus");
    bonus->scoreValue = 3;
    Frames(10);
    // Two calls in the middle of the rise, and then the rise's own end, could each add the 3. The
    // counter starts at 2, so 5 means a single addition and 8 would mean two.
    engine::CallOperation(*bonus->gameObject(), "SetBalloonsNoPopUpToMenu",
                          engine::Notification(nullptr, "x"));
    engine::CallOperation(*bonus->gameObject(), "SetBalloonsNoPopUpToMenu",
                          engine::Notification(nullptr, "x"));
    Frames(200);
    EXPECT_EQ(extra->scoreText->text, "5");
}

TEST_F(FloatingTextTest, StarCounterRollsToTheSumAndASecondAddCountsFromWhereTheFirstIsHeading) {
    engine::GameObject* holder = world.CreateObject("Stars", &canvas->transform());
    auto* label = holder->AddComponent<engine::Text>();
    auto* stars = holder->AddComponent<game::GreenStarsAdder>();
    stars->scoreText = label;
    Frames(1);
    // The second add comes at several points of the first roll, while it shows random digits.
    for (int framesIntoRoll : {1, 5, 15, 25}) {
        // Each pass starts again from 10. The first add heads for 15, and the second must build on
        // that 15 and not on the digits being shown: 15 + 7 = 22.
        label->text = "10";
        stars->AddScore(5);
        Frames(framesIntoRoll);
        ASSERT_EQ(label->text.size(), 2u) << label->text;
        // The cast matters because isdigit is undefined for negative char values.
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(label->text[1]))) << label->text;
        stars->AddScore(7);
        // Counted from the second add, this is enough for the roll to finish, so the next pass can
        // overwrite the label.
        Frames(31);
        EXPECT_EQ(label->text, "22") << framesIntoRoll;
    }
    stars->ShowScore(99);
    EXPECT_EQ(label->text, "0");
}

}  // namespace
