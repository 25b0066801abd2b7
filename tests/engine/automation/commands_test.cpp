/*
 * Runs text command lines against a small live World and checks both the JSON answers and what
 * changed on the objects. The fixture builds a fixed scene around a component that exposes fields
 * and operations; tests send lines through Commands::Run and then read the answer, the component
 * or the trace events. The ControlSession tests send lines through streams instead and count the
 * answers. Trace listener, state provider and screenshot handler are set through static calls
 * rather than on the world, so the teardown has to clear them.
 */
#include "engine/automation/automation_hooks.h"
#include "engine/automation/builtin_commands.h"
#include "engine/automation/commands.h"
#include "engine/automation/control_session.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/messages/object_lookup.h"
#include "engine/messages/payload.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

using namespace engine;
using nlohmann::json;
using testing_support::RunFrames;

namespace {

// Covers the conversions the commands need: an int, a float, a string and an object reference as
// fields, and operations taking nothing, an int, a float or a whole Notification. `heard` is not
// visited in Fields, so tests read it directly.
class Gauge : public Component {
    ENGINE_COMPONENT(Gauge)
public:
    int32_t count = 0;
    float speed = 1.5f;
    std::string label = "g";
    Ref<GameObject> target;
    std::vector<std::string> heard;

    // These strings are the names that `set` lines and the `fields` part of a `query` answer use,
    // so renaming one breaks the command lines below.
    void Fields(FieldVisitor& f) override {
        f("count", count);
        f("speed", speed);
        f("label", label);
        f("target", target);
    }
    void Reset() { count = 0; }
    void Add(int32_t n) { count += n; }
    void Scale(float s) { speed *= s; }
    // Joins name and payload so one comparison checks both: `post Ping int 7` leaves
    // `Ping:{"int":7}`.
    void Hear(const Notification& n) { heard.push_back(n.name + ":" + n.data.ToString()); }
    static void Operations(OperationTable<Gauge>& ops) {
        ops("Reset", &Gauge::Reset);
        ops("Add", &Gauge::Add);
        ops("Scale", &Gauge::Scale);
        ops("Hear", &Gauge::Hear);
        // The same method under a second name. A posted Ping arrives here, while `call ... Hear`
        // reaches it as Hear, and the recorded text shows which name was used.
        ops("Ping", &Gauge::Hear);
    }
};

// The control source may use commands such as `query`, which the script source is refused.
const CommandContext kControl{CommandContext::Source::Control, "control", false};

}  // namespace

class CommandsTest : public ::testing::Test {
protected:
    // Builds Sky with the children Balloon and Hidden, plus the root Balloon2. Exactly three of
    // the four are active, and the listing tests count on that. Hidden has a Gauge too, so a
    // search that ignored the active flag would return it.
    void SetUp() override {
        ComponentRegistry::Register<Gauge>();
        RegisterBuiltinCommands();
        sky = world.CreateObject("Sky");
        GameObject* balloon = world.CreateObject("Balloon", &sky->transform());
        balloon->transform().SetPosition({1, 2, 0});
        gauge = balloon->AddComponent<Gauge>();
        hidden = world.CreateObject("Hidden", &sky->transform());
        hidden->AddComponent<Gauge>();
        hidden->SetActive(false);
        world.CreateObject("Balloon2");
    }
    // Listeners and handlers set by the tests capture local variables by reference. Left in place,
    // they would point at a finished test's stack when a later test triggers them.
    void TearDown() override {
        Trace::SetListener(nullptr);
        Automation::SetStateProvider(nullptr);
        Automation::SetScreenshotHandler(nullptr);
    }
    json Run(const std::string& line, const CommandContext& context = kControl) {
        return Commands::Run(line, context).ToJson();
    }

    World world;
    GameObject* sky = nullptr;
    GameObject* hidden = nullptr;
    Gauge* gauge = nullptr;
};

TEST_F(CommandsTest, AnswersAreOneJsonObjectWithOk) {
    // Fields come out sorted by key, so `a` precedes `n` although it was given second, but `ok` is
    // put in front of them all.
    EXPECT_EQ(Answer::Ok({{"n", 1}, {"a", 2}}).ToLine(), R"({"ok":true,"a":2,"n":1})");
    EXPECT_EQ(Answer::Ok({{"ok", false}}).ToJson()["ok"], true);  // a field cannot turn an answer into a failure
    EXPECT_EQ(Answer::Error("bad").ToLine(), R"({"ok":false,"error":"bad"})");
    // A lone 0xff byte is not valid UTF-8, which nlohmann's dump rejects with an exception by
    // default. ToLine has to get through it and still give a single line.
    EXPECT_EQ(Answer::Ok({{"t", std::string("\xff")}}).ToLine().find('\n'), std::string::npos);
}

TEST_F(CommandsTest, UnknownScopeAndArgumentFaultsAreRefused) {
    EXPECT_EQ(Run("fly away")["error"], "unknown command fly");
    const CommandContext script{CommandContext::Source::Script, "s:1", true};
    // `query` exists, so this refusal is about the scope and its message differs from the unknown
    // command one.
    EXPECT_NE(Run("query Sky", script)["error"].get<std::string>().find("control command"), std::string::npos);
    EXPECT_EQ(Run("find")["ok"], false);
    EXPECT_EQ(Run("state now")["ok"], false);
    EXPECT_EQ(Run("post")["ok"], false);
    EXPECT_EQ(Run("post Ping text \"open")["ok"], false);
}

TEST_F(CommandsTest, HandlerExceptionsBecomeErrorAnswers) {
    Commands::Add("explode", [](const CommandLine&, const CommandContext&) -> Answer { throw std::runtime_error("boom"); });
    EXPECT_EQ(Run("explode")["error"], "explode: boom");
    // Commands are added through a static call, so without this the command would stay registered
    // for the tests that follow.
    Commands::Remove("explode");
}

TEST_F(CommandsTest, PayloadsOfEveryKind) {
    struct Case {
        const char* args;
        json trace;
    };
    // The expected JSON is an object with one key naming the kind, or null when the line carries
    // no payload at all.
    const Case ok[] = {
        {"", nullptr},
        {"int -3", {{"int", -3}}},
        {"float 2.5", {{"float", 2.5}}},
        {"bool true", {{"bool", true}}},
        {"text \"two words\"", {{"text", "two words"}}},
        {"text one", {{"text", "one"}}},
        {"vec 1 -2 0.5", {{"vec", {1.0, -2.0, 0.5}}}},
        {"object Sky/Balloon", {{"object", "Sky/Balloon"}}},
    };
    for (const Case& c : ok) {
        auto line = CommandLine::Parse(std::string("post X ") + c.args);
        // Arguments are counted after the command name: 0 is `X`, so the payload's kind word is at
        // 1.
        auto v = ParsePayload(*line, 1);
        ASSERT_TRUE(v) << c.args << ": " << v.error();
        EXPECT_EQ(v->ToJson(), c.trace) << c.args;
    }
    // Besides wrong words, these cover a number too big for 32 bits, a vector that is too short,
    // too long or not finite, and leftover words: unquoted `text two words` has one too many, as
    // has `int 1 2`.
    for (const char* bad : {"int", "int 1.5", "int 99999999999", "float x", "bool yes", "bool", "text two words",
                            "vec 1 2", "vec 1 2 3 4", "vec 1 nan 3", "colour red", "object Nowhere", "int 1 2"}) {
        auto line = CommandLine::Parse(std::string("post X ") + bad);
        const auto v = ParsePayload(*line, 1);
        EXPECT_FALSE(v) << bad;
        EXPECT_FALSE(v.error().empty()) << bad;
    }
}

TEST_F(CommandsTest, PostDeliversAndTracesTheScriptAsSender) {
    // Delivery depends on this registration: the same kind of post to a name without listeners
    // still succeeds, but reports 0 delivered.
    world.bus().Register(gauge, "Ping");
    std::vector<json> events;
    Trace::SetListener([&](const json& e) { events.push_back(e); });
    const json answer = Run("post Ping int 7");
    // The extra parentheses stop the macro from splitting the braced list at its commas.
    EXPECT_EQ(answer, (json{{"ok", true}, {"delivered", 1}}));
    EXPECT_EQ(gauge->heard, std::vector<std::string>{"Ping:{\"int\":7}"});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["ev"], "post");
    EXPECT_EQ(events[0]["name"], "Ping");
    // The sender reads `script` even though this line was run from the control source.
    EXPECT_EQ(events[0]["sender"], "script");
    EXPECT_EQ(events[0]["data"], (json{{"int", 7}}));
    EXPECT_EQ(events[0]["delivered"], 1);
    EXPECT_EQ(Run("post NobodyListens")["delivered"], 0);
}

TEST_F(CommandsTest, QueryDescribesActiveAndInactiveObjects) {
    gauge->target = sky;
    const json answer = Run("query Sky/Balloon");
    // Must stop the test on failure: an error answer has no `object`, and indexing a const json
    // with a missing key is undefined behaviour.
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    const json& o = answer["object"];
    EXPECT_EQ(o["name"], "Balloon");
    EXPECT_EQ(o["path"], "Sky/Balloon");
    EXPECT_EQ(o["active"], true);
    EXPECT_EQ(o["position"], json({1.0, 2.0, 0.0}));
    ASSERT_EQ(o["components"].size(), 1u);
    EXPECT_EQ(o["components"][0]["type"], "Gauge");
    EXPECT_EQ(o["components"][0]["fields"]["speed"], 1.5);
    // A reference is written as the path of the object it points to.
    EXPECT_EQ(o["components"][0]["fields"]["target"], "Sky");
    EXPECT_EQ(Run("query Sky")["object"]["children"], json({"Sky/Balloon", "Sky/Hidden"}));

    const json off = Run("query Sky/Hidden");
    ASSERT_EQ(off["ok"], true);
    EXPECT_EQ(off["object"]["active"], false);
    // A bare name is enough even for an inactive child, and the answer gives the full path back.
    EXPECT_EQ(Run("query Hidden")["object"]["path"], "Sky/Hidden");
    EXPECT_EQ(Run("query Sky/Nowhere")["error"], "no object Sky/Nowhere");
}

TEST_F(CommandsTest, QueryFindsNamesWithSpaces) {
    world.CreateObject("Main Camera");
    // Unquoted words are taken together as one name, so both spellings find the same object.
    EXPECT_EQ(Run("query Main Camera")["object"]["name"], "Main Camera");
    EXPECT_EQ(Run("query \"Main Camera\"")["object"]["name"], "Main Camera");
}

TEST_F(CommandsTest, ObjectsAndFindListActiveObjectsOnly) {
    EXPECT_EQ(Run("objects Ball")["objects"], json({"Sky/Balloon", "Balloon2"}));
    // Sky, Balloon and Balloon2; the inactive Hidden is left out.
    EXPECT_EQ(Run("objects")["objects"].size(), 3u);
    // A filter that matches nothing is a success with an empty list, unlike the unknown component
    // type below, which is an error.
    EXPECT_EQ(Run("objects Zebra")["objects"], json::array());
    EXPECT_EQ(Run("find Gauge")["objects"], json({"Sky/Balloon"}));
    EXPECT_EQ(Run("find Recorder")["ok"], false);  // never registered, nowhere in the world
}

TEST_F(CommandsTest, SetWritesOneFieldOrLeavesItAlone) {
    EXPECT_EQ(Run("set Sky/Balloon Gauge count 12"), (json{{"ok", true}, {"value", 12}}));
    EXPECT_EQ(gauge->count, 12);
    // The value is JSON, so the quotes are part of it and the space inside needs no other care.
    EXPECT_EQ(Run("set Sky/Balloon Gauge label \"two words\"")["value"], "two words");
    // A reference is set with a JSON string that names the object, and the answer shows its path.
    EXPECT_EQ(Run("set Sky/Balloon Gauge target \"Balloon2\"")["value"], "Balloon2");
    EXPECT_EQ(gauge->target.get(), world.Find("Balloon2"));
    EXPECT_EQ(Run("set Sky/Hidden Gauge count 3")["ok"], true);  // a switched-off object can be set up

    struct Bad {
        const char* line;
        const char* mentions;
    };
    const Bad bad[] = {
        {"set Sky/Balloon Gauge count \"many\"", ""},
        {"set Sky/Balloon Gauge nosuch 1", ""},
        {"set Sky/Balloon Gauge count [1,", "not JSON"},
        {"set Sky/Balloon Gauge count", "usage"},
        {"set Nowhere Gauge count 1", "no object Nowhere"},
        {"set Sky Gauge count 1", "no component Gauge on Sky"},
    };
    for (const Bad& b : bad) {
        const json answer = Run(b.line);
        EXPECT_EQ(answer["ok"], false) << b.line;
        // An empty `mentions` is found in any string, so those rows only require that an error
        // text exists.
        EXPECT_NE(answer["error"].get<std::string>().find(b.mentions), std::string::npos) << answer.dump();
    }
    // Still the 12 written above: no refused line touched the field, and the 3 went to Hidden's
    // own Gauge.
    EXPECT_EQ(gauge->count, 12);
}

TEST_F(CommandsTest, CallChecksTheArgumentAgainstTheOperation) {
    EXPECT_EQ(Run("call Sky/Balloon Gauge Add int 5")["ok"], true);
    EXPECT_EQ(gauge->count, 5);
    EXPECT_EQ(Run("call Sky/Balloon Gauge Scale int 2")["ok"], true);  // an int serves a float
    // 1.5 times 2, so the int 2 arrived as a float.
    EXPECT_FLOAT_EQ(gauge->speed, 3.0f);
    EXPECT_EQ(Run("call Sky/Balloon Gauge Hear vec 1 2 3")["ok"], true);
    EXPECT_EQ(gauge->heard, std::vector<std::string>{"Hear:{\"vec\":[1.0,2.0,3.0]}"});
    // Puts count back to 0 so the last check can tell whether a refused call ran anyway; `Add
    // float 1.5` cut down to an int would leave 1.
    EXPECT_EQ(Run("call Sky/Balloon Gauge Reset")["ok"], true);
    EXPECT_EQ(gauge->count, 0);

    struct Bad {
        const char* line;
        const char* error;
    };
    const Bad bad[] = {
        {"call Sky/Balloon Gauge Add", "Gauge.Add takes an int"},
        {"call Sky/Balloon Gauge Add float 1.5", "Gauge.Add takes an int"},
        {"call Sky/Balloon Gauge Reset int 1", "Gauge.Reset takes no argument"},
        {"call Sky/Balloon Gauge Fly", "Gauge has no operation Fly"},
        {"call Sky/Balloon Recorder Ping", "no component Recorder on Sky/Balloon"},
    };
    for (const Bad& b : bad) EXPECT_EQ(Run(b.line)["error"], b.error) << b.line;
    EXPECT_EQ(gauge->count, 0);
}

TEST_F(CommandsTest, StateShowsSceneTimeAndTheGameStateProvider) {
    RunFrames(world, 3);
    json answer = Run("state");
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(answer["scene"], "");
    // Three frames of 1/60 s make 0.05 s.
    EXPECT_NEAR(answer["time"].get<double>(), 3.0 / 60.0, 1e-6);
    EXPECT_EQ(answer["gameState"], json::object());
    Automation::SetStateProvider([] { return json{{"score", 40}}; });
    EXPECT_EQ(Run("state")["gameState"], (json{{"score", 40}}));
    Automation::SetStateProvider([] { return json(3); });  // not an object: shown as none
    EXPECT_EQ(Run("state")["gameState"], json::object());
}

// Draws frames as a render system would: a counter stands for the picture.
struct FakeRenderer : WorldSystem {
    int drawn = 0;
    void OnRender() override { ++drawn; }
};

TEST_F(CommandsTest, ScreenshotNeedsAHandlerAndWaitsForTheFrameInAScript) {
    EXPECT_EQ(Run("screenshot a.png")["ok"], false);
    // Created before the handler because the handler captures it by reference.
    auto& renderer = world.System<FakeRenderer>();
    std::vector<std::pair<std::string, int>> saved;
    Automation::SetScreenshotHandler([&](const std::string& file) {
        // Storing the number of frames drawn so far shows when the save happened, not just that it
        // did.
        saved.emplace_back(file, renderer.drawn);
        return Status::Ok();
    });
    EXPECT_EQ(Run("screenshot \"shot one.png\"")["ok"], true);  // between frames: at once
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], std::make_pair(std::string("shot one.png"), 0));

    // A script line runs as the frame starts; the picture is saved once that frame is drawn.
    struct Trigger : WorldSystem {
        bool fired = false;
        void OnFrameStart() override {
            // Limits the command to one frame, so stepping further would not queue more pictures.
            if (fired) return;
            fired = true;
            Commands::Run("screenshot b.png", {CommandContext::Source::Script, "s:2", true});
        }
    };
    world.System<Trigger>();
    RunFrames(world, 1);
    ASSERT_EQ(saved.size(), 2u);
    // The command ran at frame start, when the counter was still 0. A count of 1 proves that the
    // save waited until that frame was drawn.
    EXPECT_EQ(saved[1], std::make_pair(std::string("b.png"), 1));

    Automation::SetScreenshotHandler([](const std::string&) { return Status::Error("disk full"); });
    EXPECT_EQ(Run("screenshot c.png")["error"], "disk full");
}

TEST_F(CommandsTest, ControlSessionAnswersLinesAndSkipsCommentsAndBlanks) {
    std::istringstream in("state\n\n# note\nfly\nquery Sky\n");
    std::FILE* out = std::tmpfile();
    ControlSession session(in, out);
    // The result counts answered lines. `state`, `fly` and `query Sky` make 3: a failed command
    // still gets its answer, while the blank line and the comment get none.
    EXPECT_EQ(session.Run(nullptr), 3);
    // The same stream is used for writing and reading, and C requires a reposition between the
    // two.
    std::rewind(out);
    // fgets would split a line longer than this into several entries and upset the count below, so
    // each answer must fit.
    char buffer[4096];
    std::vector<std::string> lines;
    while (std::fgets(buffer, sizeof buffer, out)) lines.emplace_back(buffer);
    std::fclose(out);
    ASSERT_EQ(lines.size(), 3u);
    // rfind with position 0 can only match at the start, so this tests the prefix without fixing
    // the rest of the answer.
    EXPECT_EQ(lines[0].rfind("{\"ok\":true", 0), 0u);
    EXPECT_EQ(lines[1], "{\"ok\":false,\"error\":\"unknown command fly\"}\n");
    EXPECT_EQ(json::parse(lines[2])["object"]["name"], "Sky");
}

TEST_F(CommandsTest, ControlSessionStopsWhenAskedOrWhenAnswersCannotBeWritten) {
    std::istringstream in("state\nstate\nstate\n");
    std::FILE* out = std::tmpfile();
    int asked = 0;
    // The stop function is asked before each line: the first call sees 0 and lets one line
    // through, the second sees 1 and stops, leaving one answer.
    EXPECT_EQ(ControlSession(in, out).Run([&] { return asked++ == 1; }), 1);
    std::fclose(out);

    std::istringstream more("state\nstate\n");
    std::FILE* closed = std::fopen("/dev/full", "w");  // every write fails
    ASSERT_NE(closed, nullptr);
    // Buffered output fails only when flushed, so a count of 0 means the session notices the
    // failed write at its first answer and does not count it.
    EXPECT_EQ(ControlSession(more, closed).Run(nullptr), 0);
    std::fclose(closed);
}

// Copies of one template share its name: each still has a path of its own, and every command
// that takes a path reaches the copy it names.
TEST_F(CommandsTest, SameNamedSiblingsEachHaveTheirOwnPath) {
    GameObject* holder = world.CreateObject("Holder");
    std::vector<Gauge*> gauges;
    for (int i = 0; i < 3; ++i) {
        GameObject* copy = world.CreateObject("AnswerBalloon", &holder->transform());
        gauges.push_back(copy->AddComponent<Gauge>());
    }
    for (int i = 0; i < 2; ++i) world.CreateObject("Rain");  // same-named roots too
    // The third Rain, hence `Rain#2`. Being the only one with a component, it can be told from the
    // other two in the query below.
    GameObject* lastRain = world.CreateObject("Rain");
    lastRain->AddComponent<Gauge>();
    RunFrames(world, 1);

    // The first copy keeps the plain path, and numbering starts with #1 at the second.
    EXPECT_EQ(Run("objects Answer")["objects"],
              json({"Holder/AnswerBalloon", "Holder/AnswerBalloon#1", "Holder/AnswerBalloon#2"}));
    EXPECT_EQ(Run("objects Rain")["objects"], json({"Rain", "Rain#1", "Rain#2"}));
    EXPECT_EQ(Run("query Holder")["object"]["children"],
              json({"Holder/AnswerBalloon", "Holder/AnswerBalloon#1", "Holder/AnswerBalloon#2"}));

    const char* kPaths[] = {"Holder/AnswerBalloon", "Holder/AnswerBalloon#1", "Holder/AnswerBalloon#2"};
    struct Case {
        const char* path;
        int index;
    };
    // `#0` is accepted as another way to name the first copy, and a leading slash makes no
    // difference. Answers still use the plain form.
    for (const Case c : {Case{"Holder/AnswerBalloon", 0}, Case{"Holder/AnswerBalloon#0", 0},
                         Case{"Holder/AnswerBalloon#1", 1}, Case{"/Holder/AnswerBalloon#2", 2}}) {
        SCOPED_TRACE(c.path);
        const json answer = Run(std::string("query ") + c.path);
        ASSERT_EQ(answer["ok"], true) << answer.dump();
        EXPECT_EQ(answer["object"]["path"], kPaths[c.index]);
        // The value depends on the index, so a write to the wrong copy would show: index 2 gets
        // 12, then 13 after Add. Index 0 comes up twice, and setting it again clears the 11 left
        // by the first pass.
        EXPECT_EQ(Run(std::string("set ") + c.path + " Gauge count " + std::to_string(10 + c.index))["ok"], true);
        EXPECT_EQ(gauges[c.index]->count, 10 + c.index);
        EXPECT_EQ(Run(std::string("call ") + c.path + " Gauge Add int 1")["ok"], true);
        EXPECT_EQ(gauges[c.index]->count, 11 + c.index);
    }
    EXPECT_EQ(Run("query Rain#2")["object"]["components"].size(), 1u);
    // An index past the last copy and one that is not a number both fail instead of falling back
    // to the first copy.
    EXPECT_EQ(Run("query Holder/AnswerBalloon#3")["ok"], false);
    EXPECT_EQ(Run("query Holder/AnswerBalloon#x")["ok"], false);

    // A name that really ends in "#1" is found by that name before any index.
    GameObject* literal = world.CreateObject("AnswerBalloon#1", &holder->transform());
    RunFrames(world, 1);
    // By index this path would mean the second copy, so comparing the pointer shows that the
    // literal name won.
    EXPECT_EQ(FindObjectForCommand(world, "Holder/AnswerBalloon#1", false), literal);
}
