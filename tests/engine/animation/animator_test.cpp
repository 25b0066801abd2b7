/*
 * Drives the Animator's state machine through controllers written as JSON. MakeBird parses a
 * controller, puts it on an object with a Recorder and runs one frame; a test then sets parameters
 * or calls Play, lets game time pass, and reads the state name, the normalised time, the pose or
 * the shared call log. Tests that need another controller patch BirdController's JSON or write
 * their own. Jumper changes or destroys the animator from within an event, and the last test
 * checks the time the animator reports until its next exit.
 */
#include "animation_fixture.h"

#include "engine/data/json_fields.h"
#include "support/recorder.h"
#include "support/status_assert.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using animation_testing::AnimationTest;
using nlohmann::json;
using testing_support::CallLog;
using testing_support::Recorder;

namespace {

// A bird: it idles, jumps or sulks on a trigger and comes back, and once in its house stays there.
json BirdController() {
    // Tests patch this data by index, for example states 0 (Idle), 1 (Jump) and 3 (House) or
    // transition 4 (any state to House), so reordering entries changes what they patch. No default
    // state is named, and the first one, Idle, is entered.
    return json::parse(R"({
      "parameters": [{"name": "trgJump", "type": "trigger"}, {"name": "trgSad", "type": "trigger"},
                     {"name": "boolHouse", "type": "bool"}],
      "states": [
        {"name": "Idle", "clip": {"loop": true, "length": 1, "events": [{"time": 0.5, "function": "Count", "int": 1}]}},
        {"name": "Jump", "clip": {"length": 0.5,
                                  "curves": [{"property": "localPosition.y", "keys": [[0, 0], [0.25, 1], [0.5, 0]]}],
                                  "events": [{"time": 0.25, "function": "Ping"}]}},
        {"name": "Sad", "clip": {"length": 0.5}},
        {"name": "House", "clip": {"loop": true, "length": 1}}
      ],
      "transitions": [
        {"from": "Idle", "to": "Jump", "conditions": [{"parameter": "trgJump"}]},
        {"from": "Idle", "to": "Sad", "conditions": [{"parameter": "trgSad"}]},
        {"from": "Jump", "to": "Idle", "exitTime": 1},
        {"from": "Sad", "to": "Idle", "exitTime": 1},
        {"from": "*", "to": "House", "conditions": [{"parameter": "boolHouse", "equals": true}]}
      ]
    })");
}

class AnimatorTest : public AnimationTest {
protected:
    Animator* MakeBird(const json& data = BirdController()) {
        GameObject* bird = world.CreateObject("Bird");
        recorder = bird->AddComponent<Recorder>();
        recorder->label = "bird";
        auto* animator = bird->AddComponent<Animator>();
        const auto controller = AnimatorController::FromJson(data, "bird");
        // A gtest ASSERT cannot be used in a function that returns a value, so a failed parse is
        // reported here and the test goes on with a null controller.
        EXPECT_TRUE(controller) << controller.error();
        animator->controller.Set(controller ? *controller : nullptr, "bird");
        // This frame also moves the default state on by 1/60 s, which the due times in the last
        // test count in. The log is cleared afterwards so that a test sees only later calls.
        world.Frame(1.0f / 60.0f);  // enters the default state
        CallLog().clear();
        return animator;
    }
    Recorder* recorder = nullptr;
};

TEST_F(AnimatorTest, ATriggerFiresItsTransitionAtOnceAndIsConsumed) {
    Animator* animator = MakeBird();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetTrigger("trgJump");
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(animator->currentStateName(), "Jump");
    // Jump's curve peaks at 0.25 s. The next checks fall at 0.45 s, before the 0.5 s clip ends,
    // and at 0.55 s, after it.
    RunFor(0.25);
    EXPECT_NEAR(animator->gameObject()->transform().localPosition().y, 1, 0.05);
    RunFor(0.2);
    EXPECT_EQ(animator->currentStateName(), "Jump") << "the exit time is not reached yet";
    RunFor(0.1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // Idle has no curve for the height, and the height must still be exactly 0, the value of
    // Jump's last key; a pose left from a frame earlier would be above it.
    EXPECT_EQ(animator->gameObject()->transform().localPosition().y, 0);
    RunFor(1.0);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "the trigger was used up by the jump";
    EXPECT_EQ(std::count(CallLog().begin(), CallLog().end(), "bird.Ping"), 1);
}

TEST_F(AnimatorTest, ATriggerWaitsForAStateThatUsesItUnlessReset) {
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset);
        Animator* animator = MakeBird();
        animator->SetTrigger("trgJump");
        world.Frame(1.0f / 60.0f);
        animator->SetTrigger("trgSad");  // Jump has no use for it
        if (reset) animator->ResetTrigger("trgSad");
        // Jump ends after 0.5 s, and Idle then takes the trigger that was kept. Sad lasts 0.5 s
        // itself, so at 0.6 s the bird is still in it.
        RunFor(0.6);
        EXPECT_EQ(animator->currentStateName(), reset ? "Idle" : "Sad");
    }
}

TEST_F(AnimatorTest, ABoolFromAnyStateLeadsToAStateThatStays) {
    Animator* animator = MakeBird();
    animator->SetTrigger("trgJump");
    world.Frame(1.0f / 60.0f);
    animator->SetBool("boolHouse", true);
    EXPECT_TRUE(animator->GetBool("boolHouse"));
    // One frame is enough although Jump's own way out waits for its exit time: the transition from
    // any state has no exit time.
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(animator->currentStateName(), "House");
    animator->SetTrigger("trgJump");
    animator->SetTrigger("trgSad");
    RunFor(3.0);
    EXPECT_EQ(animator->currentStateName(), "House");
    // The normalised time goes on counting past 1 in a loop, so 3 s of a 1 s clip reads 3.
    // Entering House again on each frame would hold it near 0.
    EXPECT_NEAR(animator->normalizedTime(), 3.0, 0.02) << "the house is not entered again on every frame";
}

TEST_F(AnimatorTest, AnAnyStateTransitionMayBeAllowedToRestartItsOwnState) {
    json data = BirdController();
    data["transitions"][4]["canTransitionToSelf"] = true;
    Animator* animator = MakeBird(data);
    animator->SetBool("boolHouse", true);
    RunFor(1.0);
    EXPECT_EQ(animator->currentStateName(), "House");
    // boolHouse stays true, so House restarts again and again and its time never gets past about
    // one frame, 1/60 or 0.017 of its 1 s clip.
    EXPECT_LT(animator->normalizedTime(), 0.02);
}

TEST_F(AnimatorTest, AnExitTimeBelowOneComesRoundOnEveryLoop) {
    json data = BirdController();
    // It has to go because boolHouse starts out true here and would send the bird to House at
    // once.
    data["transitions"].erase(4);  // no house here: boolHouse only gates the transition below
    data["transitions"].push_back(json::parse(
        R"({"from": "Idle", "to": "Sad", "exitTime": 0.5, "conditions": [{"parameter": "boolHouse", "equals": false}]})"));
    data["parameters"][2]["default"] = true;
    Animator* animator = MakeBird(data);
    // The bool is still true when Idle passes 0.5 s, so that chance is missed. Clearing it at 0.7
    // s must not take the transition late; the next chance comes at 1.5 s.
    RunFor(0.7);
    animator->SetBool("boolHouse", false);  // past this loop's half
    RunFor(0.6);                            // 1.3 s
    EXPECT_EQ(animator->currentStateName(), "Idle");
    RunFor(0.25);  // 1.55 s: the next loop's half has passed
    EXPECT_EQ(animator->currentStateName(), "Sad");
}

TEST_F(AnimatorTest, EventsOfALoopingStateFireOncePerLoop) {
    MakeBird();
    // The event sits at 0.5 s of a 1 s loop, so 3.2 s passes it at 0.5, 1.5 and 2.5 s. The 1 after
    // the colon is the event's int argument.
    RunFor(3.2);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"bird.Count:1", "bird.Count:1", "bird.Count:1"}));
}

// Moves its animator on from inside an animation event.
class Jumper : public Component {
    ENGINE_COMPONENT(Jumper)
public:
    void GoSad() {
        CallLog().push_back("GoSad");
        GetComponent<Animator>()->Play("Sad");
    }
    void Vanish() {
        CallLog().push_back("Vanish");
        world->Destroy(gameObject());
        // Removing the object here, and not at some later point, destroys it while Advance is
        // still calling events. This component goes with it, so nothing may touch a member after
        // this call.
        world->RemoveDestroyed();
    }
    // Maps the function names used in the clip events to these methods.
    static void Operations(OperationTable<Jumper>& ops) {
        ops("GoSad", &Jumper::GoSad);
        ops("Vanish", &Jumper::Vanish);
    }
    // Must be set before Vanish runs; GoSad does not use it.
    World* world = nullptr;
};

TEST_F(AnimatorTest, AnEventThatMovesTheAnimatorOnEndsTheOldStatesEvents) {
    json data = BirdController();
    data["states"][0]["clip"]["events"] = json::parse(R"([{"time": 0.1, "function": "GoSad"}, {"time": 0.2, "function": "Ping"}])");
    Animator* animator = MakeBird(data);
    animator->gameObject()->AddComponent<Jumper>();
    // One step of 0.3 s passes both events, at 0.1 and 0.2 s. GoSad leaves Idle during the first,
    // so Ping, which belongs to Idle, must not follow even though its time was passed in the same
    // step.
    animator->Advance(0.3f);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"GoSad"}));
    EXPECT_EQ(animator->currentStateName(), "Sad");
}

TEST_F(AnimatorTest, AnEventMayRemoveTheAnimatedObject) {
    json data = BirdController();
    data["states"][0]["clip"]["events"] = json::parse(R"([{"time": 0.1, "function": "Vanish"}, {"time": 0.2, "function": "Ping"}])");
    Animator* animator = MakeBird(data);
    animator->gameObject()->AddComponent<Jumper>()->world = &world;
    // The raw pointer dangles once the event has run, so only this handle, which turns false when
    // its target is destroyed, may be checked afterwards.
    const Ref<Animator> handle(animator);
    animator->Advance(0.3f);
    EXPECT_FALSE(handle);
    EXPECT_EQ(std::count(CallLog().begin(), CallLog().end(), "Vanish"), 1);
    EXPECT_EQ(std::count(CallLog().begin(), CallLog().end(), "bird.Ping"), 0) << "no event after the removal";
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOnceAndReadFalse) {
    Animator* animator = MakeBird();
    for (int i = 0; i < 3; ++i) {
        animator->SetTrigger("trgJumpp");
        animator->SetBool("trgJump", true);  // a trigger, not a bool
    }
    EXPECT_FALSE(animator->GetBool("nothing"));
    const auto warnings = Logs("warning");
    // Three rounds of two bad calls give two warnings, as each is reported once; reading the
    // unknown bool adds the third.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("trgJumpp"), std::string::npos);
    EXPECT_NE(warnings[1].find("is a trigger, not a bool"), std::string::npos);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtANormalisedTime) {
    Animator* animator = MakeBird();
    // Half of the 0.5 s clip is 0.25 s, the key where the height is 1. Another 0.3 s makes 0.55 s,
    // past the exit time.
    animator->Play("Jump", 0.5f);
    EXPECT_EQ(animator->currentStateName(), "Jump");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    EXPECT_NEAR(animator->gameObject()->transform().localPosition().y, 1, 1e-5) << "the pose is applied at once";
    RunFor(0.3);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->Play("Nowhere");
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(Logs("warning").size(), 1u);
    // A button binding or another clip's event reaches the same calls by name.
    CallOperation(*animator->gameObject(), "Play", Notification(nullptr, "Play", "Sad"));
    EXPECT_EQ(animator->currentStateName(), "Sad");
    // Sad has no use for the trigger, so it waits until Sad ends at 0.5 s and Idle takes it.
    CallOperation(*animator->gameObject(), "SetTrigger", Notification(nullptr, "SetTrigger", "trgJump"));
    RunFor(0.55);
    EXPECT_EQ(animator->currentStateName(), "Jump") << "back in Idle, the trigger set by name fires";
}

TEST_F(AnimatorTest, ADisabledAnimatorWaitsAndKeepsItsParameters) {
    Animator* animator = MakeBird();
    animator->SetEnabled(false);
    const float before = animator->normalizedTime();
    animator->SetBool("boolHouse", true);
    RunFor(0.5);
    EXPECT_EQ(animator->normalizedTime(), before);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetEnabled(true);
    EXPECT_TRUE(animator->GetBool("boolHouse"));
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(animator->currentStateName(), "House");
}

TEST_F(AnimatorTest, SpeedsScaleTheStatesTime) {
    json data = BirdController();
    data["states"][1]["speed"] = 2;
    Animator* animator = MakeBird(data);
    // The two speeds multiply: 2 times 0.5 is 1, so Jump lasts its plain 0.5 s. With the state's
    // speed alone it would be over at 0.25 s, and with the animator's alone it would last 1 s.
    animator->speed = 0.5f;
    animator->SetTrigger("trgJump");
    RunFor(0.45);
    EXPECT_EQ(animator->currentStateName(), "Jump");
    RunFor(0.1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, AControllerFileLoadsThroughItsField) {
    const std::string clip = Write("idle.json", R"({"loop": true, "length": 1})");
    json data = BirdController();
    data["states"][0]["clip"] = clip;
    data["states"][3]["clip"] = "animations/missing.json";  // that state holds still
    const std::string path = WriteJson("bird.controller.json", data);
    GameObject* bird = world.CreateObject("Bird");
    auto* animator = bird->AddComponent<Animator>();
    ASSERT_TRUE(Succeeded(SetField(*animator, "controller", path)));
    ASSERT_TRUE(animator->controller);
    // A clip given as a path is the same object that Assets::Load hands out, not a second one.
    EXPECT_EQ(animator->controller->states[0].clip, Assets::Load<AnimationClip>(clip));
    const auto errors = Logs("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("animations/missing.json"), std::string::npos);
    animator->SetBool("boolHouse", true);
    RunFor(0.5);
    // The state whose clip failed to load can still be entered; only the one error tells of it.
    EXPECT_EQ(animator->currentStateName(), "House");
}

TEST_F(AnimatorTest, ABadControllerFileLogsAnErrorAndTheAnimatorDoesNothing) {
    auto with = [](const char* pointer, json value) {
        json data = BirdController();
        // Indexing by JSON pointer also creates a key that is not there, which is how the cases
        // add "defaultState" or the misspelt "exitTim".
        data[json::json_pointer(pointer)] = std::move(value);
        return data.dump();
    };
    // Each pair is a file's text and a piece of the error it must give. Where only the JSON path
    // is listed, the rest of the wording is left open.
    const std::pair<std::string, std::string> cases[] = {
        {"{ not json", "expected JSON, found a syntax error at line 1"},
        {with("/states", json::array()), "/states: expected at least one state"},
        {with("/states/1/name", "Idle"), "/states/1/name: expected a new state name"},
        {with("/states/1/name", "*"), "/states/1/name"},
        {with("/defaultState", "Sleep"), "/defaultState"},
        {with("/parameters/0/type", "trigga"), "/parameters/0/type"},
        {with("/parameters/1/name", "trgJump"), "/parameters/1/name"},
        {with("/transitions/0/to", "Moon"), "/transitions/0/to: expected a state name"},
        {with("/transitions/0/to", "*"), "/transitions/0/to"},
        {with("/transitions/0/conditions/0/parameter", "nope"), "/transitions/0/conditions/0/parameter"},
        {with("/transitions/0/conditions/0/equals", true), "/transitions/0/conditions/0"},
        {with("/transitions/4/conditions/0/greater", 1), "/transitions/4/conditions/0"},
        {with("/transitions/0/conditions", json::array()), "/transitions/0: expected conditions or an exit time"},
        {with("/transitions/2/exitTime", -1), "/transitions/2/exitTime"},
        {with("/transitions/2/exitTim", 1), "/transitions/2/exitTim: expected a known key"},
        {with("/states/0/clip/curves", json::array({json::object()})), "/states/0/clip/curves/0/keys: expected at least one key"},
    };
    int n = 0;
    for (const auto& [text, fault] : cases) {
        SCOPED_TRACE(fault);
        // The counts below are for one case alone, so messages from the case before must go first.
        logs.clear();
        const std::string path = Write("bad" + std::to_string(++n) + ".controller.json", text);
        GameObject* object = world.CreateObject("Broken");
        auto* animator = object->AddComponent<Animator>();
        animator->controller.SetPath(path);
        const auto errors = Logs("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(fault), std::string::npos) << errors[0];
        animator->SetTrigger("trgJump");
        animator->SetBool("boolHouse", true);
        RunFor(0.1);
        EXPECT_EQ(animator->currentStateName(), "");
        EXPECT_EQ(animator->normalizedTime(), 0.0f);
        EXPECT_EQ(Logs("warning").size(), 0u) << "the error was said once, at the load";
    }
}

TEST_F(AnimatorTest, IntAndFloatParametersCompare) {
    const json data = json::parse(R"({
      "parameters": [{"name": "step", "type": "int", "default": 2}, {"name": "pace", "type": "float"}],
      "states": [{"name": "A"}, {"name": "B"}, {"name": "C"}],
      "transitions": [
        {"from": "A", "to": "B", "conditions": [{"parameter": "step", "equals": 3}, {"parameter": "pace", "greater": 0.5}]},
        {"from": "B", "to": "C", "conditions": [{"parameter": "step", "notEquals": 3}]},
        {"from": "C", "to": "A", "conditions": [{"parameter": "pace", "less": 0}]}
      ]
    })");
    Animator* animator = MakeBird(data);
    EXPECT_EQ(animator->GetInteger("step"), 2);
    // Each row sets both parameters and runs one frame. Pace 0.5 is not greater than 0.5, so A
    // stays; 0.75 leads to B. The same values again keep B, since step is still 3; step 4 leads to
    // C, and a pace below 0 back to A.
    const std::tuple<int, float, const char*> steps[] = {
        {3, 0.5f, "A"}, {3, 0.75f, "B"}, {3, 0.75f, "B"}, {4, 0.75f, "C"}, {4, -1.0f, "A"},
    };
    for (const auto& [step, pace, state] : steps) {
        animator->SetInteger("step", step);
        animator->SetFloat("pace", pace);
        world.Frame(1.0f / 60.0f);
        EXPECT_EQ(animator->currentStateName(), state) << step << " " << pace;
    }
}

}  // namespace

// A window with nothing moving sleeps until the animator's next timed step: while its clip
// moves it cannot say (every frame counts); once the clip stands still, the next exit time of a
// transition from its state; a transition on conditions alone waits for whoever sets them.
TEST_F(AnimatorTest, ItSaysWhenItsNextExitTimeComesAndOneFrameThatLongTakesTheTransition) {
    const json data = json::parse(R"({
      "parameters": [{"name": "go", "type": "bool"}],
      "states": [
        {"name": "Wave", "clip": {"length": 0.5, "curves": [{"property": "localPosition.y", "keys": [[0, 0], [0.5, 1]]}]}},
        {"name": "Rest", "clip": {"length": 0.5}},
        {"name": "Wait"}
      ],
      "transitions": [
        {"from": "Wave", "to": "Rest", "exitTime": 3},
        {"from": "Rest", "to": "Wait", "exitTime": 0.5, "conditions": [{"parameter": "go", "equals": true}]},
        {"from": "Wait", "to": "Wave", "conditions": [{"parameter": "go", "equals": false}]}
      ]
    })");
    Animator* animator = MakeBird(data);
    // An empty result means the animator cannot name a time, while kNeverDue means that no timed
    // step is coming.
    EXPECT_FALSE(animator->SecondsUntilDue()) << "the wave is moving";
    RunFor(1.0);
    ASSERT_TRUE(animator->SecondsUntilDue());
    // Wave's clip stands still after 0.5 s, but its exit time of 3 lengths falls at 1.5 s.
    // MakeBird's frame and the 1 s run have used up 1.0167 s, which leaves about 0.483 s.
    EXPECT_NEAR(*animator->SecondsUntilDue(), 1.5 - 1.0 - 1.0 / 60, 1e-4) << "exit time 3 of a 0.5 s clip";
    const double due = *animator->SecondsUntilDue();
    // The next frame is about 0.463 s long, and the checks after it hold only if the world takes
    // it as one whole step.
    world.AllowLongerFrame(1);
    world.Frame(due - 0.02);
    EXPECT_EQ(animator->currentStateName(), "Wave");
    world.Frame(0.02);
    EXPECT_EQ(animator->currentStateName(), "Rest") << "taken in the frame it was due";
    world.Frame(1.0 / 60);  // Rest's entry step
    RunFor(0.6);
    ASSERT_TRUE(animator->SecondsUntilDue());
    // Rest's exit time comes at 0.25 s and again at 0.75 s. The first passed while "go" was false,
    // so after 0.6167 s about 0.133 s is left to the second.
    EXPECT_NEAR(*animator->SecondsUntilDue(), 0.75 - 0.6 - 1.0 / 60, 1e-3) << "an exit time below one comes round";
    animator->SetBool("go", true);
    RunFor(0.2);
    EXPECT_EQ(animator->currentStateName(), "Wait");
    world.Frame(1.0 / 60);
    EXPECT_EQ(animator->SecondsUntilDue(), kNeverDue) << "conditions alone";
    animator->speed = 0;
    // Rest has an exit time and "go" is still true, but at speed 0 that time is never reached.
    animator->Play("Rest");
    world.Frame(1.0 / 60);
    EXPECT_EQ(animator->SecondsUntilDue(), kNeverDue) << "time stands still";
}
