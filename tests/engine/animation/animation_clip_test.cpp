/*
 * Checks how an animation clip poses objects, fires its timed events and loads from JSON. Each
 * test builds a clip in code or from a file written through the fixture, then samples it or fires
 * its events on objects in the fixture's world. Results are read back from the transforms, from
 * CallLog, which the Recorder components fill, or from the warnings and errors the fixture
 * collects. CallLog and the collected logs keep growing until cleared, so tests that count entries
 * over several cases clear them before each one.
 */
#include "animation_fixture.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_properties.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

using namespace engine;
using animation_testing::AnimationTest;
using testing_support::CallLog;
using testing_support::Recorder;

namespace {

// All three curves last 2 s and are tied to one number: at 1 s the root's x is 1, Body's y scale
// is 1 + 1 = 2 and the rotation is 45 * 1 degrees. A test case therefore needs only the expected
// x.
std::shared_ptr<AnimationClip> MoveClip(bool loop) {
    auto clip = std::make_shared<AnimationClip>("move");
    clip->loop = loop;
    clip->SetCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, 2, 2));
    clip->SetCurve("Body", "localScale.y", AnimationCurve::Linear(0, 1, 2, 3));
    clip->SetCurve("", "localRotation.z", AnimationCurve::Linear(0, 0, 2, 90));
    return clip;
}

TEST_F(AnimationTest, SamplingAppliesThePoseWrappedOrHeld) {
    GameObject* root = world.CreateObject("Bird");
    GameObject* body = world.CreateObject("Body", &root->transform());
    // No case expects an x of 5, so a curve that failed to write would show, and the non-zero y
    // tells an axis left alone from one reset to 0.
    root->transform().SetLocalPosition({5, 6, 7});
    struct Case {
        bool loop;
        double played;
        float x;
    };
    // Without looping, times past the end hold the last pose, so 2.5 and 40 both give 2. With
    // looping they wrap at the length of 2: 5.0 - 2 * 2 = 1. A negative time gives the start pose
    // even when looping; it does not wrap back from the end.
    const Case cases[] = {
        {false, 0, 0}, {false, 1, 1}, {false, 2.5, 2}, {false, 40, 2},
        {true, 0.5, 0.5f}, {true, 2.5, 0.5f}, {true, 5.0, 1}, {true, -1, 0},
    };
    // The objects are not reset between cases, so sampling has to set values outright; adding to
    // the previous pose would fail from the second moving case on.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " at " << c.played);
        MoveClip(c.loop)->Sample(*root, c.played);
        EXPECT_NEAR(root->transform().localPosition().x, c.x, 1e-5);
        EXPECT_NEAR(body->transform().localScale().y, 1 + c.x, 1e-5);
        EXPECT_NEAR(root->transform().localRotation(), 45 * c.x, 1e-4);
        EXPECT_EQ(root->transform().localPosition().y, 6) << "axes without a curve are left alone";
        EXPECT_EQ(body->transform().localScale().x, 1);
    }
}

TEST_F(AnimationTest, PropertiesOfOtherModulesAreBoundByName) {
    // Two modules bind "glow": each sets its value only where its component is.
    std::vector<std::string> calls;
    AnimationProperties::Register("test.glow", [&](GameObject& o, float v) {
        // Scaled by ten and cut to a whole number, so the sampled 0.5 reads as "5" in the log.
        calls.push_back("sprite " + o.name() + " " + std::to_string(static_cast<int>(v * 10)));
    });
    // A second registration under the same name joins the first instead of replacing it, and both
    // run in the order they were registered.
    AnimationProperties::Register("test.glow", [&](GameObject& o, float v) {
        calls.push_back("panel " + o.name() + " " + std::to_string(static_cast<int>(v * 10)));
    });
    AnimationProperties::RegisterText("test.sprite", [&](GameObject& o, const std::string& path) {
        calls.push_back("frame " + o.name() + " " + path);
    });
    AnimationClip clip("glow");
    clip.SetCurve("", "test.glow", AnimationCurve::Linear(0, 0, 1, 1));
    TextCurve frames;
    frames.AddKey(0, "a.svg");
    frames.AddKey(0.5f, "b.svg");
    clip.SetTextCurve("", "test.sprite", frames);
    GameObject* object = world.CreateObject("Lamp");
    // 0.5 is exactly the time of the second frame key, which already applies at its own time,
    // hence b.svg.
    clip.Sample(*object, 0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"sprite Lamp 5", "panel Lamp 5", "frame Lamp b.svg"}));
}

TEST_F(AnimationTest, UnknownPropertiesAndPathsWarnOnce) {
    AnimationClip clip("odd");
    clip.SetCurve("", "noSuchProperty", AnimationCurve::Linear(0, 0, 1, 1));
    clip.SetCurve("Missing/Child", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));
    GameObject* object = world.CreateObject("Thing");
    // Sampling runs every frame in a game, so a warning per sample would flood the log. Three
    // samples here must leave one warning for each of the two faults.
    for (int i = 0; i < 3; ++i) clip.Sample(*object, 0.1 * i);
    const auto warnings = Logs("warning");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("noSuchProperty"), std::string::npos);
    EXPECT_NE(warnings[1].find("Missing/Child"), std::string::npos);
}

TEST_F(AnimationTest, EventsFireOncePerCrossingAlsoWhenALoopWraps) {
    GameObject* object = world.CreateObject("Bird");
    auto* recorder = object->AddComponent<Recorder>();
    recorder->label = "bird";
    AnimationClip clip("blink");
    // The clip has no curves to take a length from, so it is set by hand; the looping cases wrap
    // at 1 s.
    clip.SetLength(1);
    clip.AddEvent({0.5f, "Ping", {}});
    clip.AddEvent({0.0f, "Count", Value(int32_t{7})});
    // The window runs in seconds played, not wrapped to the clip. It leaves out `from` unless
    // includeFrom is set and takes in `to`, so steps laid end to end fire an event on their border
    // once. From 0.6 to 2.6 the loop passes 1.0, 1.5, 2.0 and 2.5, which gives Count, Ping, Count,
    // Ping.
    struct Case {
        const char* label;
        bool loop;
        double from, to;
        bool includeFrom;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"half", true, 0.4, 0.6, false, {"bird.Ping"}},
        {"start excluded", true, 0.0, 0.1, false, {}},
        {"start included", true, 0.0, 0.1, true, {"bird.Count:7"}},
        {"the wrap counts as the start", true, 0.9, 1.1, false, {"bird.Count:7"}},
        {"several loops", true, 0.6, 2.6, false, {"bird.Count:7", "bird.Ping", "bird.Count:7", "bird.Ping"}},
        {"no loop: once only", false, 0.4, 3.0, false, {"bird.Ping"}},
        {"an event at the window's end", true, 0.25, 0.5, false, {"bird.Ping"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CallLog().clear();
        clip.loop = c.loop;
        clip.FireEvents(*object, nullptr, c.from, c.to, c.includeFrom, [] { return true; });
        EXPECT_EQ(CallLog(), c.calls);
    }
    // Frame steps do not add up exactly: a step that ends a hair short of an event fires it,
    // and the next step does not fire it again.
    CallLog().clear();
    clip.loop = true;
    clip.FireEvents(*object, nullptr, 0.3, 0.4999999999, false, [] { return true; });
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"bird.Ping"}));
    clip.FireEvents(*object, nullptr, 0.4999999999, 0.6, false, [] { return true; });
    // The log is not cleared between the two steps, so a single Ping proves that the second step
    // added none.
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"bird.Ping"}));
}

TEST_F(AnimationTest, AnEventWithoutReceiverWarnsOnceAndAStopRequestEndsTheRun) {
    GameObject* object = world.CreateObject("Bird");
    object->AddComponent<Recorder>();
    AnimationClip clip("calls");
    clip.AddEvent({0.1f, "Nobody", {}});
    clip.AddEvent({0.2f, "Ping", {}});
    clip.AddEvent({0.3f, "Ping", {}});
    CallLog().clear();
    int asked = 0;
    // The callback agrees once and refuses from its second call on, which lets the Ping at 0.2
    // through and holds back the one at 0.3.
    clip.FireEvents(*object, nullptr, 0, 1, false, [&] { return ++asked < 2; });
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"r.Ping"})) << "stops after the second call";
    // This window passes only the event at 0.1 again. The count below covers both runs, so the
    // repeat must stay silent.
    clip.FireEvents(*object, nullptr, 0, 0.15, false, [] { return true; });
    EXPECT_EQ(Logs("warning").size(), 1u);
}

TEST_F(AnimationTest, AClipFileLoads) {
    // Keys and events are out of time order here, so loading has to sort them. The length of 2
    // also reaches past the last key at 1.
    const std::string path = WriteJson("wing.json", nlohmann::json::parse(R"({
        "length": 2, "loop": true,
        "curves": [{"property": "localPosition.y", "keys": [[1, 4], [0, 2]]},
                   {"property": "localScale.x", "path": "Wing", "keys": [[0, 1]]}],
        "frames": [{"property": "test.frame", "keys": [[0, "images/a.svg"]]}],
        "events": [{"time": 1.5, "function": "Count", "int": 3},
                   {"time": 0.5, "function": "Ping"},
                   {"time": 0.7, "function": "Say", "text": "hi"}]
    })"));
    auto clip = Assets::Load<AnimationClip>(path);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->loop);
    EXPECT_FLOAT_EQ(clip->length(), 2);
    // The text curve under "frames" counts along with the two number curves.
    EXPECT_EQ(clip->curveCount(), 3u);
    ASSERT_EQ(clip->events().size(), 3u);
    EXPECT_EQ(clip->events()[0].function, "Ping") << "events in time order";
    EXPECT_EQ(clip->events()[2].argument, Value(int32_t{3}));
    EXPECT_EQ(clip->events()[1].argument, Value("hi"));
    GameObject* object = world.CreateObject("Bird");
    // 2.5 wraps to 0.5, halfway between the keys (0, 2) and (1, 4), so y is 3.
    clip->Sample(*object, 2.5);
    EXPECT_FLOAT_EQ(object->transform().localPosition().y, 3);
    EXPECT_TRUE(Logs("error").empty());
}

TEST_F(AnimationTest, ABadClipFileLogsOneErrorNamingItAndTheFault) {
    // Each pair holds a file's text and a piece of the error it must cause. The slashed parts give
    // the place in the JSON: /curves/0/keys/0/0 is the time of the first key of the first curve.
    // The misspelt "lenght" is deliberate, as unknown keys are refused.
    const std::pair<std::string, std::string> cases[] = {
        {"not json {", "expected JSON, found a syntax error at line 1"},
        {R"([1, 2])", "at /: expected an object"},
        {R"({"lenght": 1})", "/lenght: expected a known key"},
        {R"({"length": -1})", "/length"},
        {R"({"curves": [{"property": "localPosition.x", "keys": [[0, 1, 2]]}]})", "/curves/0/keys/0"},
        {R"({"curves": [{"property": "localPosition.x", "keys": [[-1, 0]]}]})", "/curves/0/keys/0/0"},
        {R"({"curves": [{"keys": [[0, 0]]}]})", "/curves/0/property"},
        {R"({"curves": [{"property": "localPosition.x", "keys": []}]})", "/curves/0/keys: expected at least one key"},
        {R"({"frames": [{"property": "sprite", "keys": [[0, 3]]}]})", "/frames/0/keys/0/1"},
        {R"({"events": [{"time": 1}]})", "/events/0/function"},
        {R"({"events": [{"time": 1, "function": "F", "int": 1.5}]})", "/events/0/int"},
        {R"({"events": [{"time": 1, "function": "F", "int": 1, "bool": true}]})", "at most one argument"},
    };
    int n = 0;
    for (const auto& [text, fault] : cases) {
        SCOPED_TRACE(text);
        logs.clear();
        // A new name for each case means that no load can be answered from an earlier one.
        const std::string path = Write("bad" + std::to_string(++n) + ".json", text);
        EXPECT_FALSE(Assets::Load<AnimationClip>(path));
        const auto errors = Logs("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(fault), std::string::npos) << errors[0];
    }
    logs.clear();
    // A file that does not exist keeps to the same rule as a bad one: a null result and one error
    // with its path.
    EXPECT_FALSE(Assets::Load<AnimationClip>("animations/none.json"));
    ASSERT_EQ(Logs("error").size(), 1u);
    EXPECT_NE(Logs("error")[0].find("animations/none.json"), std::string::npos);
}

}  // namespace
