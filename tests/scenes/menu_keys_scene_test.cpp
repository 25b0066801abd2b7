// The menus' keys and taps in the real scenes: Escape closes what is open before it asks to
// quit, and the question can be left with Escape or "no" or answered "yes"; in a level Escape is
// the back button; a tap on a difficulty clicks once; the paging arrows show only where there is
// a page to go to; the splash is seen before the main menu.
#include "real_game.h"

#include "engine/services/services.h"
#include "game/core/game_state.h"
#include "game/ui/main_menu2.h"
#include "game/ui/rate_us_script.h"

#include <gtest/gtest.h>

namespace {

const std::string kCanvas = "MainMenu/CanvasMainMenu/";

class MenuKeysScene : public scene_testing::RealGame {
protected:
    int ClicksSince(size_t from) {
        int clicks = 0;
        for (const auto& e : Events("sound", from))
            if (e["clip"].get<std::string>().rfind("audio/click_", 0) == 0) ++clicks;
        return clicks;
    }
};

TEST_F(MenuKeysScene, TheSplashShowsBeforeTheMainMenu) {
    ASSERT_TRUE(ReachScene("MenuMain1"));
    double activated = -1;
    for (const auto& e : Events("scene"))
        if (e["phase"] == "activated" && e["name"] == "MenuMain1") activated = e["t"].get<double>();
    EXPECT_GE(activated, 1.0) << "the splash must stand long enough to be seen";
    EXPECT_LT(activated, 2.0) << "and not keep a child waiting";
}

TEST_F(MenuKeysScene, EscapeClosesThePanelThenAsksToQuitAndStaysUnlessTheAnswerIsYes) {
    ASSERT_TRUE(ReachScene("MenuMain1"));
    const std::string rate = kCanvas + "RatePanel", quit = kCanvas + "QuitPanel";
    Find<game::RateUsScript>(kCanvas + "PanelButtons/PageRight/RateUs")->Click();
    ASSERT_TRUE(Active(rate));
    Key("Escape");
    EXPECT_FALSE(Active(rate)) << "the open panel closes first";
    EXPECT_FALSE(Active(quit)) << "and nothing more happens on that press";
    Key("Escape");
    EXPECT_TRUE(Active(quit)) << "on the map Escape asks";
    Key("Escape");
    EXPECT_FALSE(Active(quit)) << "Escape again stays";
    Key("Escape");
    ASSERT_TRUE(Active(quit));
    ASSERT_TRUE(Tap(quit + "/Card/No"));
    Seconds(0.5);
    EXPECT_FALSE(Active(quit)) << "\"no\" stays";
    EXPECT_FALSE(engine::Services::Application().quitRequested());
    EXPECT_EQ(Scene(), "MenuMain1");

    Key("Escape");
    ASSERT_TRUE(Tap(quit + "/Card/Yes"));
    const size_t before = EventCount();
    Seconds(0.5);
    EXPECT_FALSE(Events("store", before).empty()) << "the progress is stored before the end";
    EXPECT_TRUE(engine::Services::Application().quitRequested());
}

TEST_F(MenuKeysScene, EscapeInALevelDoesWhatItsBackButtonDoes) {
    ASSERT_TRUE(ReachScene("MenuMain1"));
    ASSERT_TRUE(Open("ScreenToTaskAdd20", "LevelTaskAdd"));
    const size_t before = EventCount();
    Key("Escape");
    bool back = false;
    for (const auto& e : Events("post", before))
        if (e["name"] == "Back") back = e["sender"] == "ButtonEvents";
    EXPECT_TRUE(back) << "Back, posted by the back button's own events";
    EXPECT_TRUE(ReachScene("MenuLevelAdd"));
}

TEST_F(MenuKeysScene, ADifficultyTapClicksOnceAndTheArrowsShowOnlyTowardsAPage) {
    ASSERT_TRUE(ReachScene("MenuMain1"));
    auto* menu = Find<game::MainMenu2>("MainMenu");
    ASSERT_NE(menu, nullptr);
    struct Page {
        int moves;  // from the page before: -1 left, +1 right
        bool left, right;
    } pages[] = {{0, true, true}, {-1, false, true}, {+1, true, true}, {+1, true, false}};
    for (const Page& p : pages) {
        if (p.moves < 0) menu->MapMoveLeft();
        if (p.moves > 0) menu->MapMoveRight();
        Seconds(1.0);
        EXPECT_EQ(Active(kCanvas + "ArrowLeft"), p.left) << "page " << menu->currentPanelTag;
        EXPECT_EQ(Active(kCanvas + "ArrowRight"), p.right) << "page " << menu->currentPanelTag;
    }

    menu->MapMoveLeft();
    menu->MapMoveLeft();
    Seconds(1.5);
    for (int difficulty : {3, 1, 2}) {
        const size_t before = EventCount();
        ASSERT_TRUE(Tap(kCanvas + "PanelButtons/PageLeft/Difficulty" + std::to_string(difficulty)));
        Seconds(0.2);
        EXPECT_EQ(ClicksSince(before), 1) << "difficulty " << difficulty;
        EXPECT_EQ(game::GameState::Instance->levelDificculty, difficulty);
    }
}

}  // namespace
