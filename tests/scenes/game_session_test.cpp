// Two games run one after the other in one process (as the scene tests do) each keep their
// stored progress and play history in their own data folder.
#include "game_session.h"

#include "engine/services/services.h"
#include "game/core/game_state.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(GameSessions, EachRunInOneProcessStoresInItsOwnDataFolder) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        scene_testing::GameSession session(3 + run);
        ASSERT_TRUE(session.started());
        EXPECT_EQ(engine::Services::Application().dataPath(), session.dataFolder());
        ASSERT_TRUE(session.RunUntilScene("MenuMain1"));
        game::GameState::Instance->SaveGameState();
        engine::Services::Storage().Save();
        EXPECT_TRUE(std::filesystem::exists(session.dataFolder() + "/progress.json"));
    }
}

}  // namespace
