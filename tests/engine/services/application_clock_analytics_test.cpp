/*
 * Checks four small services by their visible effects: opening addresses and quitting, the choice
 * of the data folder, the game's clock, and the analytics log. Outside effects are caught instead
 * of carried out: a launcher lambda collects the command line, a quit handler counts calls, and
 * analytics lines go to a temporary folder. The data folder case changes the process's environment
 * and has to put it back. The clock case needs a World, because a set moment advances only as
 * frames run.
 */
#include "engine/core/world.h"
#include "engine/services/analytics_service.h"
#include "engine/services/application_service.h"
#include "engine/services/clock_service.h"
#include "support/recorder.h"
#include "support/temp_folder.h"
#include "support/trace_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

using namespace engine;
using testing_support::RunFrames;
using testing_support::TempFolder;
using testing_support::TraceCapture;

TEST(ApplicationService, UrlsAreTracedAndHandedOverAsOneArgumentOnlyWhenLaunchingIsOn) {
    TraceCapture trace;
    ApplicationService app;
    std::vector<std::vector<std::string>> launched;
    app.SetLauncher([&](const std::vector<std::string>& args) {
        launched.push_back(args);
        return true;
    });
    const std::string store = "market://details?id=org.skysums.game";
    app.OpenURL(store);  // launching is off (headless, tests): only the trace
    EXPECT_TRUE(launched.empty());
    app.SetUrlLaunching(true);
    app.OpenURL(store);
    app.OpenURL("https://example.org/a b;rm -rf ~");  // spaces and shell signs stay inside one argument
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", store}));
    EXPECT_EQ(launched[1][1], "https://example.org/a b;rm -rf ~");
    const auto urls = trace.Of("url");
    // Three requests are traced but two were launched: the trace is written whether or not
    // launching is on.
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_EQ(urls[0]["url"], store);
}

TEST(ApplicationService, OnlyAddressesWithASchemeAreLaunched) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org", true}, {"market://details?id=x", true}, {"mailto:a@b.c", true},
        {"--help", false},             {"-x:y", false},                 {"no-scheme", false},
        {":empty", false},             {"http://a\nb", false},          {"9p://x", false},
        {"", false},
        // A scheme is letters, digits, "+", "-" and "." after a first letter; nothing else.
        {"a1.b+c-d:x", true},          {"ht_tp://x", false},            {"a b://x", false},
        {"x;y:z", false},              {"/etc/passwd", false},
    };
    // The address is added to the failure text, because one loop checks all the cases.
    for (auto& [url, ok] : cases) EXPECT_EQ(IsLaunchableUrl(url), ok) << url;
    ApplicationService app;
    app.SetUrlLaunching(true);
    int calls = 0;
    // The comma expression counts the call and then returns true, so the count shows whether the
    // launcher was reached.
    app.SetLauncher([&](const std::vector<std::string>&) { return ++calls, true; });
    // Launching is on here, so the scheme check alone keeps this from the launcher. An address
    // with a leading dash could be read as an option by the program that receives it.
    app.OpenURL("--version");
    EXPECT_EQ(calls, 0);
}

TEST(ApplicationService, OfflineMeansNoNetworkAndQuitGoesThroughTheHandler) {
    ApplicationService app;
    app.SetOffline(true);
    EXPECT_EQ(app.internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(app.identifier(), "org.skysums.game");
    app.Quit();  // no handler yet: recorded only
    EXPECT_TRUE(app.quitRequested());
    int quits = 0;
    app.SetQuitHandler([&] { ++quits; });
    app.Quit();
    // One, not two: the Quit made before the handler was set is not replayed to it.
    EXPECT_EQ(quits, 1);
}

TEST(DefaultDataFolder, FollowsTheXdgRules) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied before any setenv, since a pointer from getenv may no longer be valid
    // once the environment changes.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/kid", 1);
    struct Case {
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/data", "/data/skysums"},
        {nullptr, "/home/kid/.local/share/skysums"},
        {"", "/home/kid/.local/share/skysums"},
        {"relative/path", "/home/kid/.local/share/skysums"},  // a relative value is ignored
    };
    for (const Case& c : cases) {
        // Unset and empty are separate cases: nullptr removes the variable, while "" leaves it
        // present with no text. Both must fall back to HOME.
        if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1);
        else unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(DefaultDataFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    // The environment is shared by the whole test process, so it is restored for the tests that
    // follow. The old pointer is only compared with null, to tell a variable that was absent from
    // one that was empty.
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
}

TEST(ClockService, ASetMomentRunsOnWithGameTime) {
    World world;
    ClockService clock;
    EXPECT_FALSE(clock.isFixed());
    clock.SetNow(LocalDateTime{2024, 12, 31, 23, 59, 59});
    EXPECT_EQ(clock.Now().ToIsoString(), "2024-12-31T23:59:59");
    // 59 frames are just short of a second, so the displayed second must not move yet.
    RunFrames(world, 59);
    EXPECT_EQ(clock.Now().ToIsoString(), "2024-12-31T23:59:59");
    RunFrames(world, 1);  // one second of game time
    // One more second carries through every field: 23:59:59 on 31 December becomes midnight on 1
    // January of the next year.
    EXPECT_EQ(clock.Now().ToIsoString(), "2025-01-01T00:00:00");
    clock.UseRealClock();
    EXPECT_GE(clock.Now().year, 2024);
}

TEST(Analytics, EventsAreTracedAndAppendedAsJsonLines) {
    TempFolder folder;
    TraceCapture trace;
    // The "data" folder is not made here, so the service has to create it before its first line
    // can be written.
    FileAnalytics analytics(folder.File("data/analytics.jsonl"));
    analytics.CustomEvent("ButtonRateUs", {{"State", "Rated"}});
    analytics.CustomEvent("Plain", 5);  // a bare value is kept under "value"
    std::istringstream lines(folder.Read("data/analytics.jsonl"));
    std::vector<nlohmann::json> written;
    // Each line is parsed by itself, and parse throws on bad JSON, so an event spread over two
    // lines would fail the test.
    for (std::string line; std::getline(lines, line);) written.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0]["event"], "ButtonRateUs");
    EXPECT_EQ(written[0]["params"], (nlohmann::json{{"State", "Rated"}}));
    EXPECT_EQ(written[1]["params"], (nlohmann::json{{"value", 5}}));
    const auto traced = trace.Of("analytics");
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[0]["event"], "ButtonRateUs");
    EXPECT_EQ(traced[0]["params"]["State"], "Rated");
    EXPECT_EQ(analytics.events().size(), 2u);
}
