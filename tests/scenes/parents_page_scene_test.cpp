// The parents' page in the real game: reached from the main menu only through the gate and left
// with Back; its numbers for a fixture history; the switches stored under their keys; reset on
// the second tap; the CSV export written into the data folder and shown on the page.
#include "game_session.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/game_state.h"
#include "game/parents/parents_gate.h"
#include "game/parents/parents_page.h"
#include "game/parents/play_history.h"
#include "game/parents/score_chart.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using scene_testing::GameSession;

// The strings below are built from this one. Within one source file namespace-level objects are
// initialised from top to bottom, so kMenu has to stay above kGate and kParentsEntry.
const std::string kMenu = "MainMenu/CanvasMainMenu";
const std::string kGate = kMenu + "/GateParents";
const std::string kParentsEntry = kMenu + "/DropDown/Content/Entries/ParentsButton";
const std::string kContent = "ParentsPage/CanvasParents/Content";

// Addition 20: two levels (41, then 35); 3+4 missed twice (answered 6, then too slow), 5+5 once.
const char* kFixture =
    R"({"kind":"task","time":"2026-12-20T10:00:00","op":"add","range":20,"first":3,"second":4,"result":7,"answers":[6,7],"seconds":5,"outcome":"wrong"}
{"kind":"task","time":"2026-12-20T10:00:09","op":"add","range":20,"first":5,"second":5,"result":10,"answers":[9,10],"seconds":4,"outcome":"wrong"}
{"kind":"task","time":"2026-12-20T10:00:15","op":"add","range":20,"first":2,"second":2,"result":4,"answers":[4],"seconds":2,"outcome":"right"}
{"kind":"task","time":"2026-12-20T10:00:20","op":"add","range":20,"first":3,"second":4,"result":7,"answers":[],"seconds":30,"outcome":"timeout"}
{"kind":"level","time":"2026-12-20T10:05:00","op":"add","range":20,"score":41,"missed":3}
{"kind":"level","time":"2026-12-21T10:05:00","op":"add","range":20,"score":35,"missed":1}
{"kind":"task","time":"2026-12-21T10:00:00","op":"sub","range":50,"first":40,"second":8,"result":32,"answers":[31,32],"seconds":6,"outcome":"wrong"}
)";

// GoogleTest builds a new fixture object for each test, so each one gets its own session, begins
// from the same history lines and is unaffected by switches flipped or history erased in another.
class ParentsPageTest : public ::testing::Test {
protected:
    ParentsPageTest() : session(5, "en-US", 540, 960, {{"history.jsonl", kFixture}}) {}
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test starts tapping in a game that
        // never reached the menu.
        ASSERT_TRUE(session.started());
        ASSERT_TRUE(session.RunUntilScene("MenuMain1"));
    }
    // Call it only while the menu scene is loaded: the result of Find is dereferenced at once.
    game::ParentsGate* Gate() { return session.Find(kGate)->GetComponent<game::ParentsGate>(); }
    void OpenGate() {
        if (!session.Find(kParentsEntry)) {  // the entry is in the settings drop-down, found only while it is down
            session.TapObject(kMenu + "/SettingsButton");
            session.Seconds(0.6);
        }
        session.TapObject(kParentsEntry);
        ASSERT_TRUE(Gate()->isOpen());
    }
    // Answers the gate as a person would: at each step it finds the target among the offered
    // choices and holds the button with that index. With the target third in the list, i is 2 and
    // Choice2 is held.
    void PassGate() {
        game::ParentsGate* gate = Gate();
        for (int step = 0; step < gate->steps; ++step) {
            // Offered choices and target are read again on each pass, so the loop still holds the
            // right button if a completed step changes them.
            const auto& offered = gate->offered();
            const size_t i = std::find(offered.begin(), offered.end(), gate->target()) - offered.begin();
            // The extra 0.1 s carries the hold past the required time instead of ending right on
            // it.
            session.Hold(session.CentreOf(kGate + "/Panel/Card/Choice" + std::to_string(i)), gate->holdSeconds + 0.1f);
        }
    }
    void EnterPage() {
        OpenGate();
        PassGate();
        ASSERT_TRUE(session.RunUntilScene("ParentsPage"));
    }
    // The name may be a path below the content, such as Reset/Label. A missing object or text
    // gives a marker like "<missing Levels>", so the comparison fails with the name in its message
    // instead of crashing on a null pointer.
    std::string TextOf(const std::string& name) {
        engine::GameObject* o = session.Find(kContent + "/" + name);
        return o && o->GetComponent<engine::Text>() ? o->GetComponent<engine::Text>()->text : "<missing " + name + ">";
    }
    game::ParentsPage* Page() { return session.Find("ParentsPage")->GetComponent<game::ParentsPage>(); }

    GameSession session;
};

TEST_F(ParentsPageTest, ReachedOnlyThroughTheGateAndLeftWithBack) {
    OpenGate();
    session.TapObject(kGate + "/Panel/Card/Cancel");
    // A second of play gives a wrongly started scene change time to show before the checks.
    session.Seconds(1);
    EXPECT_EQ(session.activeScene(), "MenuMain1") << "cancelling the gate stays in the menu";
    const auto posts = session.Of("post");  // one copy: both ends must come from the same list
    EXPECT_TRUE(std::none_of(posts.begin(), posts.end(),
                             [](const nlohmann::json& e) { return e["name"] == "ScreenToParents"; }));

    EnterPage();
    EXPECT_EQ(game::GameState::Instance->enumScreenType, game::GlobalEnums::ScreenType::Parents);
    session.TapObject(kContent + "/ButtonBack");
    EXPECT_TRUE(session.RunUntilScene("MenuMain1"));
    EXPECT_EQ(game::GameState::Instance->enumScreenType, game::GlobalEnums::ScreenType::MainMenu);
}

TEST_F(ParentsPageTest, TheNumbersOfEachOperationAndRange) {
    EnterPage();
    // Only the range is tapped, so the word Addition in the heading also checks the operation the
    // page opens with.
    session.TapObject(kContent + "/Range20");
    EXPECT_EQ(TextOf("Shown"), "Addition up to 20");
    EXPECT_EQ(TextOf("Levels"), "Levels played: 2");
    EXPECT_EQ(TextOf("Scores"), "Best score: 41    Last: 35");
    // Each task counts once by its outcome: 2+2 is right, the first 3+4 and 5+5 are wrong, the
    // second 3+4 is too slow.
    EXPECT_EQ(TextOf("Counts"), "Right at once: 1    Wrong: 2    Too slow: 1");
    // The sum missed more often comes first. Only the wrong answers are listed: the stored 6,7 for
    // 3+4 shows as 6, and the attempt without an answer shows as "too slow".
    EXPECT_EQ(TextOf("MissedLeft"), "3+4=7  2\u00d7: 6, too slow\n5+5=10  1\u00d7: 9");
    const auto* chart = session.Find(kContent + "/ChartFrame/Chart")->GetComponent<game::ScoreChart>();
    // Fatal on purpose, since the next lines index both bars.
    ASSERT_EQ(chart->barHeights().size(), 2u);
    // Bars are scaled to the best score: 41/41 gives 1, and 35/41 gives about 0.85.
    EXPECT_FLOAT_EQ(chart->barHeights()[0], 1.0f);
    EXPECT_FLOAT_EQ(chart->barHeights()[1], 35.0f / 41.0f);

    session.TapObject(kContent + "/Subtraction");
    session.TapObject(kContent + "/Range50");
    EXPECT_EQ(TextOf("Shown"), "Subtraction up to 50");
    // The fixture has a subtraction task up to 50 but no level line for it, so levels and scores
    // stay empty while the missed sum is still listed.
    EXPECT_EQ(TextOf("Levels"), "Levels played: 0");
    EXPECT_EQ(TextOf("Scores"), "Best score: \u2013    Last: \u2013");
    EXPECT_EQ(TextOf("MissedLeft"), "40-8=32  1\u00d7: 31");
    EXPECT_TRUE(session.Find(kContent + "/ChartFrame/Chart")->GetComponent<game::ScoreChart>()->barHeights().empty());

    // Subtraction stays chosen when the range changes, and the fixture holds no such task up to
    // 10.
    session.TapObject(kContent + "/Range10");
    EXPECT_EQ(TextOf("MissedLeft"), "Nothing missed yet.");
    // The chosen operation and range stand out from the others.
    const auto colour = [&](const char* name) { return session.Find(kContent + "/" + name)->GetComponent<engine::Image>()->color; };
    // Subtraction and Range10 were tapped last in their groups; Addition and Range20, chosen
    // earlier, must have gone back to the plain colour.
    EXPECT_EQ(colour("Subtraction"), colour("Range10"));
    EXPECT_NE(colour("Addition"), colour("Subtraction"));
    EXPECT_NE(colour("Range20"), colour("Range10"));
    EXPECT_EQ(colour("Range20"), colour("Addition"));
}

TEST_F(ParentsPageTest, TheSwitchesShowAndStoreTheGameStateUnderTheirKeys) {
    EnterPage();
    const game::GameState& state = *game::GameState::Instance;
    struct Case {
        const char* object;
        const char* key;
        // A pointer to member lets one loop read a different switch of the same state for each
        // case, as state.*c.field.
        const bool game::GameState::*field;
    };
    const Case cases[] = {
        {"ReadAloud", "ReadAloud", &game::GameState::readAloud},
        {"ShowAnswer", "ShowRightAnswer", &game::GameState::showRightAnswer},
        {"CountingAid", "CountingAid", &game::GameState::countingAid},
        {"NoTimeLimit", "NoTimeLimit", &game::GameState::noTimeLimit},
        {"Music", "PlayMusic", &game::GameState::playMusic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        const auto* toggle = session.Find(kContent + "/" + c.object)->GetComponent<engine::Toggle>();
        // Copied before the tap, so the test expects a flip from whatever the value was and relies
        // on no default.
        const bool before = state.*c.field;
        EXPECT_EQ(toggle->isOn(), before) << "shows the switch as it is";
        // Clears earlier store events, so only one caused by this tap can satisfy the check below.
        session.ClearEvents();
        session.TapObject(kContent + "/" + c.object);
        EXPECT_EQ(state.*c.field, !before);
        bool stored = false;
        // Switches are stored as 0 or 1: one that was on before the tap must be stored as 0.
        for (const auto& e : session.Of("store"))
            if (e["key"] == c.key && e["value"] == (before ? 0 : 1)) stored = true;
        EXPECT_TRUE(stored) << "kept at once under " << c.key;
    }
}

TEST_F(ParentsPageTest, ResetNeedsASecondTapAndExportWritesTheCsvIntoTheDataFolder) {
    EnterPage();
    session.TapObject(kContent + "/Range20");
    session.TapObject(kContent + "/Export");
    const std::string csv = session.dataFolder() + "/history.csv";
    ASSERT_TRUE(std::filesystem::exists(csv));
    EXPECT_EQ(TextOf("Status"), "Saved to " + csv);
    std::ifstream in(csv);
    size_t rows = 0;
    for (std::string row; std::getline(in, row);) ++rows;
    // One heading row, then five tasks and two levels. The subtraction task is among them, so the
    // export is not limited to the range chosen on the page.
    EXPECT_EQ(rows, 1u + 7);

    session.TapObject(kContent + "/Reset");
    EXPECT_EQ(TextOf("Reset/Label"), "Tap again to erase");
    EXPECT_EQ(TextOf("Levels"), "Levels played: 2") << "one tap erases nothing";
    // Waits half a second past the asking time, so the first tap no longer counts towards erasing.
    session.Seconds(game::ParentsPage::kResetAskSeconds + 0.5);
    EXPECT_EQ(TextOf("Reset/Label"), "Reset history") << "the question lapses";
    session.TapObject(kContent + "/Reset");
    session.TapObject(kContent + "/Reset");
    EXPECT_EQ(TextOf("Levels"), "Levels played: 0");
    // A new PlayHistory reads the file again, which shows that the erasing reached the disk and
    // not just the page's texts.
    EXPECT_EQ(game::PlayHistory(session.dataFolder() + "/history.jsonl").tasks().size(), 0u);
    EXPECT_TRUE(std::filesystem::exists(csv)) << "the export stays";
    EXPECT_TRUE(std::filesystem::exists(session.dataFolder() + "/progress.json"));
}

}  // namespace
