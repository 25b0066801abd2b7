// The append-only JSON-lines file: lines reach the disk and read back in order, damaged lines
// are skipped with one warning, a last line cut short does not swallow the next one, a file
// with nothing readable is moved aside, and a file that cannot be written costs one error line.
#include "engine/services/json_lines_file.h"
#include "support/temp_folder.h"
#include "support/trace_capture.h"

#include <gtest/gtest.h>

#include <filesystem>

using engine::JsonLinesFile;
using nlohmann::json;
using testing_support::TempFolder;
using testing_support::TraceCapture;

namespace {

// Each test gets a fresh folder and its own log capture. Path only names the file; whether it
// exists, and with what content, is up to the test.
class JsonLinesFileTest : public ::testing::Test {
protected:
    std::string Path() const { return folder.File("history.jsonl"); }
    // Reduces each line to its "n" value, so order and content can be compared at once. A line
    // without "n" shows up as -1 instead of being dropped.
    std::vector<int> Numbers(const JsonLinesFile& file) const {
        std::vector<int> out;
        for (const json& line : file.lines()) out.push_back(line.value("n", -1));
        return out;
    }
    TempFolder folder;
    TraceCapture trace;
};

TEST_F(JsonLinesFileTest, AppendedLinesReadBackInOrderAndRewriteReplacesThem) {
    {
        // None of these folders exist yet; the first Append has to make them. The block ends the
        // first object before the file is opened again, so the lines checked afterwards come from
        // the disk.
        JsonLinesFile file(folder.File("made/on/first/write/history.jsonl"));
        EXPECT_TRUE(file.Append({{"n", 1}}));
        // The text holds quotes and a line break. They must be escaped when written, or one record
        // would be spread over two lines and read back as damage.
        EXPECT_TRUE(file.Append({{"n", 2}, {"text", "ü \"quoted\"\nnew line"}}));
    }
    JsonLinesFile again(folder.File("made/on/first/write/history.jsonl"));
    EXPECT_EQ(Numbers(again), (std::vector<int>{1, 2}));
    EXPECT_EQ(again.lines()[1]["text"], "ü \"quoted\"\nnew line");
    ASSERT_TRUE(again.Rewrite({{{"n", 7}}}));
    again.Append({{"n", 8}});
    // The line appended after Rewrite follows the new content: 7 and 8 remain, and 1 and 2 are
    // gone.
    EXPECT_EQ(Numbers(JsonLinesFile(again.path())), (std::vector<int>{7, 8}));
    EXPECT_FALSE(std::filesystem::exists(again.path() + ".tmp"));
    EXPECT_TRUE(trace.Logs("warning").empty());
    EXPECT_TRUE(trace.Logs("error").empty());
}

TEST_F(JsonLinesFileTest, DamagedLinesAreSkippedWithOneWarningAndTheFileStays) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<int> kept;
        int skipped;
    };
    // Each case gives the file's text, the numbers that must survive and how many lines count as
    // skipped. Blank lines are not counted, and a carriage return at the end of a line does no
    // harm.
    const Case cases[] = {
        {"a spoilt line", "{\"n\":1}\n{\"n\":2,\n{\"n\":3}\n", {1, 3}, 1},
        {"lines that are not objects", "[1]\n{\"n\":1}\n42\n\"text\"\n", {1}, 3},
        {"blank lines and CRLF", "\n{\"n\":1}\r\n   \n{\"n\":2}\n", {1, 2}, 0},
        {"a last line cut short", "{\"n\":1}\n{\"n\":2}\n{\"n\":", {1, 2}, 1},
        {"an empty file", "", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("history.jsonl", c.text);
        trace.Clear();
        JsonLinesFile file(Path());
        EXPECT_EQ(Numbers(file), c.kept);
        EXPECT_EQ(file.skippedLines(), c.skipped);
        // The warning is given per file, not per line: the case with three unusable lines still
        // logs one.
        EXPECT_EQ(trace.Logs("warning").size(), c.skipped ? 1u : 0u);
        if (c.skipped) {
            EXPECT_TRUE(trace.Logged("warning", Path()));
        }
        EXPECT_TRUE(file.setAsidePath().empty());
        // An empty text is let through either way; the other files must still be in their place.
        EXPECT_TRUE(std::filesystem::exists(Path()) || std::string(c.text).empty());
    }
}

TEST_F(JsonLinesFileTest, ALineAfterOneCutShortStartsOnALineOfItsOwn) {
    folder.Write("history.jsonl", "{\"n\":1}\n{\"n\":2");  // a crash in the middle of a write
    {
        JsonLinesFile file(Path());
        file.Append({{"n", 3}});
        file.Append({{"n", 4}});
    }
    // The fragment with 2 is lost, but 3 survives. Written straight after the fragment, it would
    // give {"n":2{"n":3}, and both would be unreadable.
    EXPECT_EQ(Numbers(JsonLinesFile(Path())), (std::vector<int>{1, 3, 4}));
}

TEST_F(JsonLinesFileTest, AFileWithNothingReadableIsMovedAsideAndStartsEmpty) {
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"binary", std::string("\x7f" "ELF\x02\x01\x00\x00\xff\xfe", 10)},
        {"no line an object", "PlayMusic=1\n[1,2]\n"},
    };
    for (auto& [what, text] : bad) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        folder.Write("history.jsonl", text);
        trace.Clear();
        JsonLinesFile file(Path());
        EXPECT_TRUE(file.lines().empty());
        ASSERT_FALSE(file.setAsidePath().empty());
        // rfind with position 0 can match only at the start, so this is a prefix test; the rest of
        // the name is left open.
        EXPECT_EQ(file.setAsidePath().rfind(Path() + ".corrupt-", 0), 0u);
        EXPECT_TRUE(trace.Logged("error", file.setAsidePath()));
        // The moved file must hold the same bytes as before, so nothing is lost by starting
        // afresh.
        EXPECT_EQ(folder.Read(std::filesystem::path(file.setAsidePath()).filename().string()), text);
        EXPECT_TRUE(file.Append({{"n", 1}}));
        EXPECT_EQ(Numbers(JsonLinesFile(Path())), (std::vector<int>{1}));
    }
    // A folder where the file should be cannot be read either.
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directories(Path());
    JsonLinesFile file(Path());
    EXPECT_TRUE(std::filesystem::is_directory(file.setAsidePath()));
    // The folder has been moved away, which frees the name for an ordinary file.
    EXPECT_TRUE(file.Append({{"n", 1}}));
}

TEST_F(JsonLinesFileTest, AFileThatCannotBeWrittenCostsOneErrorLineAndKeepsTheLinesInMemory) {
    folder.Write("blocker", "a file where the folder should be");
    JsonLinesFile file(folder.File("blocker/history.jsonl"));
    EXPECT_FALSE(file.Append({{"n", 1}}));
    EXPECT_FALSE(file.Append({{"n", 2}}));
    // Rewrite fails on disk as well but still replaces the lines in memory, so 3 and 4 remain and
    // not 1 and 2.
    EXPECT_FALSE(file.Rewrite({{{"n", 3}}, {{"n", 4}}}));
    EXPECT_EQ(Numbers(file), (std::vector<int>{3, 4}));
    // Three failed writes share one error line, so a disk that stays unwritable does not fill the
    // log.
    EXPECT_EQ(trace.Logs("error").size(), 1u);
    EXPECT_EQ(folder.Read("blocker"), "a file where the folder should be");
}

}  // namespace
