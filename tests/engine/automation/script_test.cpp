/*
 * Parses timed scripts, lets a ScriptRunner play them while the world steps through frames, and
 * checks on which frame each command ran. Two extra commands help: one records every run in a
 * shared list, the other exists to be refused. Parsing checks every line before anything runs and
 * reports faults by file and line, while a command that fails during play does not stop the rest.
 */
#include "engine/automation/builtin_commands.h"
#include "engine/automation/commands.h"
#include "engine/automation/script.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "support/recorder.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace engine;
using testing_support::RunFrames;

namespace {

struct Mark {
    int64_t frame;
    std::string label;
    std::string origin;
};

// One list shared by all tests, so that the `mark` handler can reach it without capturing
// anything; SetUp must empty it.
std::vector<Mark>& Marks() {
    static std::vector<Mark> marks;
    return marks;
}

}  // namespace

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        Marks().clear();
        RegisterBuiltinCommands();
        // Registers a handler, an argument check, a scope and a usage text. The check demands
        // exactly one argument, so a bare `mark` is already refused when the script is parsed.
        Commands::Add("mark", {[](const CommandLine& line, const CommandContext& context) {
                                   Marks().push_back({Time::frameCount(), line.argument(0), context.origin});
                                   return Answer::Ok();
                               },
                               [](const CommandLine& line) { return ExpectArguments(line, 1, 1, "LABEL"); },
                               CommandScope::Anywhere, "LABEL"});
        // ControlOnly is the point here: the command does exist, so a script naming it gets the
        // scope error instead of the unknown command one.
        Commands::Add("peek", {[](const CommandLine&, const CommandContext&) { return Answer::Ok(); }, nullptr,
                               CommandScope::ControlOnly, ""});
    }
    void TearDown() override {
        Commands::Remove("mark");
        Commands::Remove("peek");
    }
    Script Parse(const std::string& text) {
        auto script = ParseScript(text, "s.txt");
        EXPECT_TRUE(script) << script.error();
        // Falls back to an empty script because EXPECT_TRUE does not stop the test, and reading
        // the value of a failed result must be avoided.
        return script ? *script : Script{};
    }
    // Gives one entry per run, so comparing with a one-element list also proves that the line did
    // not run twice.
    std::vector<int64_t> FramesOf(const std::string& label) {
        std::vector<int64_t> out;
        for (const Mark& m : Marks())
            if (m.label == label) out.push_back(m.frame);
        return out;
    }
    World world;
};

TEST_F(ScriptTest, BadLinesNameFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"at 1 mark a\nmark b\n", "s.txt:2: expected `at SECONDS command...`"},
        {"# fine\n\nat x mark a\n", "s.txt:3: expected a time of 0 seconds or more, got x"},
        {"at -1 mark a\n", "s.txt:1: expected a time of 0 seconds or more, got -1"},
        {"at 1\n", "s.txt:1: expected a time and a command after `at`"},
        {"at 1 fly\n", "s.txt:1: unknown command fly"},
        {"at 1 peek\n", "s.txt:1: peek is a control command; a script cannot use it"},
        {"at 1 advance 2\n", "s.txt:1: unknown command advance"},
        {"at 1 mark\n", "s.txt:1: usage: mark LABEL"},
        {"at 1 post Ping int many\n", "s.txt:1: int needs a whole number from -2147483648 to 2147483647, got many"},
        {"at 1 post Say text \"open\n", "s.txt:1: a quoted text is not closed"},
    };
    for (const Case& c : cases) {
        const auto script = ParseScript(c.text, "s.txt");
        EXPECT_FALSE(script) << c.text;
        EXPECT_EQ(script.error(), c.error);
    }
}

TEST_F(ScriptTest, UnreadableFileIsNamed) {
    const auto script = ReadScript("/nonexistent/dir/s.txt");
    EXPECT_FALSE(script);
    EXPECT_EQ(script.error(), "/nonexistent/dir/s.txt: cannot read the script file");
}

TEST_F(ScriptTest, ReadsAFileWithCommentsAndWindowsLineEnds) {
    const testing_support::TempFolder folder;
    const std::string path = folder.File("script_test.txt");
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read back. The third line holds only a carriage return and must still pass as blank.
    std::ofstream(path) << "# warm-up\r\nat 0.5 mark a # half a second\r\n\r\nat 1 mark b\r\n";
    auto script = ReadScript(path);
    ASSERT_TRUE(script) << script.error();
    ASSERT_EQ(script->lines.size(), 2u);
    EXPECT_EQ(script->lines[0].lineNumber, 2);
    EXPECT_EQ(script->lines[1].lineNumber, 4);
    EXPECT_EQ(script->lines[1].command.name(), "mark");
}

TEST_F(ScriptTest, LinesRunOnTheFirstFrameAtOrAfterTheirTime) {
    // Frames are 1/60 s: 0.5 s is exactly frame 30, 0.51 s falls in frame 31, 0 is the first frame.
    world.System<ScriptRunner>().Add(Parse("at 0 mark zero\nat 0.5 mark half\nat 0.51 mark later\nat 2 mark end\n"));
    // Sixty frames reach 1 s, so the line set for 2 s is the one left pending.
    RunFrames(world, 60);
    EXPECT_EQ(FramesOf("zero"), std::vector<int64_t>{1});
    EXPECT_EQ(FramesOf("half"), std::vector<int64_t>{30});
    EXPECT_EQ(FramesOf("later"), std::vector<int64_t>{31});
    EXPECT_TRUE(FramesOf("end").empty());
    EXPECT_EQ(world.System<ScriptRunner>().pendingCount(), 1u);
}

TEST_F(ScriptTest, SeveralDueInOneFrameRunInFileOrder) {
    // 0.505 s and 0.51 s both fall after frame 30 (0.5 s) and by frame 31 (0.5167 s).
    world.System<ScriptRunner>().Add(Parse("at 0.51 mark first\nat 0.505 mark second\nat 0.51 mark third\n"));
    RunFrames(world, 40);
    ASSERT_EQ(Marks().size(), 3u);
    EXPECT_EQ(Marks()[0].label, "first");
    EXPECT_EQ(Marks()[1].label, "second");
    EXPECT_EQ(Marks()[2].label, "third");
    for (const Mark& m : Marks()) EXPECT_EQ(m.frame, 31);
    // The origin carries the line in the file. This one was due earlier than its neighbours but
    // still ran second, because file order decides within a frame.
    EXPECT_EQ(Marks()[1].origin, "s.txt:2");
}

TEST_F(ScriptTest, LinesOutOfTimeOrderStillRunAtTheirOwnTimes) {
    world.System<ScriptRunner>().Add(Parse("at 1 mark late\nat 0.25 mark early\n"));
    // 0.25 s is frame 15 and 1 s is frame 60; the extra frame would reveal a line that runs again.
    RunFrames(world, 61);
    EXPECT_EQ(FramesOf("early"), std::vector<int64_t>{15});
    EXPECT_EQ(FramesOf("late"), std::vector<int64_t>{60});
}

TEST_F(ScriptTest, TimeScaleSlowsTheScriptWithTheGame) {
    world.System<ScriptRunner>().Add(Parse("at 0.5 mark half\n"));
    // At half speed each frame adds 1/120 s of game time, so 0.5 s takes 60 frames instead of 30.
    // After 59 the clock is just short of it.
    Time::SetTimeScale(0.5f);
    RunFrames(world, 59);
    EXPECT_TRUE(FramesOf("half").empty());
    RunFrames(world, 1);
    EXPECT_EQ(FramesOf("half"), std::vector<int64_t>{60});
}

TEST_F(ScriptTest, AFailingCommandIsLoggedAndTheRestGoOn) {
    // Parses without error, unlike `int many`, because the missing object is only noticed when the
    // line runs. Both lines are due on frame 1, so the second shows that the failure did not end
    // that frame's work.
    world.System<ScriptRunner>().Add(Parse("at 0 post Ping object Nowhere\nat 0 mark after\n"));
    RunFrames(world, 1);
    EXPECT_EQ(FramesOf("after"), std::vector<int64_t>{1});
}
