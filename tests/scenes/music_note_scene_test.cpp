// The music toggle's note in the real main menu: it bobs while the music plays and holds still
// while it is off, from the scene's start and after every switch.
#include "game_session.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "game/core/game_state.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const std::string kToggle = "MainMenu/CanvasMainMenu/MusicToggle";

// How many different pictures the note shows over `seconds`.
size_t PicturesShown(scene_testing::GameSession& game, double seconds) {
    engine::GameObject* note = game.Find(kToggle + "/Note");
    EXPECT_NE(note, nullptr);
    if (!note) return 0;
    std::set<const engine::Sprite*> seen;
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        game.Frames(1);
        seen.insert(note->GetComponent<engine::Image>()->sprite.shared().get());
    }
    return seen.size();
}

TEST(MusicNoteScene, TheNoteDancesOnlyWhileTheMusicPlays) {
    scene_testing::GameSession game;
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.RunUntilScene("MenuMain1"));
    ASSERT_TRUE(game::GameState::Instance);
    ASSERT_FALSE(game::GameState::Instance->playMusic) << "a first run starts with the music off";
    EXPECT_EQ(PicturesShown(game, 1.5), 1u) << "still from the start while the music is off";

    game.TapObject(kToggle);
    ASSERT_TRUE(game::GameState::Instance->playMusic);
    EXPECT_EQ(PicturesShown(game, 1.5), 2u) << "bobbing while the music plays";

    game.TapObject(kToggle);
    ASSERT_FALSE(game::GameState::Instance->playMusic);
    game.Frames(1);
    EXPECT_EQ(PicturesShown(game, 1.5), 1u) << "still again";
    int paused = 0;
    for (const auto& e : game.Of("post")) paused += e["name"] == "MusicPaused";
    EXPECT_EQ(paused, 2) << "one MusicPaused per switch";
}

}  // namespace
