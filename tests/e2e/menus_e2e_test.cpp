// The whole game end to end: the built binary on the real assets, headless, from its boot scene
// through the menus into a subtraction level that the built-in player plays to its end, back to
// the level menu with the new best score on its button, then quit and started again on the same
// data folder: the best score and the language chosen before are still there.
#include "child_process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

using nlohmann::json;

namespace {

const std::string kAssets = std::string(SKYSUMS_SOURCE_DIR) + "/assets";
const std::string kCanvas = "MainMenu/CanvasMainMenu/";
const std::string kLevelCanvas = "LevelMenu/CanvasLevelMenu/";
constexpr int kAnswerMs = 60000;

// One run of the game under the control protocol: each command gets its answer.
class Session {
public:
    Session(const std::filesystem::path& dir, const std::string& trace, const std::vector<std::string>& extra = {})
        : game_(Arguments(dir, trace, extra)) {}

    bool started() const { return game_.started(); }

    json Ask(const std::string& command) {
        game_.Write(command + "\n");
        const auto line = game_.ReadLine(kAnswerMs);
        if (!line) return json{{"ok", false}, {"error", "no answer to " + command}};
        return json::parse(*line);
    }
    std::string Scene() { return Ask("state").value("scene", std::string()); }

    // Advances in small steps until `scene` is the active one; false if it isn't by `maxSeconds`.
    bool AdvanceUntilScene(const std::string& scene, double maxSeconds, double step = 0.05) {
        for (double t = 0; t < maxSeconds; t += step) {
            if (Scene() == scene) return true;
            Ask("advance " + std::to_string(step));
        }
        return Scene() == scene;
    }
    // The text of the Text component on the object at `path`.
    std::string TextOf(const std::string& path) {
        const json answer = Ask("query " + path);
        if (!answer.value("ok", false)) return "<" + answer.dump() + ">";
        for (const json& c : answer["object"]["components"])
            if (c["type"] == "Text") return c["fields"].value("text", std::string());
        return "<no Text on " + path + ">";
    }
    json GameState() { return Ask("state")["gameState"]; }
    // Taps as soon as the object accepts it: a screen that is still fading in ignores presses.
    bool Tap(const std::string& path) { return Ask("tap-object " + path).value("ok", false); }
    e2e::Finished Quit() {
        game_.Write("quit\n");
        return game_.Wait(kAnswerMs);
    }

private:
    static std::vector<std::string> Arguments(const std::filesystem::path& dir, const std::string& trace,
                                              const std::vector<std::string>& extra) {
        std::vector<std::string> args = {SKYSUMS_BINARY, "--headless", "--control", "--autoplay=1", "--assets",
                                         kAssets, "--data-dir", (dir / "data").string(), "--seed", "11", "--now",
                                         "2026-03-02T09:30:00", "--trace", trace};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    e2e::ChildProcess game_;
};

std::vector<json> Trace(const std::string& path) {
    std::vector<json> events;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) events.push_back(json::parse(line));
    return events;
}

class MenusEndToEnd : public ::testing::Test {
protected:
    // A folder of this test's own: the tests of this suite run side by side.
    testing_support::TempFolder folder;
    std::filesystem::path dir{folder.path()};
};

}  // namespace

TEST_F(MenusEndToEnd, ALevelsBestScoreAndTheLanguageOutliveARestart) {
    const std::string firstTrace = (dir / "first.jsonl").string();
    int best = 0;
    {
        Session game(dir, firstTrace);
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.AdvanceUntilScene("MenuMain1", 10));
        // The player looks for most of a second before its first tap; ours come first.
        ASSERT_TRUE(game.Tap(kCanvas + "LanguageButton"));
        game.Ask("advance 0.05");
        EXPECT_EQ(game.TextOf(kCanvas + "LanguageButton/Label"), "MK");
        EXPECT_EQ(game.GameState()["Language"], "mk");
        ASSERT_TRUE(game.Tap(kCanvas + "PanelButtons/PageCenter/CardSub"));
        ASSERT_TRUE(game.AdvanceUntilScene("MenuLevelSub", 10));
        EXPECT_EQ(game.TextOf(kLevelCanvas + "Button50/Score"), "0");
        ASSERT_TRUE(game.Tap(kLevelCanvas + "Button50"));
        ASSERT_TRUE(game.AdvanceUntilScene("LevelTaskSub", 10));

        // The built-in player, always right, plays the level until it sends the game back.
        // Small steps: back in the menu the built-in player soon taps on, and we must look first.
        ASSERT_TRUE(game.AdvanceUntilScene("MenuLevelSub", 900, 0.25));
        best = game.GameState()["ScoreSub50"].get<int>();
        EXPECT_GT(best, 0);
        EXPECT_EQ(game.TextOf(kLevelCanvas + "Button50/Score"), std::to_string(best));
        EXPECT_EQ(game.TextOf(kLevelCanvas + "Button20/Score"), "0");  // only the played range changed
        EXPECT_EQ(game.Quit().exitCode, 0);
    }

    const auto events = Trace(firstTrace);
    std::vector<std::string> scenes;
    int backs = 0;
    for (const json& e : events) {
        if (e["ev"] == "scene" && e["phase"] == "activated") scenes.push_back(e["name"]);
        if (e["ev"] == "post" && e["name"] == "Back") {
            ++backs;
            EXPECT_EQ(e["sender"], "TaskManagerAddBirds");  // the level itself ended, nobody pressed back
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"Boot", "MenuMain1", "MenuLevelSub", "LevelTaskSub", "MenuLevelSub"}));
    EXPECT_EQ(backs, 1);

    Session again(dir, (dir / "second.jsonl").string());
    ASSERT_TRUE(again.started());
    ASSERT_TRUE(again.AdvanceUntilScene("MenuMain1", 10));
    EXPECT_EQ(again.GameState()["Language"], "mk");
    EXPECT_EQ(again.GameState()["ScoreSub50"], best);
    EXPECT_EQ(again.TextOf(kCanvas + "LanguageButton/Label"), "MK");
    ASSERT_TRUE(again.Tap(kCanvas + "PanelButtons/PageCenter/CardSub"));
    ASSERT_TRUE(again.AdvanceUntilScene("MenuLevelSub", 10));
    EXPECT_EQ(again.TextOf(kLevelCanvas + "Button50/Score"), std::to_string(best));
    EXPECT_EQ(again.Quit().exitCode, 0);
}

// `--lang` is for the run it is given to: a later run starts in the language stored before.
TEST_F(MenusEndToEnd, ALanguageFromTheCommandLineDoesNotOutliveItsRun) {
    {
        Session game(dir, (dir / "first.jsonl").string(), {"--lang", "mk"});
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.AdvanceUntilScene("MenuMain1", 10));
        EXPECT_EQ(game.TextOf(kCanvas + "LanguageButton/Label"), "MK");
        ASSERT_TRUE(game.Tap(kCanvas + "PanelButtons/PageCenter/CardSub"));  // a screen change stores
        ASSERT_TRUE(game.AdvanceUntilScene("MenuLevelSub", 10));
        EXPECT_EQ(game.Quit().exitCode, 0);
    }
    Session again(dir, (dir / "second.jsonl").string());
    ASSERT_TRUE(again.started());
    ASSERT_TRUE(again.AdvanceUntilScene("MenuMain1", 10));
    EXPECT_EQ(again.TextOf(kCanvas + "LanguageButton/Label"), "EN");
    EXPECT_EQ(again.Quit().exitCode, 0);
}
