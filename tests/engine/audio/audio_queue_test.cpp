#include "audio_fixture.h"

#include "engine/audio/audio_queue.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

#include <gtest/gtest.h>

using namespace engine;
using audio_testing::AudioTest;

namespace {

class AudioQueueTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        three = WriteWav("three.wav", 0.5);
        plus = WriteWav("plus.wav", 0.25);
        four = WriteWav("four.wav", 0.5);
        speaker = MakeSource();
        queue = speaker->gameObject()->AddComponent<AudioQueue>();
        queue->gap = 0.1f;
    }
    // The sound events so far, as "mode clip @time".
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const auto& e : Events("sound")) {
            char at[16];
            std::snprintf(at, sizeof at, "%.3f", e["t"].get<double>());
            out.push_back(e["mode"].get<std::string>() + " " + e["clip"].get<std::string>() + " @" + at);
        }
        return out;
    }
public:
    std::string three, plus, four;
    AudioSource* speaker = nullptr;
    AudioQueue* queue = nullptr;
};

TEST_F(AudioQueueTest, ClipsPlayBackToBackWithTheGapInGameTime) {
    world.Frame(1.0f / 60.0f);  // the clock starts at one frame
    queue->Play({three, plus, four});
    EXPECT_TRUE(queue->isPlaying());
    // Never two at once: the source has one main clip, and a clip starts only after the last
    // one's length and the gap (0.5 + 0.1, then 0.25 + 0.1), each on the first frame at or after.
    for (int frame = 0; frame < 120; ++frame) {
        EXPECT_LE(liveVoices(), 1);
        world.Frame(1.0f / 60.0f);
    }
    EXPECT_FALSE(queue->isPlaying());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"play audio/three.wav @0.017", "play audio/plus.wav @0.617",
                                                  "play audio/four.wav @0.967"}));
    EXPECT_EQ(liveVoices(), 0);
    EXPECT_EQ(queue->sequence().size(), 3u);
}

TEST_F(AudioQueueTest, StopAndTheWaysItIsCut) {
    struct Case {
        const char* what;
        void (*cut)(AudioQueueTest&);
        const char* lastEvent;
    } cases[] = {
        {"Stop", [](AudioQueueTest& t) { t.queue->Stop(); }, "stop audio/three.wav"},
        {"another clip played on the source",
         [](AudioQueueTest& t) {
             t.speaker->clip.SetPath(t.four);
             t.speaker->Play();
         },
         "play audio/four.wav"},
        {"the source stopped by someone else", [](AudioQueueTest& t) { t.speaker->Stop(); }, "stop audio/three.wav"},
        {"a new sequence", [](AudioQueueTest& t) { t.queue->Play({t.four}); }, "play audio/four.wav"},
        {"the queue disabled", [](AudioQueueTest& t) { t.queue->SetEnabled(false); }, "stop audio/three.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        queue->SetEnabled(true);
        speaker->Stop();
        RunFor(1);
        events.clear();
        queue->Play({three, plus});
        RunFor(0.25);
        c.cut(*this);
        RunFor(2);
        const auto sounds = Sounds();
        ASSERT_GE(sounds.size(), 2u) << testing::PrintToString(sounds);
        EXPECT_EQ(sounds.front().substr(0, sounds.front().find(" @")), "play audio/three.wav");
        EXPECT_EQ(sounds.back().substr(0, sounds.back().find(" @")), c.lastEvent);
        EXPECT_FALSE(queue->isPlaying());
        for (const auto& s : sounds) EXPECT_EQ(s.find("plus"), std::string::npos) << "the rest is dropped: " << s;
    }
}

TEST_F(AudioQueueTest, AStopInTheGapOrAfterTheEndStopsNothingOfOthers) {
    queue->Play({three, plus});
    RunFor(0.55);  // between the two clips
    queue->Stop();
    EXPECT_FALSE(queue->isPlaying());
    RunFor(1);
    EXPECT_EQ(Events("sound").size(), 1u);
    // Once the sequence is over, the source belongs to whoever plays on it next.
    speaker->clip.SetPath(four);
    speaker->Play();
    queue->Stop();
    EXPECT_TRUE(speaker->isPlaying());
}

TEST_F(AudioQueueTest, AClipThatDoesNotLoadIsSkippedAndAnEmptySequenceIsSilence) {
    queue->Play({"audio/missing.wav", three});
    EXPECT_TRUE(queue->isPlaying());
    RunFor(1);
    EXPECT_EQ(Sounds().back().substr(0, 20), "play audio/three.wav");
    events.clear();
    queue->Play({});
    EXPECT_FALSE(queue->isPlaying());
    EXPECT_TRUE(Events("sound").empty());
    // A queue on an object without a source plays nothing, and says so by not playing.
    auto* lonely = world.CreateObject("NoSpeaker")->AddComponent<AudioQueue>();
    lonely->Play({});
    lonely->Play({three});
    EXPECT_FALSE(lonely->isPlaying());
    RunFor(0.1);
    EXPECT_TRUE(Events("sound").empty());
}

}  // namespace
