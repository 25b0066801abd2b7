// The menus a child leaves standing: once nothing moves, everything on them that counts time
// says when it is next due, so a window showing them sleeps until then instead of waking every
// longest frame. A component added to one of these screens that counts time without saying so
// shows up here by name.
#include "scenes/real_game.h"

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
};

TEST_F(IdleScreensTest, EverythingOnTheMenusAndTheParentsPageSaysWhenItIsNextDue) {
    ASSERT_TRUE(ReachScene("MenuMain1"));
    ExpectEverythingSaysWhenItIsDue("the main menu");
    ASSERT_TRUE(Open("ScreenToMenuAdd", "MenuLevelAdd"));
    ExpectEverythingSaysWhenItIsDue("the Addition menu");
    ASSERT_TRUE(Open("ScreenToParents", "ParentsPage"));
    ExpectEverythingSaysWhenItIsDue("the parents' page");
}

}  // namespace
