/*
 * Turns lists of arguments into a ParsedCommandLine and checks which action comes out, then either
 * the options or the error text. The action decides which part is meaningful, so tests that read
 * options check for Run first. ReportCommandLine is the last step: it turns the parsed result into
 * an exit code, or into nothing when the program should carry on.
 */
#include "engine/base/options.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The vector parameter lets each test write its arguments as a braced list.
ParsedCommandLine Parse(std::vector<std::string> args) { return ParseCommandLine(args); }

}  // namespace

TEST(OptionsTest, EveryOptionOfTheContractIsRead) {
    // Both spellings are mixed on purpose: a value may be the next argument, as in --seed 42, or
    // follow an equals sign, as in --screenshot=3:two.png. The lone "-" after --trace must be
    // taken as its value although it starts with a dash.
    auto p = Parse({"--headless", "--realtime", "--data-dir", "/tmp/d", "--assets", "a", "--seed", "42",
                    "--until", "12.5", "--scene", "MenuMain1", "--script", "s.txt", "--control", "--trace", "-",
                    "--autoplay=0.25", "--screenshot", "1.5:one.png", "--screenshot=3:two.png", "--lang", "mk",
                    "--offline", "--now", "2024-02-29T23:59:58", "--window", "720x1280", "--fullscreen",
                    "--ads", "demo", "--renderer", "software"});
    ASSERT_EQ(p.action, ParsedCommandLine::Action::Run) << p.error;
    const Options& o = p.options;
    EXPECT_TRUE(o.headless && o.realtime && o.control && o.offline && o.fullscreen && o.autoplay);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assets, "a");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.until, 12.5);
    EXPECT_EQ(o.scene, "MenuMain1");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.trace, "-");
    EXPECT_FLOAT_EQ(o.autoplayRight, 0.25f);
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].time, 1.5);
    EXPECT_EQ(o.screenshots[0].file, "one.png");
    EXPECT_EQ(o.screenshots[1].file, "two.png");
    EXPECT_EQ(o.lang, "mk");
    ASSERT_TRUE(o.now);
    EXPECT_EQ(*o.now, (LocalDateTime{2024, 2, 29, 23, 59, 58}));
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_EQ(o.ads, "demo");
    EXPECT_EQ(o.renderer, "software");
}

TEST(OptionsTest, DefaultsWithNoArguments) {
    auto p = Parse({});
    ASSERT_EQ(p.action, ParsedCommandLine::Action::Run);
    EXPECT_FALSE(p.options.headless);
    EXPECT_FALSE(p.options.seed);
    EXPECT_FALSE(p.options.until);
    EXPECT_FALSE(p.options.autoplay);
    EXPECT_FLOAT_EQ(p.options.autoplayRight, 0.8f);
    EXPECT_EQ(p.options.ads, "offline");
    EXPECT_EQ(p.options.windowWidth, 540);
    EXPECT_EQ(p.options.windowHeight, 960);
    EXPECT_EQ(p.options.renderer, "auto");
}

TEST(OptionsTest, AutoplayWithoutValueKeepsTheDefaultProbability) {
    // The value of --autoplay is optional and is read only after an equals sign. The next argument
    // is therefore left alone, and --until 120 is still parsed as an option of its own.
    auto p = Parse({"--autoplay", "--until", "120"});
    ASSERT_EQ(p.action, ParsedCommandLine::Action::Run) << p.error;
    EXPECT_TRUE(p.options.autoplay);
    EXPECT_FLOAT_EQ(p.options.autoplayRight, 0.8f);
    EXPECT_EQ(p.options.until, 120.0);
}

TEST(OptionsTest, HelpAndVersionWinOverTheRest) {
    // Help is found after another option and version before one, so their position does not
    // matter.
    EXPECT_EQ(Parse({"--headless", "--help"}).action, ParsedCommandLine::Action::Help);
    EXPECT_EQ(Parse({"-h"}).action, ParsedCommandLine::Action::Help);
    EXPECT_EQ(Parse({"--version", "--seed", "1"}).action, ParsedCommandLine::Action::Version);
    EXPECT_NE(UsageText("skysums").find("--screenshot T:FILE"), std::string::npos);
}

TEST(OptionsTest, BadArgumentsGiveOneLineNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Each case pairs arguments with text the error must hold. 18446744073709551616 is 2^64, one
    // more than an unsigned 64-bit seed can hold. In "--seed --headless" the second word is an
    // option, so it is not swallowed as the seed. A separate 0.5 after --autoplay is a stray word,
    // so the message quotes '0.5' instead of the option. Number parsing must use up the whole
    // text: 12abc and 540x960x3 are refused, not cut short.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"headless"}, "'headless'"},
        {{"--"}, "'--'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "--headless"}, "--seed needs a value"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--until", "-1"}, "--until"},
        {{"--until", "nan"}, "--until"},
        {{"--until", "inf"}, "--until"},
        {{"--until", "0x10"}, "--until"},
        {{"--autoplay=1.5"}, "--autoplay"},
        {{"--autoplay=-0.1"}, "--autoplay"},
        {{"--autoplay", "0.5"}, "'0.5'"},
        {{"--screenshot", "1.5"}, "--screenshot"},
        {{"--screenshot", "1.5:"}, "--screenshot"},
        {{"--screenshot", "-1:a.png"}, "--screenshot"},
        {{"--screenshot", "x:a.png"}, "--screenshot"},
        {{"--window", "540"}, "--window"},
        {{"--window", "0x960"}, "--window"},
        {{"--window", "540x960x3"}, "--window"},
        {{"--window", "100000x960"}, "--window"},
        {{"--now", "2023-02-29"}, "--now"},
        {{"--now", "2024-13-01"}, "--now"},
        {{"--now", "2024-01-01T24:00"}, "--now"},
        {{"--now", "yesterday"}, "--now"},
        {{"--ads", "live"}, "--ads"},
        {{"--renderer", "opengl"}, "--renderer"},
        {{"--scene", "../etc/passwd"}, "--scene"},
        {{"--scene", "a/b"}, "--scene"},
        {{"--lang", "en US"}, "--lang"},
        {{"--data-dir="}, "--data-dir"},
    };
    for (const Case& c : cases) {
        auto p = Parse(c.args);
        EXPECT_EQ(p.action, ParsedCommandLine::Action::Error) << c.args[0];
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << p.error;
        // The message is printed behind the program name as a single line, so it must not bring a
        // line break of its own.
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
    }
}

TEST(OptionsTest, LaterValuesReplaceEarlierOnesExceptScreenshots) {
    // Seed 2 replaces seed 1, even across the two spellings. Screenshots add up instead, and two
    // at the same time, 1, are both kept.
    auto p = Parse({"--seed", "1", "--seed=2", "--screenshot", "1:a.png", "--screenshot", "1:b.png"});
    ASSERT_EQ(p.action, ParsedCommandLine::Action::Run) << p.error;
    EXPECT_EQ(p.options.seed, 2u);
    EXPECT_EQ(p.options.screenshots.size(), 2u);
}

TEST(OptionsTest, ScreenshotFileMayHoldColons) {
    // Only the first colon separates time from file: 2 is the time and /tmp/a:b.png, with its own
    // colon, is the file.
    auto p = Parse({"--screenshot", "2:/tmp/a:b.png"});
    ASSERT_EQ(p.action, ParsedCommandLine::Action::Run) << p.error;
    EXPECT_EQ(p.options.screenshots[0].file, "/tmp/a:b.png");
}

TEST(OptionsTest, ReportGivesTheExitCodes) {
    ParsedCommandLine bad;
    bad.action = ParsedCommandLine::Action::Error;
    bad.error = "--seed needs a value";
    // Capturing must begin before the call that prints, and reading the captured text also ends
    // the capture.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReportCommandLine(bad, "skysums"), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "skysums: --seed needs a value\n");
    // A default-made result is not an error, so there is no exit code and the caller goes on to
    // run.
    EXPECT_EQ(ReportCommandLine(ParsedCommandLine{}, "skysums"), std::nullopt);
}
