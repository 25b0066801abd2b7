// The main menu: page moves and their limits and sound, where the map panel is sent, the language
// switch both ways with what it stores, the label for any other language code, the music switch
// (menu music included), and the level menus' best-score labels.
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/text.h"
#include "game/ui/add_sub_menu.h"
#include "game/ui/main_menu2.h"
#include "ui_fixture.h"

namespace {

using game::MainMenu2;

class MainMenuTest : public ui_testing::UiTest {
protected:
    // A menu object with its canvas (reference width `width`) and a map panel at world x `panelX`
    // at the root of the scene.
    MainMenu2* MakeMenu(float width = 1280, float panelX = 640) {
        // Builds the smallest scene the menu needs. The canvas hangs below the menu object and its
        // reference width becomes the page width, while the map panel stands at the root, so its
        // local and world positions are the same.
        engine::GameObject* root = world.CreateObject("MainMenu");
        engine::GameObject* canvas = world.CreateObject("CanvasMainMenu", &root->transform());
        canvas->AddComponent<engine::CanvasScaler>()->referenceResolution = {width, 720};
        panel = world.CreateObject("Map");
        panel->transform().SetPosition({panelX, 0, 0});
        label = world.CreateObject("Label")->AddComponent<engine::Text>();
        // Holds back the menu's awake until this function returns. Without it the menu would wake
        // inside AddComponent, before its panel and label are assigned.
        engine::World::AwakeDeferral batch(world);
        auto* menu = root->AddComponent<MainMenu2>();
        menu->pannelButtons = panel;
        menu->language = label;
        return menu;
    }
    float PanelX() const { return panel->transform().localPosition().x; }

    engine::GameObject* panel = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(MainMenuTest, PagesStopAtTheEdgesAndOnlyRealMovesClick) {
    struct Case {
        const char* name;
        bool left;
        int expectedPage;
        int expectedClicks;  // cumulative
    };
    MainMenu2* menu = MakeMenu();
    Frames(1);
    // Sounds from the start of the menu are dropped, so the counts in the table begin at 0.
    ForgetSounds();
    const Case moves[] = {{"left from 0", true, -1, 1},   {"left at -1", true, -1, 1}, {"right to 0", false, 0, 2},
                          {"right to 1", false, 1, 3},    {"right at 1", false, 1, 3}, {"left back", true, 0, 4}};
    // The moves build on each other, so their order matters. A move past page -1 or 1 leaves the
    // page as it was and adds no click, which is why the count stays at 1 and later at 3.
    for (const Case& c : moves) {
        c.left ? menu->MapMoveLeft() : menu->MapMoveRight();
        EXPECT_EQ(menu->currentPanelTag, c.expectedPage) << c.name;
        Frames(1);
        EXPECT_EQ(Played("audio/click_2.ogg"), c.expectedClicks) << c.name;
    }
}

TEST_F(MainMenuTest, PanelSlidesOnePageWidthPerPageInThreeQuartersOfASecond) {
    MainMenu2* menu = MakeMenu(1280, 640);
    Frames(1);
    EXPECT_FLOAT_EQ(menu->x, 1280);
    EXPECT_FLOAT_EQ(menu->initialPanelPosition.x, 640);
    // Page 1 lies one width to the left of the start: 640 - 1280 = -640.
    menu->MapMoveRight();
    Seconds(0.6);
    EXPECT_GT(PanelX(), -640);  // still on its way
    Seconds(0.2);
    EXPECT_FLOAT_EQ(PanelX(), -640);
    menu->MapMoveLeft();
    // Two moves from page 1 lead to page -1, at 640 + 1280 = 1920. Both slides begin together and
    // drive the same panel, and the target of the later one must win.
    menu->MapMoveLeft();  // the second tween lands last
    Seconds(0.8);
    EXPECT_FLOAT_EQ(PanelX(), 1920);
}

TEST_F(MainMenuTest, LanguageSwitchesBothWaysAndIsStored) {
    MainMenu2* menu = MakeMenu();
    // Chosen before the first frame, so the menu starts with a known language and the first switch
    // goes to mk.
    engine::Services::Localization().ChangeLanguage("en-US");
    Frames(1);
    EXPECT_EQ(label->text, "EN");
    menu->ChangeLanguage();
    EXPECT_EQ(engine::Services::Localization().CurrentLanguageCode(), "mk");
    EXPECT_EQ(label->text, "MK");
    // A switch has to reach the service, the state and the storage. If one were left out, the game
    // would disagree with itself now or after the next start.
    EXPECT_EQ(state->Language, "mk");
    EXPECT_EQ(engine::Services::Storage().GetString("Language"), "mk");
    menu->ChangeLanguage();
    EXPECT_EQ(label->text, "EN");
    EXPECT_EQ(engine::Services::Storage().GetString("Language"), "en-US");
    Frames(1);
    EXPECT_EQ(Played("audio/pop.ogg"), 2);
}

TEST_F(MainMenuTest, AnyCodeButExactEnglishShowsMk) {
    // A service with a second English code, since the test needs a current language that is
    // neither en-US nor mk.
    auto service = std::make_unique<engine::LocalizationService>(std::vector<std::string>{"en-US", "en-GB", "mk"});
    ASSERT_TRUE(
        service->AddLanguage({{"code", "en-GB"}, {"description", "British"}, {"texts", nlohmann::json::object()}}).ok());
    // Ownership passes to Services and the local pointer is empty afterwards, so the service is
    // reached through Services from here on.
    engine::Services::SetLocalization(std::move(service));
    ASSERT_TRUE(engine::Services::Localization().ChangeLanguage("en-GB"));
    MainMenu2* menu = MakeMenu();
    menu->SetLanguage(label);
    EXPECT_EQ(label->text, "MK");
    // Only the exact code en-US leads to mk. From en-GB the switch goes to en-US, just as it does
    // from mk.
    menu->ChangeLanguage();
    EXPECT_EQ(engine::Services::Localization().CurrentLanguageCode(), "en-US");
    EXPECT_EQ(label->text, "EN");
}

TEST_F(MainMenuTest, SetLanguageCanBeBoundToAControlByName) {
    MainMenu2* menu = MakeMenu();
    engine::Text* other = world.CreateObject("OtherLabel")->AddComponent<engine::Text>();
    // The operation is looked up by its name, as a control would do it, and must declare that it
    // takes an object.
    const engine::Operation* op = menu->GetType().FindOperation("SetLanguage");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->argument, engine::Value::Kind::Object);
    engine::Notification n;
    // The payload is the game object, not its label, so the operation has to find the Text on that
    // object itself.
    n.data = engine::Value(engine::Ref<engine::GameObject>(other->gameObject()));
    op->invoke(*menu, n);
    EXPECT_EQ(other->text, "EN");
    n.data = engine::Value(engine::Ref<engine::GameObject>(world.CreateObject("NoText")));
    op->invoke(*menu, n);  // an object without a label: nothing to write
    EXPECT_EQ(other->text, "EN");
}

TEST_F(MainMenuTest, MusicSwitchSetsTheFlagAndMutesTheMenuMusic) {
    MainMenu2* menu = MakeMenu();
    state->playMusic = true;
    Frames(1);
    // The argument means mute, not play: true turns playMusic off and false turns it on again.
    menu->MusicPlayPause(true);
    EXPECT_FALSE(state->playMusic);
    EXPECT_TRUE(trace.Logged("info", "PlayMusic:False"));
    EXPECT_TRUE(sounds->audio2->mute);
    EXPECT_TRUE(sounds->audio2->isPlaying());  // silenced, not stopped: it comes back in step
    menu->MusicPlayPause(false);
    EXPECT_TRUE(state->playMusic);
    EXPECT_FALSE(sounds->audio2->mute);
    EXPECT_FALSE(engine::Services::Storage().HasKey("PlayMusic"));  // stored with the next save only
}

TEST_F(MainMenuTest, LevelMenusShowTheirOperationsBestScores) {
    // The eight scores all differ, so a label filled from the wrong range or operation is noticed.
    // The 0 must appear as "0" and not as an empty label.
    state->ScoreAdd10 = 7, state->ScoreAdd20 = 8, state->ScoreAdd50 = 9, state->ScoreAdd100 = 10;
    state->ScoreSub10 = 0, state->ScoreSub20 = 2, state->ScoreSub50 = 31, state->ScoreSub100 = 4;
    for (bool isAdd : {true, false}) {
        std::vector<engine::Text*> labels;
        for (int i = 0; i < 4; ++i) labels.push_back(world.CreateObject("L")->AddComponent<engine::Text>());
        engine::GameObject* holder = world.CreateObject("Menu");
        {
            // The menu wakes when this block ends, with isAdd and its four labels in place. The
            // labels are then checked without a frame passing, so they must be filled during that
            // awake.
            engine::World::AwakeDeferral batch(world);
            auto* menu = holder->AddComponent<game::AddSubMenu>();
            menu->isAdd = isAdd;
            menu->topScore10 = labels[0], menu->topScore20 = labels[1];
            menu->topScore50 = labels[2], menu->topScore100 = labels[3];
        }
        const std::vector<std::string> expected =
            isAdd ? std::vector<std::string>{"7", "8", "9", "10"} : std::vector<std::string>{"0", "2", "31", "4"};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(labels[i]->text, expected[i]) << (isAdd ? "add " : "sub ") << i;
    }
}

}  // namespace
