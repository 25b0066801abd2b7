// The main menu's settings drop-down in the real scene, tapped as a finger would: the gear drops
// the card into view and rolls it back up; while the card moves nothing in the menu answers a
// tap, and after it everything does again; Escape rolls an open card up before anything else;
// the parents' entry on the card opens the gate and goes no further by itself.
#include "game_session.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/parents/parents_gate.h"
#include "game/ui/drop_down_panel.h"

#include <gtest/gtest.h>

namespace {

using scene_testing::GameSession;

const std::string kMenu = "MainMenu/CanvasMainMenu";
const std::string kGear = kMenu + "/SettingsButton";
const std::string kCard = kMenu + "/DropDown/Content";
const std::string kParents = kCard + "/Entries/ParentsButton";

class SettingsDropDownScene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.started());
        ASSERT_TRUE(session.RunUntilScene("MenuMain1"));
        card = session.Find(kCard)->GetComponent<game::DropDownPanel>();
        ASSERT_NE(card, nullptr);
    }
    engine::Rect CardOnScreen() { return session.Find(kCard)->GetComponent<engine::RectTransform>()->ScreenRect(); }
    bool CardOutOfView() { return CardOnScreen().y >= static_cast<float>(engine::Screen::height()); }
    bool CardInView() {
        const engine::Rect r = CardOnScreen();
        return r.y >= 0 && r.y + r.height <= static_cast<float>(engine::Screen::height());
    }
    bool Reachable(const std::string& path) {
        engine::GameObject* o = session.Find(path);
        return o && o->activeInHierarchy() && o->GetComponent<engine::Button>()->IsInteractable();
    }
    std::string Language() { return session.Find(kMenu + "/LanguageButton/Label")->GetComponent<engine::Text>()->text; }
    void Key(const char* name) {
        engine::Input::FeedKey(name, true);
        session.Frames(1);
        engine::Input::FeedKey(name, false);
        session.Frames(1);
    }
    bool QuitAsked() { return session.Find(kMenu + "/QuitPanel") != nullptr; }  // found only while shown
    // A tap on the gear, then the few frames until the card's move has begun.
    void TapGear() {
        session.TapObject(kGear);
        session.Frames(2);
    }

    GameSession session;
    game::DropDownPanel* card = nullptr;
};

TEST_F(SettingsDropDownScene, TheGearDropsTheCardAndRollsItUpLockingTheMenuWhileItMoves) {
    EXPECT_TRUE(CardOutOfView()) << "closed at the start";
    EXPECT_FALSE(card->entries->activeInHierarchy()) << "nothing on a closed card can be tapped";

    for (const bool down : {true, false}) {
        SCOPED_TRACE(down ? "down" : "up");
        TapGear();
        ASSERT_TRUE(card->isMoving());
        for (const std::string& control : {kGear, kMenu + "/LanguageButton", kMenu + "/MusicToggle",
                                           kMenu + "/PanelButtons/PageCenter/CardAdd"})
            EXPECT_FALSE(session.Find(control)->GetComponent<engine::Selectable>()->IsInteractable()) << control;
        // A tap now reaches nothing: neither the language nor the gear itself.
        session.TapObject(kMenu + "/LanguageButton");
        EXPECT_EQ(Language(), "EN");
        session.TapObject(kGear);
        session.Seconds(0.5);
        EXPECT_FALSE(card->isMoving());
        EXPECT_EQ(card->isOpen(), down) << "a tap during the move does not turn it round";
        EXPECT_EQ(down ? CardInView() : CardOutOfView(), true);
        EXPECT_EQ(Reachable(kParents), down);
        EXPECT_TRUE(Reachable(kGear)) << "free again after the move";
        EXPECT_TRUE(Reachable(kMenu + "/LanguageButton"));
    }
    session.TapObject(kMenu + "/LanguageButton");
    EXPECT_EQ(Language(), "MK") << "the menu answers taps again";
}

TEST_F(SettingsDropDownScene, EscapeRollsAnOpenCardUpBeforeItAsksToQuit) {
    TapGear();
    Key("Escape");  // during the move: the menu is locked, the card goes on down
    EXPECT_FALSE(QuitAsked());
    session.Seconds(0.5);
    ASSERT_TRUE(card->isOpen());

    Key("Escape");
    EXPECT_FALSE(QuitAsked()) << "the card closes first";
    session.Seconds(0.5);
    EXPECT_FALSE(card->isOpen());
    EXPECT_TRUE(CardOutOfView());
    EXPECT_FALSE(card->entries->activeInHierarchy());
    EXPECT_TRUE(Reachable(kGear)) << "free after the move";
    Key("Escape");
    EXPECT_TRUE(QuitAsked()) << "then Escape asks to quit, as before";
}

TEST_F(SettingsDropDownScene, TheParentsEntryOpensTheGateAndEscapeClosesTheGateBeforeTheCard) {
    TapGear();
    session.Seconds(0.5);
    session.TapObject(kParents);
    auto* gate = session.Find(kMenu + "/GateParents")->GetComponent<game::ParentsGate>();
    ASSERT_TRUE(gate->isOpen()) << "the entry asks a grown-up first";
    session.Seconds(1);
    EXPECT_EQ(session.activeScene(), "MenuMain1");

    Key("Escape");
    EXPECT_FALSE(gate->isOpen());
    EXPECT_TRUE(card->isOpen()) << "the card waits under the gate";
    Key("Escape");
    session.Seconds(0.5);
    EXPECT_FALSE(card->isOpen());
}

}  // namespace
