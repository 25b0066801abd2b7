#include "tween_fixture.h"

using namespace engine;
using tween_testing::TweenFixture;
using tween_testing::UpdateHook;

class SequenceTest : public TweenFixture {
protected:
    std::vector<std::string> log;
    std::function<void()> Mark(std::string name) {
        return [this, name] { log.push_back(name + "@" + std::to_string(frame())); };
    }
};

// The shape of the task level's feedback: the text typed in first, its colour from the start,
// and at T the colour back and the text out; each part at its time, each reading its start
// when its turn comes.
TEST_F(SequenceTest, InsertedTweensStartAtTheirTimesFromTheValueThen) {
    const Color green(0, 1, 0, 1), orange(1, 0.5f, 0, 1);
    color = orange;
    std::string text = "3+4=";
    auto getText = [&] { return text; };
    auto setText = [&](const std::string& s) { text = s; };
    auto& seq = tweens.NewSequence(holder);
    seq.Append(tweens.Text(holder, getText, setText, "3+4=7", 0.25f).WithEase(Ease::InSine));
    seq.Insert(0, ColorTo(green, 0.25f).WithEase(Ease::InOutSine));
    auto& back = ColorTo(orange, 0.25f).WithEase(Ease::InOutSine);
    seq.Insert(1.0f, back);
    seq.Insert(1.0f, tweens.Text(holder, getText, setText, "", 0.25f).WithEase(Ease::InSine));
    seq.OnComplete(Mark("done"));
    EXPECT_EQ(seq.length(), 1.25);

    Frames(15);
    EXPECT_EQ(text, "3+4=7");
    EXPECT_EQ(color, green);
    Frames(44);  // 0.98 s: nothing inserted at 1 s has started
    EXPECT_FALSE(back.begun());
    EXPECT_EQ(text, "3+4=7");
    color = Color(0, 0, 1, 1);  // someone else changes it before the colour goes back
    Frames(1);
    EXPECT_TRUE(back.begun());
    EXPECT_EQ(back.startValue(), Color(0, 0, 1, 1));
    Frames(15);
    EXPECT_EQ(color, orange);
    EXPECT_EQ(text, "");
    EXPECT_EQ(log, (std::vector<std::string>{"done@75"}));
    Frames(30);
    EXPECT_EQ(log.size(), 1u);  // once
    EXPECT_EQ(tweens.playingCount(), 0u);
}

// Callbacks run in the frame their time is reached, in time order, and in the order they were
// added when they share a time.
TEST_F(SequenceTest, CallbacksFireAtTheirTimesAndInOrder) {
    auto& seq = tweens.NewSequence();
    seq.InsertCallback(1.0f, Mark("c"));
    seq.InsertCallback(0.5f, Mark("a"));
    seq.InsertCallback(0.5f, Mark("b"));
    seq.AppendInterval(0.25f);  // 1.0 .. 1.25
    seq.AppendCallback(Mark("d"));
    seq.InsertCallback(0, Mark("zero"));
    seq.OnComplete(Mark("done"));
    Frames(100);
    EXPECT_EQ(log, (std::vector<std::string>{"zero@1", "a@30", "b@30", "c@60", "d@75", "done@75"}));
}

// One long frame that passes several times still runs them earliest first.
TEST_F(SequenceTest, ALongFrameRunsItsItemsEarliestFirst) {
    world.SetMaximumDeltaTime(1);
    auto& seq = tweens.NewSequence();
    seq.InsertCallback(0.5f, Mark("late"));
    seq.Insert(0.2f, FloatTo(5, 0.1f).OnComplete(Mark("tween")));
    seq.InsertCallback(0.45f, Mark("early"));
    world.Frame(0.75f);
    EXPECT_EQ(log, (std::vector<std::string>{"tween@1", "early@1", "late@1"}));
    EXPECT_EQ(value, 5.0f);
}

// Append goes after everything so far, inserted items included, and a tween's own delay
// counts inside its slot.
TEST_F(SequenceTest, AppendFollowsEverythingAndKeepsTheTweensDelay) {
    auto& seq = tweens.NewSequence();
    seq.Insert(0.5f, FloatTo(1, 0.5f).OnComplete(Mark("first")));
    seq.Append(FloatTo(2, 0.25f).WithDelay(0.25f).OnComplete(Mark("second")));
    seq.AppendCallback(Mark("after"));
    EXPECT_DOUBLE_EQ(seq.length(), 1.5);
    Frames(100);
    EXPECT_EQ(log, (std::vector<std::string>{"first@60", "second@90", "after@90"}));
}

// An empty sequence completes at its first step, so code that runs one only when needed can
// rely on its completion either way.
TEST_F(SequenceTest, EmptySequenceCompletesAtItsFirstStep) {
    holder->AddComponent<UpdateHook>()->once = [this] { tweens.NewSequence().OnComplete(Mark("done")); };
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"done@1"}));
}

TEST_F(SequenceTest, KillingTheSequenceKillsWhatItHolds) {
    auto& seq = tweens.NewSequence();
    auto& inner = FloatTo(1, 1).OnComplete(Mark("inner"));
    seq.Append(inner).InsertCallback(0.5f, Mark("callback")).OnComplete(Mark("done"));
    Frames(10);
    seq.Kill();
    EXPECT_TRUE(inner.killed());
    const float at = value;
    Frames(80);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(value, at);
}

// A sequence dies with its target before any of its items or callbacks run again; a
// targetless one outlives the target of a tween it holds.
TEST_F(SequenceTest, DiesWithItsTargetButATargetlessOneRunsOn) {
    GameObject* doomed = world.CreateObject("Doomed");
    auto& withTarget = tweens.NewSequence(doomed);
    withTarget.InsertCallback(0.5f, Mark("targeted")).OnComplete(Mark("targetedDone"));
    auto& targetless = tweens.NewSequence();
    auto& held = tweens.Float(doomed, [] { return 0.0f; }, [this](const float&) { ++sets; }, 1, 1);
    targetless.Append(held).InsertCallback(1.5f, Mark("free")).OnComplete(Mark("freeDone"));
    Frames(10);
    world.Destroy(doomed);
    Frames(1);
    const int setsThen = sets;
    Frames(1);
    EXPECT_TRUE(held.killed());  // the sequence still holds it, so the reference is good
    Frames(100);
    EXPECT_EQ(sets, setsThen);
    EXPECT_EQ(log, (std::vector<std::string>{"free@90", "freeDone@90"}));
}

// What cannot join a sequence is left out with a warning; the sequence and the tween go on.
TEST_F(SequenceTest, RefusesItselfItsOwnerAndTakenOrEndedTweens) {
    auto& outer = tweens.NewSequence();
    auto& inner = tweens.NewSequence();
    auto& tween = FloatTo(1, 0.25f);
    outer.Append(inner);
    inner.Append(tween);
    inner.Append(inner);   // itself
    inner.Append(outer);   // its own owner: a loop
    outer.Append(tween);   // already held
    auto& ended = FloatTo(3, 1);
    ended.Kill();
    outer.Append(ended);
    EXPECT_EQ(outer.itemCount(), 1u);
    EXPECT_EQ(inner.itemCount(), 1u);
    outer.OnComplete(Mark("done"));
    Frames(20);
    EXPECT_EQ(value, 1.0f);  // the held tween ran; the killed one (to 3) never did
    EXPECT_EQ(log, (std::vector<std::string>{"done@15"}));
}

// A callback may add to its own sequence; the new items run from the next step and the
// sequence waits for them before it completes. A sequence made in the callback runs after the
// older one in every frame.
TEST_F(SequenceTest, ACallbackMayGrowItsSequenceOrStartAnother) {
    auto& seq = tweens.NewSequence();
    seq.InsertCallback(0.25f, [this, &seq] {
        Mark("grow")();
        seq.AppendInterval(0.25f).AppendCallback(Mark("grown"));
        auto& other = tweens.NewSequence();
        other.Append(FloatTo(4, 0.25f)).OnComplete(Mark("other"));
    });
    seq.OnComplete(Mark("done"));
    Frames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"grow@15", "grown@30", "done@30", "other@30"}));
    EXPECT_EQ(value, 4.0f);
}

// A sequence may be given an ease of its own: it bends the whole timeline.
TEST_F(SequenceTest, AnEasedSequenceBendsItsTimeline) {
    auto& seq = tweens.NewSequence();
    seq.Append(FloatTo(1, 1).WithEase(Ease::Linear));
    seq.WithEase(Ease::OutQuad);
    Frames(30);
    EXPECT_NEAR(value, 0.75f, 1e-3f);
    Frames(30);
    EXPECT_EQ(value, 1.0f);
}
