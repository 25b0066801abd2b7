/*
 * Checks how a command line is split into a name and arguments, and how strictly number texts are
 * read. Parse gives either a CommandLine or an error text, so the tests check the result before
 * using it. Arguments come back unquoted and unescaped, while Rest and text return the raw line
 * without its comment.
 */
#include "engine/messages/command_line.h"
#include "engine/base/number_text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Flattens the name and the arguments into one list for comparison. An empty line returns early,
// so no name is asked of it.
std::vector<std::string> Words(const CommandLine& cl) {
    std::vector<std::string> out;
    if (cl.empty()) return out;
    out.push_back(cl.name());
    for (size_t i = 0; i < cl.argumentCount(); ++i) out.push_back(cl.argument(i));
    return out;
}

}  // namespace

TEST(CommandLineTest, SplitsWordsQuotesAndComments) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // A # starts a comment only at the start of a word and outside quotes, so key a#b keeps its
    // argument whole. A quoted part joins the text that touches it, which makes "a"b the single
    // word ab, and "" still counts as an argument.
    const Case cases[] = {
        {"post  Ping", {"post", "Ping"}},
        {"\tpost Ping\r", {"post", "Ping"}},
        {"tap-object \"Main Camera/Sun\"", {"tap-object", "Main Camera/Sun"}},
        {"post Say text \"he said \\\"hi\\\" \\\\ ok\"", {"post", "Say", "text", "he said \"hi\" \\ ok"}},
        {"post Say text \"\"", {"post", "Say", "text", ""}},
        {"post Say text \"a # not a comment\"", {"post", "Say", "text", "a # not a comment"}},
        {"post Ping # a comment", {"post", "Ping"}},
        {"set A B c \"#fff\"", {"set", "A", "B", "c", "#fff"}},
        {"key a#b", {"key", "a#b"}},
        {"post \"a\"b", {"post", "ab"}},
        {"   ", {}},
        {"# only a comment", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        auto cl = CommandLine::Parse(c.line);
        ASSERT_TRUE(cl) << c.line;
        EXPECT_EQ(Words(*cl), c.words) << c.line;
    }
}

TEST(CommandLineTest, UnclosedQuoteIsAnError) {
    const auto open = CommandLine::Parse("post Say text \"open");
    EXPECT_FALSE(open);
    EXPECT_NE(open.error().find("not closed"), std::string::npos);
    // The backslash makes the last quote part of the text, so nothing closes the string.
    EXPECT_FALSE(CommandLine::Parse("post Say text \"ends with escape\\\""));
}

TEST(CommandLineTest, RestKeepsRawTextWithoutTheComment) {
    auto cl = CommandLine::Parse("  set Ball BaloonScript offset [1, 2.5,  3]   # move it");
    ASSERT_TRUE(cl);
    // Counting starts at 0 after the command name, so 3 is the fourth argument and everything
    // behind it. The double space survives because the raw text is returned, not rejoined words.
    EXPECT_EQ(cl->Rest(3), "[1, 2.5,  3]");
    EXPECT_EQ(cl->Rest(0), "Ball BaloonScript offset [1, 2.5,  3]");
    EXPECT_EQ(cl->Rest(9), "");
    EXPECT_EQ(cl->text(), "set Ball BaloonScript offset [1, 2.5,  3]");
    auto json = CommandLine::Parse("set A B name \"x # y\"");
    EXPECT_EQ(json->Rest(3), "\"x # y\"");
}

TEST(NumberTextTest, WholeTextMustBeTheNumber) {
    EXPECT_EQ(ParseInt32("42"), 42);
    EXPECT_EQ(ParseInt32("+7"), 7);
    EXPECT_EQ(ParseInt32("-2147483648"), INT32_MIN);
    // 2147483648 is one more than the largest int32_t, and is refused, not wrapped or clamped.
    for (const char* bad : {"", "2147483648", "1.0", "4 ", " 4", "+-1", "++1", "0x10", "12a"}) EXPECT_FALSE(ParseInt32(bad)) << bad;
    EXPECT_EQ(ParseDouble("1.5e2"), 150.0);
    EXPECT_EQ(ParseDouble("-.5"), -0.5);
    for (const char* bad : {"", "nan", "inf", "-inf", "1e999", "0x1p3", "1,5", "1.5s", "."}) EXPECT_FALSE(ParseDouble(bad)) << bad;
    // 1e39 fits a double but exceeds the largest float, about 3.4e38.
    EXPECT_FALSE(ParseFloat("1e39"));
    EXPECT_EQ(ParseUInt64("18446744073709551615"), UINT64_MAX);
    EXPECT_FALSE(ParseUInt64("-1"));
}
