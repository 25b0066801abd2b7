// The bird, the sun timer and the level display components.
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/data/instantiate.h"
#include "engine/platform/screen.h"
#include "engine/ui/slider.h"
#include "game/task/birdy_script.h"
#include "game/task/location.h"
#include "game/task/main_hud_gui.h"
#include "game/task/number_object.h"
#include "game/task/slider_script_level_progress.h"
#include "game/task/timer_sun_script.h"
#include "task_level_fixture.h"

using namespace task_testing;
using game::GlobalEnums::Point;

namespace {

// Listens for the bird's call for help.
class HelpLog final : public engine::Component {
    // The operation table below ties the name given to the bus to the method, so the string in
    // Start and the one in Operations must stay the same.
    ENGINE_COMPONENT(HelpLog)
public:
    void Start() override { engine::Bus().Register(this, "CallHelp"); }
    // It writes to the same list as the recording services, so a test can check that the call for
    // help comes after the voice line.
    void CallHelp() { Calls().push_back("CallHelp"); }
    static void Operations(engine::OperationTable<HelpLog>& ops) { ops("CallHelp", &HelpLog::CallHelp); }
};

}  // namespace

// None of these tests calls Build: each makes just the objects it needs, and helpers that go
// through the level, such as Answers or BirdPlace, must not be used here.
class DisplayTest : public TaskLevelTest {
protected:
    // The frame lets the new bird's components start before a test drives them.
    engine::GameObject* MakeBird() {
        engine::GameObject* bird = engine::Instantiate(engine::AssetRef<engine::Prefab>("prefabs/Bird.json"));
        Frames(1);
        return bird;
    }
    // Holds the sounds traced since the last trace.Clear(), so tests clear the trace right before
    // the step they measure.
    std::vector<nlohmann::json> Sounds() const { return trace.Of("sound"); }
};

TEST_F(DisplayTest, ABirdsCallBecomesItsAnimation) {
    // Modes 1 to 3 each have a state of their own; 0, 4 and -1 stand for everything else and fall
    // back to Idle.
    const std::pair<int32_t, const char*> rows[] = {{1, "Jump"}, {2, "Sad"},  {3, "House"},
                                                    {0, "Idle"}, {4, "Idle"}, {-1, "Idle"}};
    for (auto [mode, state] : rows) {
        // A new bird for each row, because a bird sent to its house keeps that animation whatever
        // is called on it later.
        engine::GameObject* bird = MakeBird();
        auto* script = bird->GetComponent<game::BirdyScript>();
        EXPECT_EQ(script->animator.get(), bird->GetComponent<engine::Animator>());
        EXPECT_EQ(script->audioSourceTweet.get(), bird->GetComponent<engine::AudioSource>());
        script->Call(mode);
        // The animator changes state in its update, so the state name is read a frame after the
        // call.
        Frames(1);
        EXPECT_EQ(bird->GetComponent<engine::Animator>()->currentStateName(), state) << mode;
        EXPECT_EQ(bird->GetComponent<engine::Animator>()->GetBool("boolHouse"), mode == 3) << mode;
    }
}

TEST_F(DisplayTest, TheBirdsSoundsPlayOverItsOwnSource) {
    engine::GameObject* bird = MakeBird();
    auto* script = bird->GetComponent<game::BirdyScript>();
    script->audioHappy.SetPath("audio/tone.wav");
    trace.Clear();
    // Called by name, as an animation does it, so the test also fails if PlayTweet drops out of
    // the bird's operations.
    engine::CallOperation(*bird, "PlayTweet", engine::Notification(nullptr, "PlayTweet"));
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(Sounds()[0]["clip"], "audio/tone.wav");
    EXPECT_EQ(Sounds()[0]["mode"], "one-shot");
    EXPECT_EQ(Sounds()[0]["source"], bird->path());
    // The other two clips are unset in the template: nothing plays.
    script->PlaySad();
    script->PlaySong();
    // The trace was not cleared in between, so a count still at one means that neither call added
    // a sound.
    EXPECT_EQ(Sounds().size(), 1u);
}

// The voice lines an animation starts by name: after their delay, one call on the sound
// manager; a bird in a menu then also asks for help.
TEST_F(DisplayTest, VoiceLinesWaitTheirDelayAndOnlyAMenuBirdAsksForHelp) {
    // Made before the first bird, so the frame in MakeBird also starts the listener and no call
    // for help is missed.
    world.CreateObject("Help")->AddComponent<HelpLog>();
    struct Row {
        const char* operation;
        bool inMenu;
        std::vector<std::string> calls;
    };
    const Row rows[] = {
        {"WaitingMethodOnMouseCheer", true, {"PlayBirdy"}},
        {"WaitingMethodOnMouseWrongAnswer", true, {"PlayBirdyFalseAnswer"}},
        {"WaitingMethodOnMouse", false, {"PlayParot"}},
        {"WaitingMethodOnMouse", true, {"PlayParot", "CallHelp"}},
    };
    for (const Row& row : rows) {
        engine::GameObject* bird = MakeBird();
        bird->GetComponent<game::BirdyScript>()->usedInMenu = row.inMenu;
        // Cleared after the bird is made, so that only calls caused by the operation count.
        Calls().clear();
        engine::CallOperation(*bird, row.operation, engine::Notification(nullptr, row.operation, 0.5f));
        // Half a second is 30 frames at 60 a second: nothing may be called after 29, and
        // everything must be there after one more.
        Frames(29);
        EXPECT_TRUE(Calls().empty()) << row.operation;
        Frames(1);
        EXPECT_EQ(Calls(), row.calls) << row.operation << " " << row.inMenu;
    }
}

TEST_F(DisplayTest, TheSunMovesOnAStraightLineKeepingItsDepth) {
    engine::GameObject* sunObject = world.CreateObject("Sun");
    sunObject->transform().SetPosition({-3, 6, 2});
    engine::GameObject* horizonObject = world.CreateObject("Horizon");
    // The horizon's depth of 7 differs from the sun's 2, so a sun that took its target's depth
    // would be noticed.
    horizonObject->transform().SetPosition({-1, -2, 7});
    auto* timer = world.CreateObject("SunTimer")->AddComponent<game::TimerSunScript>();
    timer->sun = sunObject;
    timer->horison = horizonObject;
    // Driven before its first frame, it takes its ends at once.
    timer->MoveSun(0.5f);
    // Halfway: x = -3 + 0.5 * 2 = -2 and y = 6 - 0.5 * 8 = 2, with z left at 2.
    EXPECT_EQ(sunObject->transform().position(), (engine::Vec3{-2, 2, 2}));
    Frames(1);
    // The sun already stands at (-2, 2, 2) when the first frame runs, so this also shows that the
    // start is not taken a second time from the moved sun.
    EXPECT_EQ(timer->startPos, (engine::Vec3{-3, 6, 2}));
    EXPECT_EQ(timer->endPos, (engine::Vec3{-1, -2, 0}));
    // Values outside 0 to 1 are held to the ends: -0.5 gives the start and 1.7 the horizon. A
    // quarter of the way is x = -3 + 0.5 and y = 6 - 2.
    const std::pair<float, engine::Vec3> rows[] = {
        {0, {-3, 6, 2}}, {1, {-1, -2, 2}}, {0.25f, {-2.5f, 4, 2}}, {-0.5f, {-3, 6, 2}}, {1.7f, {-1, -2, 2}}};
    for (auto [t, expected] : rows) {
        timer->MoveSun(t);
        EXPECT_EQ(sunObject->transform().position(), expected) << t;
    }
}

TEST_F(DisplayTest, TheProgressSliderTakesOnlyFloats) {
    engine::GameObject* object = world.CreateObject("Progress");
    auto* slider = object->AddComponent<engine::Slider>();
    // A value other than zero, so that the reset in the first frame can be seen.
    slider->SetValue(0.8f);
    auto* progress = object->AddComponent<game::SliderScriptLevelProgress>();
    // The slider is found as soon as the component is added, before any frame has run.
    EXPECT_EQ(progress->slider.get(), slider);
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    Post("SetSlider", 0.4f);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    Post("SetSlider");  // no data: ignored
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    // Our choice where the message carries something other than a float: it is refused, and
    // not silently, so a scene that sends the wrong kind is found.
    trace.Clear();
    Post("SetSlider", int32_t{1});
    Post("SetSlider", "0.9");
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    EXPECT_EQ(trace.Logs("warning").size(), 2u);
}

// Adds a number object whose sounds go through an audio source on its parent; `source` stays null
// when a test asks for none.
class NumberObjectTest : public DisplayTest {
protected:
    // A number below an object with the audio source.
    game::NumberObject* MakeNumber(bool withSource = true) {
        engine::GameObject* holder = world.CreateObject("Holder");
        if (withSource) {
            source = holder->AddComponent<engine::AudioSource>();
            // Keeps the source silent until the number object plays it, so it adds no sound of its
            // own to the trace.
            source->playOnAwake = false;
        }
        auto* number = world.CreateObject("Seven", &holder->transform())->AddComponent<game::NumberObject>();
        // Both clips are the same file, so tests tell them apart by play mode, by volume or by
        // emptying one path, not by the clip's name.
        number->AudioClipNormalSound.SetPath("audio/tone.wav");
        number->AudioClipScarrySound.SetPath("audio/tone.wav");
        return number;
    }
    engine::AudioSource* source = nullptr;
};

TEST_F(NumberObjectTest, FindsTheSourceAboveItAndAnnouncesItself) {
    game::NumberObject* number = MakeNumber();
    Frames(1);
    EXPECT_EQ(number->audioSource.get(), source);
    bool announced = false;
    // Other posts may be in the trace too, so it is searched for the name instead of compared as a
    // whole.
    for (auto& post : trace.Of("post")) announced |= post["name"] == "PlayLetterSoundScarry";
    EXPECT_TRUE(announced);
}

TEST_F(NumberObjectTest, PlaysItsNormalClipAtHalfVolumeAtOnceOrAfterTheDelay) {
    MakeNumber();
    Frames(1);
    // The number announces itself in its first frame; clearing afterwards keeps that out of the
    // counts below.
    trace.Clear();
    Post("PlayLetterSound");
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(Sounds()[0]["mode"], "play");
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    // Ends the first clip, so that the delayed one starts from a quiet source.
    source->Stop();
    trace.Clear();
    Post("PlayLetterSoundNormal", 0.75f);
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(Sounds()[0]["mode"], "delayed");
    EXPECT_DOUBLE_EQ(Sounds()[0]["delay"].get<double>(), 0.75);
    source->Stop();
    trace.Clear();
    Post("PlayLetterSoundNormal");  // no delay carried: nothing
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(NumberObjectTest, TheScaryClipWaitsForAQuietSource) {
    game::NumberObject* number = MakeNumber();
    Frames(1);
    // With this path empty, a scary call that wrongly took over the busy source would change its
    // clip path, which the check below would catch.
    number->AudioClipScarrySound.SetPath("");
    number->PlayLetterSound({});
    ASSERT_TRUE(source->isPlaying());
    number->PlayLetterSoundScarry();
    EXPECT_EQ(source->clip.path(), "audio/tone.wav");  // still the normal clip
    RunFor(0.6);                                       // the half-second clip is over
    ASSERT_FALSE(source->isPlaying());
    number->AudioClipScarrySound.SetPath("audio/tone.wav");
    // A volume unlike the 0.5 of the normal clip shows that the scary clip leaves the volume as it
    // finds it.
    source->SetVolume(0.3f);
    trace.Clear();
    number->PlayLetterSoundScarry();
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
}

TEST_F(NumberObjectTest, WithoutASourceItSaysSo) {
    game::NumberObject* number = MakeNumber(false);
    Frames(1);
    number->PlayLetterSoundNormalF(0.2f);
    EXPECT_TRUE(trace.Logged("info", "audioSource == null"));
    // Clears the message just checked, so that the empty log below speaks for the scary call
    // alone.
    trace.Clear();
    number->PlayLetterSoundScarry();  // nothing to play on, nothing to say
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(trace.Of("log").empty());
    number->ReLoad();
    EXPECT_TRUE(trace.Logged("info", "audiosource is null"));
}

TEST(LocationTest, AnchorsOnTheScreenFromTheTopLeft) {
    engine::Screen::SetSize(1080, 1920);
    // Center is half of each side, 1080 / 2 and 1920 / 2. The value 9 names no point, so the
    // offset must keep the 7, 7 it was given.
    const std::pair<Point, engine::Vec2> rows[] = {
        {Point::TopLeft, {0, 0}},           {Point::TopRight, {1080, 0}}, {Point::BottomLeft, {0, 1920}},
        {Point::BottomRight, {1080, 1920}}, {Point::Center, {540, 960}},  {static_cast<Point>(9), {7, 7}}};
    for (auto [point, expected] : rows) {
        game::Location location;
        location.pointLocation = point;
        location.offset = {7, 7};
        location.UpdateLocation();
        EXPECT_EQ(location.offset, expected) << static_cast<int>(point);
    }
}

TEST_F(DisplayTest, TheHudCountsDownAndScalesItsPoints) {
    engine::GameObject* object = world.CreateObject("Hud");
    // Inactive while the component is added, so timerCount can be set before the HUD wakes and
    // copies it into origTimer.
    object->SetActive(false);
    auto* hud = object->AddComponent<game::MainHUDGui>();
    hud->timerCount = 4;  // as a scene would set it
    hud->points = 0.257f;
    object->SetActive(true);
    EXPECT_FLOAT_EQ(hud->points, 1);  // set again when made
    EXPECT_EQ(hud->Points(), 100);
    EXPECT_FLOAT_EQ(hud->origTimer, 4);
    hud->points = 0.257f;
    // 0.257 * 100 is 25.7, and the fraction is cut off, not rounded.
    EXPECT_EQ(hud->Points(), 25);
    // Changed after the HUD was made, so the offset can follow only if a later frame works it out
    // again.
    hud->topRight.pointLocation = Point::BottomRight;
    // Sixty frames are one second: the count goes from 4 to 3, which is 0.75 of the full time.
    Frames(60);
    EXPECT_NEAR(hud->timerCount, 3, 1e-4);
    EXPECT_NEAR(hud->GetTimerPercent(), 0.75, 1e-4);
    EXPECT_EQ(hud->topRight.offset, (engine::Vec2{540, 960}));
    // Four more seconds take the count from 3 to about -1: it is not held at zero.
    RunFor(4);
    EXPECT_LT(hud->timerCount, 0);
    hud->Reset();
    EXPECT_FLOAT_EQ(hud->timerCount, 4);
    // With no full time to divide by, the share left is 0.
    hud->maxTimer = 0;
    EXPECT_FLOAT_EQ(hud->GetTimerPercent(), 0);
}
