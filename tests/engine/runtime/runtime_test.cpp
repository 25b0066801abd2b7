#include "engine/runtime/runtime.h"

#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/runtime/service_installer.h"
#include "engine/scenes/scene_manager.h"
#include "engine/services/services.h"
#include "engine/tween/tween_system.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <stdexcept>
#include <thread>

using namespace engine;

namespace {

const std::string kAssets = std::string(SKYSUMS_SOURCE_DIR) + "/tests/e2e/fixtures/assets";

std::vector<std::string>& Steps() {
    static std::vector<std::string> steps;
    return steps;
}

// Asks for the end of the run once the frame count reaches `at`.
struct QuitAt : WorldSystem {
    int64_t at = 0;
    void OnFrameEnd() override {
        if (Time::frameCount() == at) Runtime::RequestQuit();
    }
};

Options Headless() {
    Options o;
    o.headless = true;
    o.assets = kAssets;
    o.seed = 1;
    return o;
}

// A windowed run with no window made: the tests' frame hooks stand in for the platform.
Options Windowed() {
    Options o = Headless();
    o.headless = false;
    return o;
}

}  // namespace

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Steps().clear();
        Runtime::ClearInstallers();
        Trace::SetListener([](const nlohmann::json& e) {
            if (e["ev"] == "quit") Steps().push_back("quit@" + std::to_string(e["f"].get<int64_t>()));
        });
    }
    void TearDown() override {
        Trace::SetListener(nullptr);
        Runtime::ClearInstallers();
        Runtime::SetCloseHandler(nullptr);
    }
};

TEST_F(RuntimeTest, InstallersRunInOrderBeforeBootAndShutdownStepsAfterTheQuitEvent) {
    auto step = [](std::string name) {
        return [name](Runtime& rt) {
            // Boot is not loaded yet: installers prepare the world the first scene is built in.
            EXPECT_EQ(SceneManager::Of(rt.world()).activeSceneName(), "");
            Steps().push_back(name);
            rt.AtShutdown([name] { Steps().push_back("~" + name); });
        };
    };
    Runtime::AddInstaller("b", InstallOrder::kServices, step("b"));
    Runtime::AddInstaller("a", InstallOrder::kPlatform, step("a"));
    Runtime::AddInstaller("c", InstallOrder::kServices, step("c"));
    Runtime::AddInstaller("quit", InstallOrder::kGame, [](Runtime& rt) { rt.world().System<QuitAt>().at = 3; });

    Runtime rt(Headless());
    EXPECT_EQ(rt.Run(), 0);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"a", "b", "c", "quit@3", "~c", "~b", "~a"}));
}

TEST_F(RuntimeTest, BootIsTheFirstSceneAndFramesAreFixedWhenHeadless) {
    Options o = Headless();
    o.until = 0.5;
    Runtime rt(o);
    ASSERT_EQ(rt.Start(), 0);
    EXPECT_EQ(SceneManager::Of(rt.world()).activeSceneName(), "Boot");
    EXPECT_NE(rt.world().Find("Probe"), nullptr);
    EXPECT_DOUBLE_EQ(rt.frameSeconds(), 1.0 / 60.0);
    int frames = 0;
    while (!rt.stopping()) {
        rt.Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(rt.Finish(), 0);
    EXPECT_EQ(Steps(), std::vector<std::string>{"quit@30"});
}

TEST_F(RuntimeTest, AFailingInstallerIsFatalAndTheRunDoesNotStart) {
    Runtime::AddInstaller("window", InstallOrder::kPlatform,
                          [](Runtime& rt) { rt.AtShutdown([] { Steps().push_back("~window"); }); });
    Runtime::AddInstaller("broken", InstallOrder::kAudio, [](Runtime&) { throw std::runtime_error("no device"); });
    Runtime::AddInstaller("later", InstallOrder::kGame, [](Runtime&) { Steps().push_back("later"); });
    Runtime rt(Headless());
    testing::internal::CaptureStderr();
    EXPECT_EQ(rt.Run(), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("installing broken failed: no device"), std::string::npos);
    // No later installer and no quit event; what was set up is taken down.
    EXPECT_EQ(Steps(), std::vector<std::string>{"~window"});
}

TEST_F(RuntimeTest, AssetsAreFoundAmongTheCandidates) {
    Options o = Headless();
    o.assets.clear();
    o.until = 0;
    RuntimeSettings settings;
    settings.assetFolders = {"/nonexistent/assets", kAssets + "/scenes", kAssets};  // the second has no scenes/
    Runtime rt(o, settings);
    ASSERT_EQ(rt.Run(), 0);
    EXPECT_EQ(Assets::root(), std::filesystem::path(kAssets).lexically_normal().string());

    RuntimeSettings none;
    none.assetFolders = {"/nonexistent/assets"};
    Runtime lost(o, none);
    testing::internal::CaptureStderr();
    EXPECT_EQ(lost.Run(), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("/nonexistent/assets"), std::string::npos);
}

TEST_F(RuntimeTest, CloseGoesThroughTheHandlerTheGameSets) {
    Runtime rt(Headless());
    ASSERT_EQ(rt.Start(), 0);
    bool asked = false;
    Runtime::SetCloseHandler([&] { asked = true; });
    Runtime::RequestClose();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(rt.stopping());  // the game decides when to quit
    Runtime::SetCloseHandler(nullptr);
    Runtime::RequestClose();
    EXPECT_TRUE(rt.stopping());
    rt.Finish();
}

TEST_F(RuntimeTest, ControlAdvanceCountsWholeFrames) {
    Runtime rt(Headless());
    ASSERT_EQ(rt.Start(), 0);
    EXPECT_EQ(rt.Advance(0), 0);
    EXPECT_EQ(rt.Advance(0.5), 30);
    EXPECT_EQ(rt.Advance(0.01), 1);  // part of a frame still runs one
    EXPECT_EQ(rt.Advance(1.0 / 60.0), 1);
    EXPECT_EQ(Time::frameCount(), 32);
    rt.Finish();
}

// A test or a benchmark starts one run after another in a process, clearing the installers in
// between: each run gets its services again, with its own data folder.
TEST_F(RuntimeTest, EveryRunAfterClearingTheInstallersGetsItsServices) {
    for (const char* name : {"first", "second"}) {
        const testing_support::TempFolder data;
        Runtime::ClearInstallers();
        RegisterServiceInstaller();
        Options o = Headless();
        o.offline = true;
        o.dataDir = data.path();
        Runtime rt(o);
        ASSERT_EQ(rt.Start(), 0) << name;
        EXPECT_EQ(Services::Application().dataPath(), data.path()) << name;
    }
}

// A window whose picture stands still sleeps between frames, but never so long that a frame
// would be cut to the world's longest one (game time would fall behind the clock), nor past
// the first thing due. Waits are recorded, not slept, so the frames here are as long as the
// test's own running.
TEST_F(RuntimeTest, AQuietWindowSleepsUntilTheFirstThingDueButNeverPastTheLongestFrame) {
    Runtime rt(Windowed());
    ASSERT_EQ(rt.Start(), 0);
    const double longest = rt.world().maximumDeltaTime();
    struct Case {
        const char* screen;
        double idleFor;  // what the window asks for; 0: something moves
        bool waits;
        double atMost;   // the wait asked of the platform
    } cases[] = {
        {"nothing is due", std::numeric_limits<double>::infinity(), true, longest},
        {"a routine is due soon", 0.05, true, 0.05},
        {"a routine is due within a frame", 0.01, false, 0},
        {"something moves", 0, false, 0},
    };
    for (const Case& c : cases) {
        std::vector<double> waits;
        FrameHooks hooks;
        hooks.pacesItself = true;  // no pacing sleep of the runtime's own
        hooks.idleSeconds = [&] { return c.idleFor; };
        hooks.waitForEvents = [&](double seconds) {
            waits.push_back(seconds);
            return false;
        };
        rt.SetFrameHooks(hooks);
        rt.Frame();
        ASSERT_EQ(waits.size(), c.waits ? 1u : 0u) << c.screen;
        if (!c.waits) continue;
        EXPECT_LE(waits[0], c.atMost) << c.screen;
        EXPECT_GT(waits[0], c.atMost - 0.03) << c.screen << ": sleeps nearly all of it";
    }
    rt.SetFrameHooks({});
    EXPECT_EQ(rt.Finish(), 0);
}

namespace {

// A countdown counted in Update, as the menus' timers are; it says when it is next due unless
// told not to (then it stands for a script that has not said).
class Countdown : public Component {
    ENGINE_COMPONENT(Countdown)
public:
    double left = 0;
    bool tells = true;
    double firedAt = -1;  // the game time of the frame it fired in
    void Update() override {
        if (firedAt >= 0) return;
        left -= Time::unscaledDeltaTime();
        if (left <= 0) firedAt = Time::unscaledTimeAsDouble();
    }
    std::optional<double> SecondsUntilDue() const override {
        if (!tells) return std::nullopt;
        return firedAt >= 0 ? kNeverDue : std::max(0.0, left);
    }
};

}  // namespace

// A window that shows nothing new sleeps for real here. After a frame that handled an event or
// something due it keeps to the longest frame once; settled, it sleeps until the first thing
// due, which then fires within a frame of its time, and game time stays with the clock: the long
// frame is not cut short. Whatever cannot tell keeps every wait within the longest frame.
TEST_F(RuntimeTest, ASettledQuietWindowSleepsUntilTheFirstThingDueWithGameTimeKeptToTheClock) {
    constexpr double kLongest = 0.05, kDue = 0.4;
    struct Case {
        const char* what;
        std::function<std::function<double()>(World&)> make;  // sets up; gives when it fired (-1: not yet)
        bool longWaits;
    } cases[] = {
        {"a timer that says when it is due",
         [](World& w) {
             auto* c = w.CreateObject("Timer")->AddComponent<Countdown>();
             c->left = kDue;
             return std::function<double()>([c] { return c->firedAt; });
         },
         true},
        {"a timer that cannot tell",
         [](World& w) {
             auto* c = w.CreateObject("Timer")->AddComponent<Countdown>();
             c->left = kDue;
             c->tells = false;
             return std::function<double()>([c] { return c->firedAt; });
         },
         false},
        {"a tween's delay",
         [](World& w) {
             auto began = std::make_shared<double>(-1);
             float value = 0;
             w.System<TweenSystem>()
                 .Float(nullptr, [value] { return value; }, [](const float&) {}, 1.0f, 0.2f)
                 .WithDelay(static_cast<float>(kDue))
                 .OnUpdate([began] {
                     if (*began < 0) *began = Time::unscaledTimeAsDouble();
                 });
             return std::function<double()>([began] { return *began; });
         },
         true},
    };
    for (const Case& c : cases) {
        Runtime rt(Windowed());
        ASSERT_EQ(rt.Start(), 0);
        rt.world().SetMaximumDeltaTime(kLongest);
        const std::function<double()> fired = c.make(rt.world());
        rt.Frame();  // everything started
        std::vector<double> waits;
        FrameHooks hooks;
        hooks.pacesItself = true;
        hooks.idleSeconds = [&rt] { return rt.world().SecondsUntilDue(); };
        hooks.waitForEvents = [&waits](double seconds) {
            waits.push_back(seconds);
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            return false;
        };
        // The clock and the game time right after each frame.
        std::vector<std::pair<std::chrono::steady_clock::time_point, double>> frames;
        hooks.afterFrame = [&frames] { frames.emplace_back(std::chrono::steady_clock::now(), Time::unscaledTimeAsDouble()); };
        rt.SetFrameHooks(hooks);
        const auto start = std::chrono::steady_clock::now();
        const double startTime = Time::unscaledTimeAsDouble();
        while (fired() < 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) rt.Frame();
        ASSERT_GE(fired(), 0) << c.what;
        const double firedAfter = fired() - startTime;
        EXPECT_GE(firedAfter, kDue - 0.02) << c.what;
        EXPECT_LE(firedAfter, kDue + 1.0 / 60 + 0.02) << c.what << ": within a frame of its time";
        ASSERT_GE(frames.size(), 2u) << c.what;
        const double clock = std::chrono::duration<double>(frames.back().first - frames.front().first).count();
        EXPECT_NEAR(frames.back().second - frames.front().second, clock, 0.005) << c.what << ": game time kept to the clock";
        ASSERT_FALSE(waits.empty()) << c.what;
        EXPECT_LT(waits[0], kLongest) << c.what << ": the first wait stays within the longest frame";
        const double longestWait = *std::max_element(waits.begin(), waits.end());
        if (c.longWaits) {
            EXPECT_GT(longestWait, kDue - 2 * kLongest) << c.what << ": settled, it sleeps until due";
            EXPECT_LE(waits.size(), 3u) << c.what;
        } else {
            EXPECT_LT(longestWait, kLongest) << c.what;
        }
        rt.SetFrameHooks({});
        EXPECT_EQ(rt.Finish(), 0);
    }
}

// An event that ends a long wait is handled in the frame that follows at once, and the wait
// after it keeps to the longest frame again: what the event set off may show a frame later.
TEST_F(RuntimeTest, AnEventEndsALongWaitAndTheNextWaitKeepsToTheLongestFrame) {
    Runtime rt(Windowed());
    ASSERT_EQ(rt.Start(), 0);
    const double longest = rt.world().maximumDeltaTime();
    std::vector<double> waits;
    int eventAfterWait = 1;  // the second wait is ended by an event
    FrameHooks hooks;
    hooks.pacesItself = true;
    hooks.idleSeconds = [] { return kNeverDue; };
    hooks.waitForEvents = [&](double seconds) {
        waits.push_back(seconds);
        const bool event = static_cast<int>(waits.size()) == eventAfterWait + 1;
        std::this_thread::sleep_for(std::chrono::duration<double>(event ? 0.15 : 0.0));
        return event;
    };
    rt.SetFrameHooks(hooks);
    const double before = Time::unscaledTimeAsDouble();
    for (int i = 0; i < 4; ++i) rt.Frame();
    ASSERT_EQ(waits.size(), 4u);
    EXPECT_LT(waits[0], longest) << "not settled yet";
    EXPECT_NEAR(waits[1], Runtime::kLongestWaitSeconds, 0.01) << "settled, with nothing due";
    EXPECT_LT(waits[2], longest) << "the frame after an event";
    EXPECT_GT(waits[3], longest) << "settled again";
    EXPECT_GT(Time::unscaledTimeAsDouble() - before, 0.15) << "the frame the event woke counts the whole wait";
    rt.SetFrameHooks({});
    EXPECT_EQ(rt.Finish(), 0);
}
