// End-to-end runs of the built game on a small fixture scene, headless, through its command line,
// its control protocol, its scripts and its trace.
#include "child_process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

using nlohmann::json;

namespace {

// Each folder below this one is a set of assets that Game() picks by name: assets, bad_assets or
// bootless_assets.
const std::string kFixtures = std::string(SKYSUMS_SOURCE_DIR) + "/tests/e2e/fixtures";

class BinaryTest : public ::testing::Test {
protected:
    // A folder of this test's own: test programs run side by side.
    testing_support::TempFolder folder;
    // Initialised from folder, so it has to stay declared after it.
    std::filesystem::path dir{folder.path()};

    // The game on the fixture assets, headless, with its data kept in the test's folder.
    std::vector<std::string> Game(std::vector<std::string> extra, const std::string& assets = "assets") {
        std::vector<std::string> args = {SKYSUMS_BINARY, "--headless", "--assets", kFixtures + "/" + assets,
                                         "--data-dir", (dir / "data").string()};
        // The test's own options follow the common ones. No seed or end time is set here, so a
        // test that depends on either passes it itself.
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    // With no text this only builds a path and creates nothing, which suits files the game writes
    // itself, such as traces. With text, the temporary stream closes at the end of its statement,
    // so the file is complete before the game starts.
    std::string File(const std::string& name, const std::string& text = "") {
        const std::string path = (dir / name).string();
        if (!text.empty()) std::ofstream(path) << text;
        return path;
    }
    // Each line must be a JSON document of its own: parse throws on a broken one and the test
    // fails. A file that cannot be opened gives an empty list, not an error, and back() must not
    // be called on that.
    static std::vector<json> Trace(const std::string& path) {
        std::vector<json> events;
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) events.push_back(json::parse(line));
        return events;
    }
    // Keeps the events of one kind in trace order. The key "ev" must be present in each event,
    // because operator[] on a const json object does not add a missing key.
    static std::vector<json> Events(const std::vector<json>& trace, const std::string& ev) {
        std::vector<json> out;
        for (const json& e : trace)
            if (e["ev"] == ev) out.push_back(e);
        return out;
    }
};

}  // namespace

TEST_F(BinaryTest, ControlAnswersEveryCommandWithOneJsonLine) {
    const std::string trace = File("trace.jsonl");
    // The position in this list is the index of the answer in `a` below, so a command inserted in
    // the middle shifts the indices of all the checks after it.
    const std::vector<std::string> commands = {
        "state",
        "query Probe",
        "query Probe/Sleeper",
        "objects",
        "objects Pro",
        "find Probe",
        "post Ping int 3",
        "advance 0.5",
        "set Probe Probe value 2.5",
        "call Probe Probe Add int 5",
        "call Probe Probe Add float 1.5",
        "query Probe",
        "bogus",
        "quit",
    };
    std::string input;
    for (const auto& c : commands) input += c + "\n";
    input += "state\n";  // after quit: never answered
    const e2e::Finished run = e2e::Run(Game({"--control", "--seed", "7", "--trace", trace}), input);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const auto lines = e2e::Lines(run.out);
    // Equal counts show two things at once: each command got exactly one line, the unknown one
    // included, and the "state" sent after "quit" got none.
    ASSERT_EQ(lines.size(), commands.size()) << run.out;
    std::vector<json> a;
    for (const auto& line : lines) {
        a.push_back(json::parse(line));  // every line of standard output is an answer
        // The prefix is checked on the raw text because the parsed object no longer shows which
        // key was written first.
        EXPECT_EQ(line.rfind("{\"ok\":", 0), 0u) << line;
    }
    EXPECT_EQ(a[0]["scene"], "Boot");
    EXPECT_EQ(a[0]["time"], 0.0);
    EXPECT_TRUE(a[0]["gameState"].is_object());

    const json& probe = a[1]["object"];
    EXPECT_EQ(probe["path"], "Probe");
    EXPECT_EQ(probe["active"], true);
    EXPECT_EQ(probe["position"], json({1.0, 2.0, 0.0}));
    EXPECT_EQ(probe["children"], json({"Probe/Sleeper"}));
    EXPECT_EQ(probe["components"][0]["type"], "Probe");
    EXPECT_EQ(probe["components"][0]["fields"]["label"], "boot");
    EXPECT_EQ(probe["components"][0]["fields"]["target"], "Other");
    // The sleeping child is inactive, yet a query by its full path still finds it and shows its
    // fields.
    EXPECT_EQ(a[2]["object"]["active"], false);
    EXPECT_EQ(a[2]["object"]["components"][0]["fields"]["label"], "asleep");

    // The plain list holds Probe and Other but not the inactive child Probe/Sleeper; the argument
    // "Pro" then narrows it to Probe.
    EXPECT_EQ(a[3]["objects"], json({"Probe", "Other"}));
    EXPECT_EQ(a[4]["objects"], json({"Probe"}));
    EXPECT_EQ(a[5]["objects"], json({"Probe"}));
    EXPECT_EQ(a[6]["delivered"], 1);
    EXPECT_NEAR(a[7]["time"].get<double>(), 0.5, 1e-4);
    // Half a second is 30 frames, so the game steps 60 frames for each second of game time. The
    // other frame numbers in these tests follow from the same rate.
    EXPECT_EQ(a[7]["frame"], 30);
    EXPECT_EQ(a[8]["value"], 2.5);
    EXPECT_EQ(a[9]["ok"], true);
    // The same operation took an int just before; a float argument is refused. The count of 6
    // checked below shows that the refused call added nothing.
    EXPECT_EQ(a[10]["ok"], false);
    const json& fields = a[11]["object"]["components"][0]["fields"];
    EXPECT_EQ(fields["count"], 6);  // one Ping heard, five added
    EXPECT_EQ(fields["value"], 2.5);
    // The field holds the message data as a string of compact JSON, so it is compared as text and
    // not as an object.
    EXPECT_EQ(fields["lastData"], "{\"int\":3}");
    EXPECT_EQ(a[12]["ok"], false);
    EXPECT_NE(a[12]["error"].get<std::string>().find("bogus"), std::string::npos);
    // Compares the whole object: the answer to "quit" carries nothing besides "ok".
    EXPECT_EQ(a[13], (json{{"ok", true}}));

    const auto events = Trace(trace);
    const auto posts = Events(events, "post");
    // Only the "post" command leaves a post event; "set" and "call" ran in the same session
    // without adding one.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]["name"], "Ping");
    EXPECT_EQ(posts[0]["sender"], "script");
    EXPECT_EQ(posts[0]["data"], (json{{"int", 3}}));
    EXPECT_EQ(posts[0]["delivered"], 1);
    // The message went out before "advance", while the game still stood at frame 0.
    EXPECT_EQ(posts[0]["f"], 0);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["ev"], "quit");
    // The run ends at the frame that "advance 0.5" reached: the commands after it did not move the
    // game on.
    EXPECT_EQ(events.back()["f"], 30);
    for (const json& e : events) EXPECT_TRUE(e.contains("t") && e.contains("f") && e.contains("ev")) << e;
}

// Talks to the game while its input is still open, so an answer has to come out as soon as its
// command is done. An answer held back until the end of the run would make ReadLine time out.
TEST_F(BinaryTest, ControlAnswersArriveOneAtATime) {
    e2e::ChildProcess game(Game({"--control"}));
    ASSERT_TRUE(game.started());
    game.Write("advance 1\n");
    auto first = game.ReadLine(20000);
    ASSERT_TRUE(first);
    EXPECT_EQ(json::parse(*first)["frame"], 60);
    // Neither the comment nor the empty line may get an answer. If one did, the next line read
    // would be that answer and not the state with its time of 1.0.
    game.Write("# a comment is not a command\n\nstate\n");
    auto second = game.ReadLine(20000);
    ASSERT_TRUE(second);
    EXPECT_NEAR(json::parse(*second)["time"].get<double>(), 1.0, 1e-4);
    const e2e::Finished end = game.Wait(20000);  // the end of input ends the run normally
    EXPECT_EQ(end.exitCode, 0) << end.err;
    // Wait() returns only what ReadLine() has not taken, so empty output here means there were no
    // lines beyond the two answers.
    EXPECT_TRUE(end.out.empty()) << end.out;
}

TEST_F(BinaryTest, ControlStopsAdvancingAtUntil) {
    // Ten seconds are asked for, but the limit of 0.25 s ends the run at frame 15 (0.25 x 60). The
    // "advance" is still answered, marked as stopped, and the "state" after it is not.
    const e2e::Finished run = e2e::Run(Game({"--control", "--until", "0.25"}), "advance 10\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = e2e::Lines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    const json answer = json::parse(lines[0]);
    EXPECT_EQ(answer["frame"], 15);
    EXPECT_EQ(answer["stopped"], true);
}

TEST_F(BinaryTest, AbsurdAdvanceDurationsAreRefusedAndTheSessionGoesOn) {
    // The first three durations are refused: one enormous, one just above 86400 and one negative.
    // Each still gets its own answer, so with the valid "advance" and "quit" there are five lines.
    const e2e::Finished run =
        e2e::Run(Game({"--control"}), "advance 1.5e17\nadvance 86400.5\nadvance -1\nadvance 0.1\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = e2e::Lines(run.out);
    ASSERT_EQ(lines.size(), 5u) << run.out;
    for (int i = 0; i < 3; ++i) {
        const json refused = json::parse(lines[i]);
        EXPECT_EQ(refused["ok"], false) << lines[i];
        EXPECT_NE(refused["error"].get<std::string>().find("advance"), std::string::npos) << lines[i];
    }
    // A tenth of a second is 6 frames; any time run by a refused command would make this number
    // larger.
    EXPECT_EQ(json::parse(lines[3])["frame"], 6);  // nothing ran before
}

TEST_F(BinaryTest, ScriptCommandsRunAtTheirGameTimes) {
    // Covers a comment on a line of its own and one after a command, two commands at the same
    // time, and quotes that keep two words together as one text.
    const std::string script = File("play.txt",
                                    "# two at once, then one later\n"
                                    "at 0.5 post Ping int 1\n"
                                    "at 0.5 post Ping text \"two words\"\n"
                                    "at 1.25 post Ping bool true   # a comment\n"
                                    "at 1.5 post Nobody vec 1 2 3\n");
    const std::string trace = File("trace.jsonl");
    const e2e::Finished run = e2e::Run(Game({"--script", script, "--until", "2", "--trace", trace}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Without --control nothing is written to standard output, even though the script's commands
    // ran.
    EXPECT_TRUE(run.out.empty()) << run.out;

    const auto posts = Events(Trace(trace), "post");
    ASSERT_EQ(posts.size(), 4u);
    // The script's times multiplied by 60: 0.5 gives 30, 1.25 gives 75 and 1.5 gives 90. The two
    // commands at 0.5 share a frame and keep their order in the script.
    const int frames[] = {30, 30, 75, 90};
    const json data[] = {{{"int", 1}}, {{"text", "two words"}}, {{"bool", true}}, {{"vec", {1.0, 2.0, 3.0}}}};
    // The message "Nobody" reaches no listener, but it is traced all the same, with a count of 0.
    const int delivered[] = {1, 1, 1, 0};
    for (size_t i = 0; i < posts.size(); ++i) {
        EXPECT_EQ(posts[i]["f"], frames[i]) << posts[i];
        EXPECT_EQ(posts[i]["data"], data[i]) << posts[i];
        EXPECT_EQ(posts[i]["delivered"], delivered[i]) << posts[i];
        EXPECT_EQ(posts[i]["sender"], "script");
    }
}

TEST_F(BinaryTest, UntilEndsTheRunAfterThatMuchGameTime) {
    const std::string trace = File("trace.jsonl");
    const e2e::Finished run = e2e::Run(Game({"--until", "0.75", "--seed", "12345", "--trace", trace}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The seed is reported twice, on standard error and as a log event in the trace, and both are
    // checked.
    EXPECT_NE(run.err.find("seed 12345"), std::string::npos) << run.err;
    const auto events = Trace(trace);
    ASSERT_FALSE(events.empty());
    bool seedTraced = false;
    for (const json& e : Events(events, "log")) seedTraced = seedTraced || e["text"] == "seed 12345";
    EXPECT_TRUE(seedTraced);
    EXPECT_EQ(events.back()["ev"], "quit");
    // 0.75 s at 60 frames a second is frame 45.
    EXPECT_EQ(events.back()["f"], 45);
    EXPECT_NEAR(events.back()["t"].get<double>(), 0.75, 1e-4);
    const auto scenes = Events(events, "scene");
    ASSERT_EQ(scenes.size(), 2u);
    // Compared as a whole object, so a key added to scene events makes this fail. The boot scene
    // is active at time 0, before the first frame has run.
    EXPECT_EQ(scenes[1], (json{{"ev", "scene"}, {"phase", "activated"}, {"name", "Boot"}, {"t", 0.0}, {"f", 0}}));
}

TEST_F(BinaryTest, ScriptQuitEndsTheRunNormally) {
    // No --until is given, so only the script's "quit" ends this run; if it were ignored, Run()
    // would kill the game after its timeout and the exit code would be -1.
    const std::string script = File("quit.txt", "at 0.1 quit\n");
    const std::string trace = File("trace.jsonl");
    const e2e::Finished run = e2e::Run(Game({"--script", script, "--trace", trace}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto events = Trace(trace);
    EXPECT_EQ(events.back()["ev"], "quit");
    EXPECT_EQ(events.back()["f"], 6);
}

TEST_F(BinaryTest, BadArgumentsExitWithTwoAndOneLine) {
    // The mistake is on the third line. The empty second line has to be counted too, or the ":3:"
    // expected below would not match.
    const std::string badScript = File("bad.txt", "at 1 post Ping\n\nat soon post Ping\n");
    // "query" works over the control protocol but is not allowed in a script, and the message has
    // to say so.
    const std::string controlScript = File("control.txt", "at 1 query Probe\n");
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--seed", "x"}, "--seed"},
        {{"--until"}, "--until needs a value"},
        {{"--window", "wide"}, "--window"},
        {{"--assets", "/nonexistent/assets"}, "/nonexistent/assets"},
        {{"--script", "/nonexistent/s.txt"}, "/nonexistent/s.txt"},
        {{"--script", badScript}, badScript + ":3:"},
        {{"--script", controlScript}, controlScript + ":1: query is a control command"},
        {{"--scene", "Nowhere"}, "Nowhere"},
        {{"--trace", "/nonexistent/dir/t.jsonl"}, "/nonexistent/dir/t.jsonl"},
    };
    for (const Case& c : cases) {
        // Built by hand and not with Game(), because one case brings its own --assets and the
        // option should then appear only once.
        std::vector<std::string> args = {SKYSUMS_BINARY, "--headless", "--data-dir", (dir / "data").string()};
        if (c.args[0] != "--assets") args.insert(args.end(), {"--assets", kFixtures + "/assets"});
        args.insert(args.end(), c.args.begin(), c.args.end());
        const e2e::Finished run = e2e::Run(args);
        // Exit code 2 stands for bad arguments; scene data that cannot be loaded ends with 1, as
        // the next test checks.
        EXPECT_EQ(run.exitCode, 2) << c.args[0] << ": " << run.err;
        const auto lines = e2e::Lines(run.err);
        // Exactly one line also means that nothing else, such as the seed message of a normal run,
        // was printed beside the error.
        ASSERT_EQ(lines.size(), 1u) << run.err;
        EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << lines[0];
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

TEST_F(BinaryTest, BadBootSceneIsFatalAndNamesFileAndPointer) {
    const e2e::Finished bad = e2e::Run(Game({}, "bad_assets"));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("bad_assets/scenes/Boot.json"), std::string::npos) << bad.err;
    // A JSON pointer with indices from zero: the field "count" in the first component of the
    // second object.
    EXPECT_NE(bad.err.find("/objects/1/components/0/fields/count"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("expected"), std::string::npos) << bad.err;

    // With no Boot.json at all there is no place inside the file to point to, so only its path is
    // expected.
    const e2e::Finished missing = e2e::Run(Game({}, "bootless_assets"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("bootless_assets/scenes/Boot.json"), std::string::npos) << missing.err;
}

TEST_F(BinaryTest, HelpAndVersionPrintAndEndWithZero) {
    // Neither option needs assets or a data folder, so the program is called directly and not
    // through Game().
    const e2e::Finished help = e2e::Run({SKYSUMS_BINARY, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--headless", "--control", "--script FILE", "--screenshot T:FILE", "--now ISO-8601"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    const e2e::Finished version = e2e::Run({SKYSUMS_BINARY, "--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Only the start of the text is checked, so the version number can change without touching
    // this test.
    EXPECT_EQ(version.out.rfind("Sky Sums ", 0), 0u) << version.out;
}

TEST_F(BinaryTest, RealtimePacesHeadlessFramesToTheWallClock) {
    // A steady clock, so a change of the system time during the run cannot distort the
    // measurement. The time the process needs to start is included, which can only make the result
    // longer.
    const auto start = std::chrono::steady_clock::now();
    const e2e::Finished run = e2e::Run(Game({"--realtime", "--until", "0.5"}));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_GE(seconds, 0.45);  // only a lower bound: a loaded machine may take longer
}

// The game itself (its own assets), played twice with one seed and one clock: the traces and
// the pictures must match byte for byte.
TEST_F(BinaryTest, TheGameReplaysExactlyFromItsSeed) {
    // Plays one run and returns its trace and its picture as raw bytes. The file names differ
    // between the two runs, so a trace that recorded its own path or the picture's would break the
    // comparison.
    auto play = [&](const std::string& name) {
        const std::filesystem::path data = dir / "data";
        std::filesystem::remove_all(data);  // both runs start from no saved progress, at the same path
        const std::string trace = File(name + ".jsonl");
        // Seed and start time are both fixed, since either could change what happens. The picture
        // is taken at 20 s, well before the end at 30 s.
        const std::vector<std::string> args = {SKYSUMS_BINARY, "--headless", "--autoplay", "--seed", "99",
                                               "--now", "2024-05-01T10:00:00", "--until", "30",
                                               "--data-dir", data.string(), "--trace", trace,
                                               "--screenshot", "20:" + File(name + ".png")};
        const e2e::Finished run = e2e::Run(args, "", 300000);
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a lambda that
        // returns a pair cannot do.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::ifstream t(trace), p(dir / (name + ".png"), std::ios::binary);
        std::stringstream traceText, picture;
        traceText << t.rdbuf();
        picture << p.rdbuf();
        return std::make_pair(traceText.str(), picture.str());
    };
    const auto first = play("first");
    const auto second = play("second");
    // Two traces that were never written would be equal as well, so an empty one has to fail
    // first.
    ASSERT_FALSE(first.first.empty());
    EXPECT_EQ(first.first, second.first);
    // A PNG file starts with a signature of eight bytes, so there must be more than that. The
    // letters "PNG" are its bytes 1 to 3, after one byte that is not text.
    ASSERT_GT(first.second.size(), 8u);
    EXPECT_EQ(first.second.substr(1, 3), "PNG");
    EXPECT_EQ(first.second, second.second);
}
