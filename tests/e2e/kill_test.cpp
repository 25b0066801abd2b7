// The real game, saving in bursts, killed with SIGKILL at random moments, round after round.
// After every kill: the progress file is whole JSON, the game reads it without setting it aside,
// no best score is lower than one the game had confirmed as stored, and no temporary file of a
// save survives the next start. SKYSUMS_KILL_ROUNDS sets the number of rounds (tools/kill_test
// runs a thousand).
#include "child_process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const std::string kAssets = std::string(SKYSUMS_SOURCE_DIR) + "/tests/e2e/fixtures/store_assets";

int Rounds() {
    const char* text = std::getenv("SKYSUMS_KILL_ROUNDS");
    return text && std::atoi(text) > 0 ? std::atoi(text) : 200;
}

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
}

}  // namespace

TEST(KillTest, KillsWhileSavingNeverLoseAConfirmedBestScoreNorLeaveATemporaryFile) {
    const testing_support::TempFolder folder;  // its own: checkouts side by side run this test too
    const fs::path data = folder.path();
    const int rounds = Rounds();
    std::mt19937 random(20261224);
    int confirmed = 0;  // the best score the game last said it had stored
    int killedMidBurst = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        e2e::ChildProcess game({SKYSUMS_BINARY, "--headless", "--control", "--assets", kAssets, "--data-dir",
                                data.string(), "--seed", std::to_string(round)});
        ASSERT_TRUE(game.started());
        // One frame: the store has read the file (and removed what killed writers left behind).
        game.Write("advance 0.0166\nstate\n");
        ASSERT_TRUE(game.ReadLine(10000)) << "the game did not answer";
        const auto state = game.ReadLine(10000);
        ASSERT_TRUE(state);
        const json gameState = json::parse(*state)["gameState"];
        ASSERT_GE(gameState["ScoreAdd20"].get<int>(), confirmed) << "a confirmed best score was lost";
        for (const std::string& name : Entries(data)) {
            ASSERT_EQ(name.find(".tmp"), std::string::npos) << name << " survived the start";
            ASSERT_EQ(name.find(".corrupt-"), std::string::npos) << "the file was unreadable and set aside";
        }
        // A burst of saves, each of a higher score, each confirmed by the frame that writes it.
        std::string burst;
        const int base = confirmed;
        for (int k = 1; k <= 60; ++k) {
            burst += "set GameState GameState ScoreAdd20 " + std::to_string(base + k) +
                     "\npost SaveGameState\nadvance 0.0166\n";
        }
        game.Write(burst);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
        game.Kill();
        const e2e::Finished end = game.Wait(10000);
        int answers = 0;
        for (const std::string& line : e2e::Lines(end.out)) {
            const json answer = json::parse(line);
            if (answer.contains("frames")) confirmed = base + ++answers;
        }
        if (answers < 60) ++killedMidBurst;
        if (fs::exists(data / "progress.json")) {
            std::ifstream in(data / "progress.json");
            const json stored = json::parse(in, nullptr, false);
            ASSERT_TRUE(stored.is_object()) << "the progress file is not whole";
            ASSERT_GE(stored.value("ScoreAdd20", 0), confirmed) << "the file holds less than was confirmed";
        } else {
            ASSERT_EQ(confirmed, 0);
        }
    }
    EXPECT_GT(killedMidBurst, rounds / 4) << "the kills must land while saves are under way";
}
