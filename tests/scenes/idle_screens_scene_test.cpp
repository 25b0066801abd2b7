// The menus a child leaves standing: once nothing moves, everything on them that counts time
// says when it is next due, so a window showing them sleeps until then instead of waking every
// longest frame. A component added to one of these screens that counts time without saying so
// shows up here by name.
#include "scenes/real_game.h"

#include "game/parents/parents_gate.h"
#include "game/parents/parents_page.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <sstream>

namespace {

class IdleScreensTest : public scene_testing::RealGame {
protected:
    // Nothing that cannot tell, and nothing due within the world's longest frame.
    void ExpectEverythingSaysWhenItIsDue(const std::string& screen) {
        Seconds(2.0);  // the fade and the buttons' first moves are over
        std::vector<std::string> cannotTell;
        const double due = world().SecondsUntilDue(&cannotTell);
        std::ostringstream names;
        for (const std::string& n : cannotTell) names << "\n  " << n;
        EXPECT_TRUE(cannotTell.empty()) << screen << ": these cannot tell when they are next due:" << names.str();
        EXPECT_GT(due, world().maximumDeltaTime()) << screen;
    }
    // One frame as long as the world's answer, as a window that slept until then would run.
    double FrameUntilDue() {
        std::vector<std::string> cannotTell;
        const double due = world().SecondsUntilDue(&cannotTell);
        for (const std::string& n : cannotTell) ADD_FAILURE() << n << " cannot tell when it is due";
        world().AllowLongerFrame(due + world().maximumDeltaTime());
        world().Frame(due);
        return due;
    }
};

TEST_F(IdleScreensTest, EverythingOnTheMenusAndTheParentsPageSaysWhenItIsNextDue) {
    ASSERT_TRUE(ReachScene("MenuMain1"));
    ExpectEverythingSaysWhenItIsDue("the main menu");
    ASSERT_TRUE(Open("ScreenToMenuAdd", "MenuLevelAdd"));
    ExpectEverythingSaysWhenItIsDue("the Addition menu");
    ASSERT_TRUE(Open("ScreenToParents", "ParentsPage"));
    ExpectEverythingSaysWhenItIsDue("the parents' page");
}

// The timers of the menus, counted frame by frame in Update, say when they run out, and one long
// frame up to that moment ends them: the gate's lock after a wrong number, and the parents'
// page's "Tap again" on the reset button.
TEST_F(IdleScreensTest, TheGatesLockAndTheResetQuestionEndInTheFrameTheirAnswerNames) {
    ASSERT_TRUE(ReachScene("MenuMain1"));
    auto* gate = Find<game::ParentsGate>("MainMenu/CanvasMainMenu/GateParents");
    ASSERT_NE(gate, nullptr);
    gate->Open();
    Frame();
    size_t wrong = 0;
    while (gate->offered()[wrong] == gate->target()) ++wrong;
    ASSERT_TRUE(Tap("MainMenu/CanvasMainMenu/GateParents/Panel/Card/Choice" + std::to_string(wrong)));
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_TRUE(gate->locked());
    Seconds(0.5);
    EXPECT_NEAR(FrameUntilDue(), gate->lockSeconds - 0.5 - 2.0 / 60, 0.05);
    EXPECT_FALSE(gate->locked()) << "the lock ends in the frame its time is up";

    ASSERT_TRUE(Open("ScreenToParents", "ParentsPage"));
    const std::string label = "ParentsPage/CanvasParents/Content/Reset/Label";
    ASSERT_TRUE(Tap("ParentsPage/CanvasParents/Content/Reset"));
    for (int i = 0; i < 3; ++i) Frame();  // the press, the release, the frame after
    ASSERT_EQ(Find<engine::Text>(label)->text, "Tap again to erase");
    EXPECT_NEAR(FrameUntilDue(), game::ParentsPage::kResetAskSeconds - 2.0 / 60, 0.05);
    EXPECT_EQ(Find<engine::Text>(label)->text, "Reset history");
}

// With the music on, the music button's note changes picture twice a second: the menu wakes for
// each change, not every longest frame, and not never.
TEST_F(IdleScreensTest, WithTheMusicOnTheMenuWakesForEachPictureOfTheMusicButton) {
    ASSERT_TRUE(ReachScene("MenuMain1"));
    Key("M");
    Seconds(1.0);
    std::vector<std::string> cannotTell;
    const double due = world().SecondsUntilDue(&cannotTell);
    EXPECT_TRUE(cannotTell.empty());
    EXPECT_GT(due, 0);
    EXPECT_LE(due, 0.5 + 1e-6);
    auto shown = [this] { return Find<engine::Image>("MainMenu/CanvasMainMenu/MusicToggle/Note")->sprite.get(); };
    const engine::Sprite* before = shown();
    world().AllowLongerFrame(1.0);
    world().Frame(due - 0.02);
    EXPECT_EQ(shown(), before) << "not before it is due";
    world().Frame(0.02);
    EXPECT_NE(shown(), before) << "the next picture shows in the frame it was due";
}

}  // namespace
