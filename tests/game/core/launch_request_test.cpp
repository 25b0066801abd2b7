// The run's --lang and --scene reach the game through its installer: the real game, headless,
// started by the runtime with those options, goes where it was asked and speaks what was asked.
#include "game/core/launch_request.h"

#include "engine/runtime/runtime.h"
#include "engine/scenes/scene_manager.h"
#include "engine/services/services.h"
#include "support/headless_game.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LaunchRequest, TheInstallerHandsTheSplashItsSceneAndTheGameStateItsLanguage) {
    const struct {
        const char* scene;
        const char* lang;
        const char* reached;
        const char* language;
    } cases[] = {
        {"", "", "MenuMain1", "en-US"},  // nothing asked: the splash's own target, the default language
        {"MenuLevelSub", "mk", "MenuLevelSub", "mk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reached);
        testing_support::TempFolder data;
        testing_support::InstallTheGame();
        engine::Options o = testing_support::HeadlessGameOptions(data.path(), 5);
        o.scene = c.scene;
        o.lang = c.lang;
        engine::Runtime runtime(o);
        ASSERT_EQ(runtime.Start(), 0);
        EXPECT_EQ(game::RequestedAtLaunch().scene, c.scene);
        EXPECT_EQ(game::RequestedAtLaunch().language, c.lang);
        auto& scenes = engine::SceneManager::Of(runtime.world());
        for (int i = 0; i < 600 && scenes.activeSceneName() != c.reached; ++i) runtime.Frame();
        EXPECT_EQ(scenes.activeSceneName(), c.reached);
        EXPECT_EQ(engine::Services::Localization().CurrentLanguageCode(), c.language);
        runtime.Finish();
        engine::Runtime::ClearInstallers();
    }
}

}  // namespace
