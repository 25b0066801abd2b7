#include "tween_fixture.h"

#include "engine/core/transform.h"

#include <cmath>

using namespace engine;
using tween_testing::TweenFixture;
using tween_testing::UpdateHook;

using ValueTweenTest = TweenFixture;

namespace {
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

// A 1 s tween from 0 to 1, read after 15, 30 and 45 frames of 1/60 s, for every ease.
TEST_F(ValueTweenTest, EachEaseGivesItsValuesAtSampleTimes) {
    struct Case { Ease ease; float at25, at50, at75; };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f, 0.75f},
        {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
        {Ease::InSine, 0.0761205f, 0.2928932f, 0.6173166f},
        {Ease::InOutSine, 0.1464466f, 0.5f, 0.8535534f},
        {Ease::InCirc, 0.0317542f, 0.1339746f, 0.3385622f},
        {Ease::InBounce, 0.02734375f, 0.234375f, 0.52734375f},
    };
    for (const Case& c : cases) {
        value = 0;
        FloatTo(1, 1).WithEase(c.ease);
        Frames(15);
        EXPECT_NEAR(value, c.at25, 2e-4f) << static_cast<int>(c.ease);
        Frames(15);
        EXPECT_NEAR(value, c.at50, 2e-4f) << static_cast<int>(c.ease);
        Frames(15);
        EXPECT_NEAR(value, c.at75, 2e-4f) << static_cast<int>(c.ease);
        Frames(15);
        EXPECT_EQ(value, 1.0f) << static_cast<int>(c.ease);
        EXPECT_EQ(tweens.playingCount(), 0u);
    }
}

TEST_F(ValueTweenTest, DefaultEaseIsOutQuad) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    auto& t = FloatTo(10, 1);
    EXPECT_EQ(t.ease(), Ease::OutQuad);
    Frames(30);
    EXPECT_NEAR(value, 7.5f, 2e-3f);
}

// Whether made between frames or inside an Update, a tween lands on its exact end in the frame
// its time runs out, not a frame late from rounding, and not a frame early.
TEST_F(ValueTweenTest, LandsExactlyOnItsEndInTheFrameItsTimeRunsOut) {
    struct Case { float duration; int frames; bool madeInUpdate; };
    auto* hook = holder->AddComponent<UpdateHook>();
    for (Case c : {Case{0.25f, 15, false}, Case{0.25f, 15, true}, Case{0.5f, 30, true}, Case{1.75f, 105, false},
                   Case{0.1f, 6, true}}) {
        value = 0.1f;
        Frames(3);
        bool done = false;
        int64_t made = 0;
        auto make = [&] {
            made = frame();
            FloatTo(0.7f, c.duration).WithEase(Ease::InSine).OnComplete([&] { done = true; });
        };
        if (c.madeInUpdate) {
            hook->once = make;
            Frames(1);
        } else {
            make();
        }
        Frames(static_cast<int>(made + c.frames - frame() - 1));
        EXPECT_FALSE(done) << c.duration << (c.madeInUpdate ? " update" : " between");
        EXPECT_NE(value, 0.7f);
        Frames(1);
        EXPECT_TRUE(done) << c.duration << (c.madeInUpdate ? " update" : " between");
        EXPECT_EQ(value, 0.7f);
    }
}

// The start is read when the delay ends, so a change made during the delay is where it starts.
TEST_F(ValueTweenTest, DelayHoldsTheTweenAndItStartsFromTheValueThen) {
    auto& t = FloatTo(10, 0.5f).WithEase(Ease::Linear).WithDelay(0.5f);
    int updates = 0;
    t.OnUpdate([&] { ++updates; });
    Frames(12);
    EXPECT_EQ(sets, 0);
    EXPECT_FALSE(t.begun());
    value = 4;
    Frames(18);  // 0.5 s: the delay is over, the first step stands at the start
    EXPECT_TRUE(t.begun());
    EXPECT_EQ(t.startValue(), 4.0f);
    EXPECT_EQ(updates, 1);
    Frames(15);
    EXPECT_NEAR(value, 7.0f, 1e-3f);
    TweenHandle handle = t.handle();
    Frames(15);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(handle.playing());
    EXPECT_EQ(updates, 31);
}

TEST_F(ValueTweenTest, RelativeEndIsAnOffsetFromTheStart) {
    value = 3;
    auto& t = FloatTo(-5, 0.25f).Relative();
    Frames(14);
    EXPECT_EQ(t.endValue(), -2.0f);
    Frames(1);
    EXPECT_EQ(value, -2.0f);
}

TEST_F(ValueTweenTest, SnappingShowsWholeUnitsAndEndsExactly) {
    value = 0;
    std::vector<float> seen;
    FloatTo(100.4f, 0.5f).WithEase(Ease::InOutSine).Snapping().OnUpdate([&] { seen.push_back(value); });
    Frames(30);
    ASSERT_EQ(seen.size(), 30u);
    for (size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i], std::round(seen[i])) << i;
    EXPECT_EQ(seen.back(), 100.4f);
}

// A zero length finishes in its first step; a bad length or delay counts as zero and the game
// carries on.
TEST_F(ValueTweenTest, ZeroNegativeAndNonFiniteTimesFinishAtOnce) {
    for (float d : {0.0f, -1.0f, std::nanf(""), INFINITY}) {
        value = 0;
        int completions = 0;
        FloatTo(2, d).WithDelay(-3).OnComplete([&] { ++completions; });
        Frames(1);
        EXPECT_EQ(value, 2.0f) << d;
        EXPECT_EQ(completions, 1) << d;
    }
}

TEST_F(ValueTweenTest, OnUpdateEveryStepAndOnCompleteOnce) {
    int updates = 0, completions = 0;
    holder->AddComponent<UpdateHook>()->once = [&] {
        FloatTo(1, 0.25f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
    };
    Frames(40);
    EXPECT_EQ(updates, 16);  // made in Update: its step at 0 s in that frame counts, as does the last
    EXPECT_EQ(completions, 1);
}

// Once the target is removed the tween is killed before its setter or a callback can run.
TEST_F(ValueTweenTest, DiesSilentlyWithItsTarget) {
    GameObject* doomed = world.CreateObject("Doomed");
    int calls = 0;
    auto& t = FloatTo(1, 1, doomed).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    TweenHandle handle = t.handle();
    Frames(10);
    const int setsBefore = sets;
    const int callsBefore = calls;
    world.Destroy(doomed);
    Frames(1);  // still there during this frame: one more step
    Frames(80);
    EXPECT_EQ(sets, setsBefore + 1);
    EXPECT_EQ(calls, callsBefore + 1);
    EXPECT_FALSE(handle.get());  // dropped by the service
    EXPECT_EQ(tweens.playingCount(), 0u);
}

// The setter reaches into a component: with the component gone it must never be called.
TEST_F(ValueTweenTest, DiesWithAComponentTargetRemovedOnItsOwn) {
    auto* hook = holder->AddComponent<UpdateHook>();
    int calls = 0;
    tweens.Float(
        hook, [] { return 0.0f; },
        [hook, &calls](const float&) {
            ++calls;
            hook->once = nullptr;  // reaches into the component, as a real setter does
        },
        1, 1);
    Frames(2);
    world.Destroy(hook);
    Frames(1);
    const int before = calls;
    Frames(70);
    EXPECT_EQ(calls, before);
}

TEST_F(ValueTweenTest, KillStopsWithoutCallbacksByReferenceHandleOrTarget) {
    int completions = 0;
    auto& a = FloatTo(1, 0.5f).OnComplete([&] { ++completions; });
    TweenHandle b = FloatTo(1, 0.5f).OnComplete([&] { ++completions; }).handle();
    GameObject* other = world.CreateObject("Other");
    float otherValue = 0;
    tweens.Float(other, [&] { return otherValue; }, [&](const float& v) { otherValue = v; }, 1, 0.5f);
    Frames(5);
    a.Kill();
    b.Kill();
    EXPECT_TRUE(a.killed());
    EXPECT_FALSE(b.playing());
    tweens.KillTweensOf(holder);
    Frames(60);
    EXPECT_EQ(completions, 0);
    EXPECT_LT(value, 1.0f);
    EXPECT_EQ(otherValue, 1.0f);  // another target's tween runs on
    EXPECT_FALSE(b.get());
}

// A tween made in another's completion takes its first step in the same frame and reads the
// value the first one left.
TEST_F(ValueTweenTest, TweenStartedInsideACallbackCountsFromThatFrame) {
    int64_t firstDone = 0, secondDone = 0;
    float secondStart = -1;
    FloatTo(5, 0.25f).OnComplete([&] {
        firstDone = frame();
        auto& next = FloatTo(9, 0.25f);
        next.OnUpdate([&] {
            if (secondStart < 0) secondStart = next.startValue();
        });
        next.OnComplete([&] { secondDone = frame(); });
    });
    Frames(40);
    EXPECT_EQ(firstDone, 15);
    EXPECT_EQ(secondStart, 5.0f);
    EXPECT_EQ(secondDone, 30);
    EXPECT_EQ(value, 9.0f);
}

TEST_F(ValueTweenTest, RunsInScaledGameTime) {
    Time::SetTimeScale(0.5f);
    bool done = false;
    FloatTo(1, 0.25f).OnComplete([&] { done = true; });
    Frames(29);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    Time::SetTimeScale(0);
    auto& frozen = FloatTo(2, 0.1f);
    Frames(30);
    EXPECT_TRUE(frozen.playing());
    Time::SetTimeScale(1);
}

// Of two tweens on one value, the one made later writes last in every frame.
TEST_F(ValueTweenTest, LaterTweenOnTheSameValueWins) {
    FloatTo(100, 1).WithEase(Ease::Linear);
    Frames(6);
    FloatTo(-100, 0.25f).WithEase(Ease::Linear);
    Frames(6);
    EXPECT_LT(value, 0.0f);
}

// Alpha touches only the alpha channel, so a colour tween running beside it keeps its say.
TEST_F(ValueTweenTest, AlphaLeavesTheOtherChannelsToAColourTween) {
    color = Color(1, 1, 1, 1);
    ColorTo(Color(0, 0.5f, 1, 1), 0.5f).WithEase(Ease::Linear);
    tweens.Alpha(holder, [this] { return color; }, [this](const Color& c) { color = c; }, 0.2f, 0.25f)
        .WithEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(color.a, 0.2f, 1e-6f);
    Frames(15);
    EXPECT_EQ(color, Color(0, 0.5f, 1, 1));  // the colour tween ends with its own alpha of 1
}

class TransformTweenTest : public TweenFixture {
protected:
    GameObject* parent = world.CreateObject("Parent");
    GameObject* child = world.CreateObject("Child", &parent->transform());
    void SetUp() override {
        parent->transform().SetLocalPosition({10, 0, 0});
        parent->transform().SetLocalScale({2, 2, 1});
        child->transform().SetLocalPosition({1, 1, 3});
    }
};

TEST_F(TransformTweenTest, MovesInWorldOrLocalSpaceAndScales) {
    Transform& t = child->transform();
    tweens.Move(t, {0, 6, 3}, 0.25f);
    Frames(15);
    ExpectNear(t.position(), {0, 6, 3});
    ExpectNear(t.localPosition(), {-5, 3, 3});

    tweens.LocalMove(t, {0, 0, 0}, 0.5f).WithEase(Ease::InOutSine);
    tweens.Scale(t, {3, 3, 1}, 0.5f);
    Frames(30);
    EXPECT_EQ(t.localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(t.localScale(), Vec3(3, 3, 1));
}

// A one-axis move leaves the other coordinates to whoever else moves them.
TEST_F(TransformTweenTest, AxisMoveTouchesOneCoordinateOnly) {
    Transform& t = child->transform();
    tweens.MoveAxis(t, Axis::Y, 12, 0.5f).WithEase(Ease::InBounce);
    tweens.LocalMoveAxis(parent->transform(), Axis::X, -640, 0.5f).Snapping();
    for (int i = 0; i < 30; ++i) {
        Vec3 p = t.localPosition();
        t.SetLocalPosition({p.x + 0.1f, p.y, p.z});
        Frames(1);
        EXPECT_EQ(parent->transform().localPosition().x, std::round(parent->transform().localPosition().x));
    }
    EXPECT_NEAR(t.position().y, 12.0f, 1e-4f);
    EXPECT_NEAR(t.position().z, 3.0f, 1e-5f);
    EXPECT_NEAR(t.localPosition().x, 4.0f, 1e-3f);  // the nudges all stayed
    EXPECT_EQ(parent->transform().localPosition(), Vec3(-640, 0, 0));
}

TEST_F(TransformTweenTest, TurnsTheShortestWayUnlessToldOtherwise) {
    struct Case { float from, to; bool shortest; float halfway; };
    for (Case c : {Case{350, 0, true, 355}, Case{350, 0, false, 175}, Case{10, 350, true, 0},
                   Case{-170, 170, true, -180}, Case{0, 90, true, 45}}) {
        Transform& t = child->transform();
        t.SetLocalRotation(c.from);
        tweens.LocalRotate(t, c.to, 0.5f, c.shortest).WithEase(Ease::Linear);
        Frames(15);
        EXPECT_NEAR(t.localRotation(), c.halfway, 1e-3f) << c.from << "->" << c.to;
        Frames(15);
        EXPECT_EQ(t.localRotation(), c.to) << c.from << "->" << c.to;
    }
}

TEST_F(TransformTweenTest, WorldRotateAccountsForTheParent) {
    parent->transform().SetLocalRotation(30);
    tweens.Rotate(child->transform(), 90, 0.25f);
    Frames(15);
    EXPECT_NEAR(child->transform().rotation(), 90.0f, 1e-4f);
    EXPECT_NEAR(child->transform().localRotation(), 60.0f, 1e-4f);
}

// A transform tween ends with its object.
TEST_F(TransformTweenTest, EndsWithItsObject) {
    bool completed = false;
    tweens.LocalMove(child->transform(), {5, 5, 5}, 1).OnComplete([&] { completed = true; });
    Frames(5);
    world.Destroy(parent);
    Frames(80);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.playingCount(), 0u);
}
