// The built-in player on the real game, online, with a stored best score that makes the rate-us
// prompt open over the main menu a second after it shows (seed 2 lets the player look at the
// menu that long): the player must notice that the screen it expected did not come and play on,
// level after level.
#include "child_process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using nlohmann::json;
namespace fs = std::filesystem;

TEST(AutoplayRecovery, ThePlayerGetsPastWhatPopsUpAndKeepsFinishingLevels) {
    const testing_support::TempFolder folder;  // its own: checkouts side by side run this test too
    const fs::path dir = folder.path();
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data/progress.json") << R"({"ScoreAdd10": 5, "RatedGame": 0, "DateLastRateShow": ""})";
    const std::string trace = (dir / "trace.jsonl").string();
    const e2e::Finished run = e2e::Run({SKYSUMS_BINARY, "--headless", "--autoplay", "--seed", "2", "--until", "900",
                                        "--assets", std::string(SKYSUMS_SOURCE_DIR) + "/assets", "--data-dir",
                                        (dir / "data").string(), "--trace", trace},
                                       "", 300000);
    ASSERT_EQ(run.exitCode, 0) << run.err.substr(0, 2000);

    double lastProgress = 0, longestStill = 0;
    int levelsFinished = 0, recoveries = 0;
    std::string scene;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const json e = json::parse(line);
        const double t = e["t"].get<double>();
        const bool activated = e["ev"] == "scene" && e["phase"] == "activated";
        const bool scored = e["ev"] == "post" && e["name"] == "SetScoreToMenu";
        if (e["ev"] == "log" && e["text"].get<std::string>().rfind("autoplay: nothing has changed", 0) == 0) ++recoveries;
        if (!activated && !scored) continue;
        longestStill = std::max(longestStill, t - lastProgress);
        lastProgress = t;
        if (!activated) continue;
        const std::string name = e["name"];
        if (scene.rfind("LevelTask", 0) == 0 && name.rfind("MenuLevel", 0) == 0) ++levelsFinished;
        scene = name;
    }
    longestStill = std::max(longestStill, 900 - lastProgress);
    EXPECT_GE(recoveries, 1) << "the prompt did not come up: the run no longer tests what it should";
    EXPECT_LT(longestStill, 120.0) << "the player was stuck";
    EXPECT_GE(levelsFinished, 3);
}
