#include "engine/runtime/runtime.h"

#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/runtime/service_installer.h"
#include "engine/scenes/scene_manager.h"
#include "engine/services/services.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <stdexcept>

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
    Options o = Headless();
    o.headless = false;
    Runtime rt(o);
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
        hooks.waitForEvents = [&](double seconds) { waits.push_back(seconds); };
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
