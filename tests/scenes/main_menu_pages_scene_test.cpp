// The main menu's pages in the real scene, where the map panel's own (local) position and its
// place in the world differ: each page move slides the panel one page width from where it
// started locally, so the middle page comes back exactly where it was.
#include "game_session.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/ui/main_menu2.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(MainMenuPagesScene, PagesSlideOnePageWidthFromThePanelsOwnStart) {
    scene_testing::GameSession game;
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.RunUntilScene("MenuMain1"));
    auto* menu = game.world().FindObjectOfType<game::MainMenu2>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->pannelButtons);
    engine::Transform& panel = menu->pannelButtons->transform();
    const float startLocal = panel.localPosition().x;
    const float startWorld = panel.position().x;
    // Where the two agree, a slide measured from the world start would look right too.
    ASSERT_GT(std::fabs(startLocal - startWorld), 1.0f) << "the scene no longer tells local from world";
    ASSERT_GT(menu->x, 0);

    const struct {
        void (game::MainMenu2::*move)();
        int page;
    } steps[] = {{&game::MainMenu2::MapMoveRight, 1},
                 {&game::MainMenu2::MapMoveLeft, 0},
                 {&game::MainMenu2::MapMoveLeft, -1},
                 {&game::MainMenu2::MapMoveRight, 0}};
    for (const auto& s : steps) {
        (menu->*s.move)();
        game.Seconds(1);
        EXPECT_EQ(menu->currentPanelTag, s.page);
        EXPECT_NEAR(panel.localPosition().x, startLocal - menu->x * static_cast<float>(s.page), 1.0f)
            << "page " << s.page;
    }
    EXPECT_NEAR(panel.position().x, startWorld, 1.0f) << "the middle page is back where it began";
}

}  // namespace
