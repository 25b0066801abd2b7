// The rate-us prompt with the clock set: when it opens by itself, the two choices online and
// offline, the store page, and Click toggling the panel.
#include "engine/services/application_service.h"
#include "game/ui/main_menu2.h"
#include "game/ui/rate_us_script.h"
#include "ui_fixture.h"

namespace {

using game::RateUsScript;

// The panel and the script sit on separate objects, so hiding the panel leaves the script's own
// object active to take calls. Both are made after UiTest's constructor has run its first frame.
class RateUsTest : public ui_testing::UiTest {
protected:
    RateUsTest() {
        panel = world.CreateObject("RatePanel");
        panel->SetActive(false);
        rate = world.CreateObject("RateUs")->AddComponent<RateUsScript>();
        rate->pannelCheatButtons = panel;
        std::vector<std::vector<std::string>>* launched = &launches;
        // The launcher records the argument list and returns true, so the tests see what would be
        // started without starting it.
        engine::Services::Application().SetLauncher([launched](const std::vector<std::string>& a) {
            launched->push_back(a);
            return true;
        });
        engine::Services::Application().SetUrlLaunching(true);
        SetOnline(true);
    }
    ~RateUsTest() override {
        // The application service is reached through a static accessor, so a forced network state
        // would otherwise carry over into the next test.
        engine::Services::Application().ForceReachability(std::nullopt);
        engine::Services::Application().SetOffline(false);
    }
    // The machine's own network must not decide these tests.
    void SetOnline(bool online) {
        engine::Services::Application().ForceReachability(
            online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                   : engine::NetworkReachability::NotReachable);
    }
    // A main menu starting now; true when the panel opened within two seconds.
    bool MenuOpensPanel() {
        panel->SetActive(false);
        engine::GameObject* root = world.CreateObject("MainMenu");
        root->AddComponent<game::MainMenu2>()->RateUsButton = rate->gameObject();
        // The two checks bracket the moment of opening: 0.9 s is 54 frames and 0.2 s more makes
        // 66. The result is true when the panel is still closed after 54 frames and open after 66,
        // so opening too early fails just like not opening.
        Seconds(0.9);
        const bool early = panel->activeSelf();
        Seconds(0.2);
        const bool opened = panel->activeSelf();
        world.Destroy(root);
        Frames(1);
        return opened && !early;
    }
    // The text must be a readable date, since the parse result is dereferenced.
    void Now(const char* iso) { engine::Services::Clock().SetNow(*engine::ParseLocalDateTime(iso)); }

    engine::GameObject* panel = nullptr;
    RateUsScript* rate = nullptr;
    std::vector<std::vector<std::string>> launches;
};

TEST_F(RateUsTest, OpensByItselfOnlyWhenEverythingAllows) {
    struct Case {
        const char* name;
        int score;
        const char* last;
        bool offline;
        int rated;
        bool opens;
    };
    // Exactly 72 hours since the last prompt still blocks it, while 72 hours and one second lets
    // it open. An unreadable date is no obstacle, the same as an empty one.
    const Case cases[] = {
        {"first run, no score", 0, "", false, 0, false},
        {"first run with a score", 3, "", false, 0, true},
        {"exactly three days", 3, "2024-05-07T12:00:00", false, 0, false},
        {"less than three days", 3, "2024-05-08T09:00:00", false, 0, false},
        {"a second over three days", 3, "2024-05-07T11:59:59", false, 0, true},
        {"unreadable date", 3, "yesterday", false, 0, true},
        {"offline", 3, "", true, 0, false},
        {"already rated", 3, "", false, 1, false},
    };
    for (const Case& c : cases) {
        Now("2024-05-10T12:00:00");
        // The inputs are set again for each case, because an opening writes its date into the
        // state and would block the case after it.
        state->ScoreAdd10 = c.score;
        state->DateLastRateShow = c.last;
        state->RatedGame = c.rated;
        SetOnline(!c.offline);
        EXPECT_EQ(MenuOpensPanel(), c.opens) << c.name;
        if (c.opens) {
            EXPECT_EQ(state->DateLastRateShow, "2024-05-10T12:00:00") << c.name;
            EXPECT_EQ(engine::Services::Storage().GetString("DateLastRateShow"), "2024-05-10T12:00:00") << c.name;
        } else {
            // A prompt that stays shut must not touch the date, or the three days would start
            // again without the player having seen it.
            EXPECT_EQ(state->DateLastRateShow, c.last) << c.name;
        }
    }
}

TEST_F(RateUsTest, AMinuteLaterNothingOpensAgain) {
    state->ScoreAdd10 = 3;
    EXPECT_TRUE(MenuOpensPanel());
    // The first opening has recorded its date, so the second menu finds far less than three days
    // gone by.
    Seconds(60);
    EXPECT_FALSE(MenuOpensPanel());
}

TEST_F(RateUsTest, RateNowOnlineRatesSavesReportsAndOpensTheStore) {
    panel->SetActive(true);
    rate->ButtonRateNow();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(state->RatedGame, 1);
    EXPECT_EQ(engine::Services::Storage().GetInt("RatedGame"), 1);
    ASSERT_EQ(engine::Services::Analytics().events().size(), 1u);
    EXPECT_EQ(engine::Services::Analytics().events()[0].name, "ButtonRateUs");
    EXPECT_EQ(engine::Services::Analytics().events()[0].params, nlohmann::json({{"State", "Yes"}}));
    const std::string page = std::string("market://details?id=") + engine::ApplicationService::kDefaultIdentifier;
    ASSERT_EQ(trace.Of("url").size(), 1u);
    EXPECT_EQ(trace.Of("url")[0]["url"], page);
    ASSERT_EQ(launches.size(), 1u);  // one program with the page as one argument, no shell
    EXPECT_EQ(launches[0].back(), page);
    // With a score and a network the panel could open, so this checks that the rating now holds it
    // back.
    state->ScoreAdd10 = 5;
    EXPECT_FALSE(MenuOpensPanel());
}

TEST_F(RateUsTest, RateNowOfflineOnlyHides) {
    SetOnline(false);
    panel->SetActive(true);
    rate->ButtonRateNow();
    EXPECT_FALSE(panel->activeSelf());
    // RatedGame stays 0, so an offline press does not count as a rating.
    EXPECT_EQ(state->RatedGame, 0);
    EXPECT_TRUE(engine::Services::Analytics().events().empty());
    EXPECT_TRUE(trace.Of("url").empty());
}

TEST_F(RateUsTest, AnotherTimeReportsNoEvenOfflineAndStoresNothing) {
    for (bool offline : {false, true}) {
        SetOnline(!offline);
        panel->SetActive(true);
        rate->ButtonAnotherTime();
        EXPECT_FALSE(panel->activeSelf());
        // Events pile up over both passes, so back() is the one from the latest press, and the
        // total of 2 below means one report per press.
        EXPECT_EQ(engine::Services::Analytics().events().back().params, nlohmann::json({{"State", "No"}}));
    }
    EXPECT_EQ(engine::Services::Analytics().events().size(), 2u);
    EXPECT_EQ(state->RatedGame, 0);
}

TEST_F(RateUsTest, ClickTogglesThePanelWithAPopEachTime) {
    ForgetSounds();
    rate->Click();
    EXPECT_TRUE(panel->activeSelf());
    rate->Click();
    EXPECT_FALSE(panel->activeSelf());
    // Both clicks toggle the panel with no frame between them; the pops are counted after one
    // frame has run.
    Frames(1);
    EXPECT_EQ(Played("audio/pop.ogg"), 2);
}

}  // namespace
