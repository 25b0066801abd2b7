/*
 * Checks the way from a request to the next scene: which scene and screen follow, how long the
 * cover takes, how often progress is stored and what is asked of the advertising service. SetUp
 * goes through the boot scene to the main menu, so the managers come from the scenes as in the
 * game. A test then makes its request inside Follow, which runs frames until a scene is activated
 * and sums up the trace in an Outcome. Managers and services carry over from case to case within a
 * test, so the loops set their starting state themselves and let the new scene uncover itself
 * before the next request.
 */
#include "core_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/services/advertising_service.h"
#include "game/core/add_controller.h"
#include "game/core/game_state.h"
#include "game/core/screen_controller.h"
#include "game/visuals/fading.h"

#include <functional>

using namespace game;
using core_testing::CoreTest;
using engine::Services;
using GlobalEnums::ScreenType;

namespace {

constexpr double kFrame = 1 / 60.0;
// About 0.526 s, or 31.6 frames of 1/60 s, so a scene can be fully covered in the 32nd frame at
// the earliest.
constexpr double kFade = 1 / 1.9;

struct Outcome {
    bool activated = false;
    std::string scene;
    double seconds = 0;          // from the request to the new scene
    // Covers lie between 0 and 1, so -1 means that there was no cover to read.
    float coverBeforeSwitch = -1;  // the old scene's cover in the last frame it was shown
    bool stored = false;         // any store event since the request
    int saves = 0;               // times the progress was stored since the request
};

// One SaveGameState writes every kept setting once; "PlayMusic" is the first of them.
int SavesIn(const std::vector<nlohmann::json>& stores) {
    // The operation is tested first, so the key is looked up only on events that set an integer.
    // Each match adds 1, which makes two saves give 2 however many settings each one writes.
    int saves = 0;
    for (const auto& e : stores) saves += e["op"] == "set-int" && e["key"] == "PlayMusic";
    return saves;
}

class NavigationTest : public CoreTest {
protected:
    void SetUp() override {
        // A failed ASSERT inside LoadNow leaves only LoadNow; it is the check on the next line
        // that stops SetUp.
        LoadNow("Boot");
        ASSERT_GT(RunUntilScene("MenuMain1"), 0);
        Run(1);  // the menu has uncovered itself; an interstitial has been fetched
        // The two accessors below dereference these without a check, so SetUp must not finish
        // without them.
        ASSERT_TRUE(GameState::Instance);
        ASSERT_TRUE(ScreenController::Instance);
    }
    GameState& state() { return *GameState::Instance; }
    ScreenController& screens() { return *ScreenController::Instance; }

    // Makes the request and runs frames until a scene has been activated (or `maxSeconds` passed).
    Outcome Follow(const std::function<void()>& request, double maxSeconds = 2) {
        // The Outcome counts what is in the trace, so events from before the request have to go.
        trace.Clear();
        // Looked up before the request, while the old scene is active. The scene change takes the
        // cover away, and the Ref then turns false instead of dangling.
        engine::Ref<Fading> cover(Fading::OfMainCamera());
        const double start = engine::Time::timeAsDouble();
        request();
        Outcome out;
        while (engine::Time::timeAsDouble() - start < maxSeconds && !out.activated) {
            // Read before each frame, so after the switch this still holds the value of the old
            // scene's last frame; read after the frame, the cover could already be gone.
            if (cover) out.coverBeforeSwitch = cover->alpha;
            world.Frame(1 / 60.0f);
            for (auto& e : trace.Of("scene"))
                if (e["phase"] == "activated") out.activated = true, out.scene = e["name"];
        }
        // Includes the frame in which the scene was activated. When nothing was activated, this is
        // roughly the time limit.
        out.seconds = engine::Time::timeAsDouble() - start;
        out.stored = !trace.Of("store").empty();
        out.saves = SavesIn(trace.Of("store"));
        return out;
    }
    Outcome FollowPost(const std::string& message) {
        return Follow([&] { Post(message); });
    }
    void ExpectStoredOnceThenQuit(const std::function<void()>& quit) {
        // A value other than the default marks the save, so that finding 3 in the store proves it
        // was written after this line.
        state().levelDificculty = 3;
        trace.Clear();
        quit();
        // No frame has run since the request, so the store must have been written within the call
        // itself and not by the waiting routine.
        EXPECT_EQ(Services::Storage().GetInt("LevelDificculty"), 3) << "stored before the wait";
        // The wait of a quarter of a second is 15 frames. It is caught between 12 frames, when the
        // quit must not have come, and 18, when it must.
        Run(0.2);
        EXPECT_FALSE(Services::Application().quitRequested());
        Run(0.1);
        EXPECT_TRUE(Services::Application().quitRequested());
        EXPECT_EQ(SavesIn(trace.Of("store")), 1);
        EXPECT_TRUE(trace.Of("scene").empty());  // quitting loads nothing
    }
    // Keeps the order of the operations, so comparing the list checks both what was asked and that
    // nothing else was.
    std::vector<std::string> AdOps() const {
        std::vector<std::string> ops;
        for (auto& e : trace.Of("ads")) ops.push_back(e["op"]);
        return ops;
    }
};

}  // namespace

TEST_F(NavigationTest, EveryRequestReachesItsSceneCoveredStoredAndUnlocked) {
    struct Case {
        const char* message;
        const char* scene;
        ScreenType screen;
    } cases[] = {
        {"ScreenToTaskAdd10", "LevelTaskAdd", ScreenType::TaskAdd10},
        {"ScreenToTaskAdd20", "LevelTaskAdd", ScreenType::TaskAdd20},
        {"ScreenToTaskAdd30", "LevelTaskAdd", ScreenType::TaskAdd30},
        {"ScreenToTaskAdd50", "LevelTaskAdd", ScreenType::TaskAdd50},
        {"ScreenToTaskAdd100", "LevelTaskAdd", ScreenType::TaskAdd100},
        {"ScreenToTaskSub10", "LevelTaskSub", ScreenType::TaskSub10},
        {"ScreenToTaskSub20", "LevelTaskSub", ScreenType::TaskSub20},
        {"ScreenToTaskSub30", "LevelTaskSub", ScreenType::TaskSub30},
        {"ScreenToTaskSub50", "LevelTaskSub", ScreenType::TaskSub50},
        {"ScreenToTaskSub100", "LevelTaskSub", ScreenType::TaskSub100},
        {"ScreenToMenuAdd", "MenuLevelAdd", ScreenType::MenuAdd},
        {"ScreenToMenuSub", "MenuLevelSub", ScreenType::MenuSub},
    };
    // The cases follow each other without a restart, each leaving the scene the one before it
    // reached; only the first starts in the main menu.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Locked by hand, so that finding it unlocked below proves the road did it.
        state().gUIfreeToClick = false;
        const Outcome out = FollowPost(c.message);
        ASSERT_TRUE(out.activated);
        EXPECT_EQ(out.scene, c.scene);
        EXPECT_EQ(state().enumScreenType, c.screen);
        EXPECT_TRUE(state().gUIfreeToClick);
        EXPECT_TRUE(out.stored);
        EXPECT_FLOAT_EQ(out.coverBeforeSwitch, 1.0f);  // the old scene was fully covered
        EXPECT_GE(out.seconds, kFade);
        // With the bound above this allows frames 32 to 34: the cover needs 31.6 frames, and three
        // more give 34.6.
        EXPECT_LE(out.seconds, kFade + 3 * kFrame);
        // One removal and nothing else: an advert shown on the way would be a second entry.
        EXPECT_EQ(AdOps(), (std::vector<std::string>{"remove-banner"}));
        Run(0.6);  // let the new scene uncover itself
    }
}

TEST_F(NavigationTest, StepsBackAndUp) {
    struct Case {
        const char* what;
        ScreenType from;
        // Lets one table mix Back and ScreenUp, which take no arguments and differ only in where
        // they lead.
        void (ScreenController::*action)();
        const char* scene;  // "" when no scene is loaded
        ScreenType to;
        bool stores;
    } cases[] = {
        {"back from a range-30 subtraction level", ScreenType::TaskSub30, &ScreenController::Back, "MenuLevelSub",
         ScreenType::MenuSub, true},
        {"back from a range-30 addition level", ScreenType::TaskAdd30, &ScreenController::Back, "MenuLevelAdd",
         ScreenType::MenuAdd, true},
        {"back from TaskOrder", ScreenType::TaskOrder, &ScreenController::Back, "MenuLevelSub", ScreenType::MenuSub,
         true},
        {"back from an addition level", ScreenType::TaskAdd100, &ScreenController::Back, "MenuLevelAdd",
         ScreenType::MenuAdd, true},
        {"back from a level menu", ScreenType::MenuAdd, &ScreenController::Back, "MenuMain1", ScreenType::MainMenu,
         false},
        {"back in the main menu", ScreenType::MainMenu, &ScreenController::Back, "MenuMain1", ScreenType::MainMenu,
         false},
        {"up from a range-30 level enters it again", ScreenType::TaskAdd30, &ScreenController::ScreenUp,
         "LevelTaskAdd", ScreenType::TaskAdd30, true},
        {"up from a subtraction level", ScreenType::TaskSub50, &ScreenController::ScreenUp, "MenuLevelSub",
         ScreenType::MenuSub, true},
        {"up from a level menu", ScreenType::MenuSub, &ScreenController::ScreenUp, "MenuMain1",
         ScreenType::MainMenu, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The step goes by this field and not by the scene on show: the first case steps back from
        // a subtraction level while the main menu is still active.
        state().enumScreenType = c.from;
        const Outcome out = Follow([&] { (screens().*c.action)(); });
        ASSERT_TRUE(out.activated);
        EXPECT_EQ(out.scene, c.scene);
        EXPECT_EQ(state().enumScreenType, c.to);
        EXPECT_EQ(out.stored, c.stores);
        // A plain check for store events would miss progress that is stored twice, so the saves
        // are counted.
        EXPECT_EQ(out.saves, c.stores ? 1 : 0) << "a step stores the progress once";
        EXPECT_TRUE(state().gUIfreeToClick);
        Run(0.6);
    }
}

TEST_F(NavigationTest, BackInTheMainMenuWaitsAFifthOfASecondBeforeTheCover) {
    const Outcome out = FollowPost("Back");
    ASSERT_TRUE(out.activated);
    EXPECT_EQ(out.scene, "MenuMain1");
    EXPECT_FALSE(out.stored);
    // The wait of 0.2 s and the cover of 0.526 s make 43.6 frames, so the switch falls in frames
    // 44 to 46. Without the wait it would come about 12 frames earlier and fail here.
    EXPECT_GE(out.seconds, 0.2 + kFade);
    EXPECT_LE(out.seconds, 0.2 + kFade + 3 * kFrame);
}

TEST_F(NavigationTest, UpFromTheMainMenuStoresOnceAndQuitsAfterAQuarterSecond) {
    ExpectStoredOnceThenQuit([&] { screens().ScreenUp(); });
    // The screen changes to Quit although no scene is loaded for it.
    EXPECT_EQ(state().enumScreenType, ScreenType::Quit);
}

TEST_F(NavigationTest, QuitGameStoresOnceAndQuitsAfterAQuarterSecond) {
    ExpectStoredOnceThenQuit([&] { screens().QuitGame(); });
}

TEST_F(NavigationTest, TaskOrderStoresAndUnlocksAndGoesNowhere) {
    state().enumScreenType = ScreenType::TaskOrder;
    state().gUIfreeToClick = false;
    // The limit of 1.5 s is almost three times the length of a cover, so a scene that loads late
    // would still be noticed.
    const Outcome out = Follow([&] { screens().ScreenChanged(false); }, 1.5);
    EXPECT_FALSE(out.activated);
    EXPECT_TRUE(out.stored);
    EXPECT_TRUE(state().gUIfreeToClick);
    EXPECT_TRUE(trace.Of("scene").empty());
}

TEST_F(NavigationTest, ProgressIsStoredWithBestScoresOnlyWhereTheyRose) {
    // Written straight into the store after the state has loaded, so store and memory differ: 9
    // stays because memory has 5, while ScoreSub10, with nothing stored, takes the 4.
    Services::Storage().SetInt("ScoreAdd20", 9);
    state().ScoreAdd20 = 5;
    state().ScoreSub10 = 4;
    FollowPost("ScreenToMenuAdd");
    EXPECT_EQ(Services::Storage().GetInt("ScoreAdd20"), 9);
    EXPECT_EQ(Services::Storage().GetInt("ScoreSub10"), 4);
    // Raised in memory only. Back from the level menu leaves the stored 9 alone, and the next
    // request that stores brings it to 11.
    state().ScoreAdd20 = 11;
    Run(0.6);
    FollowPost("Back");  // from a level menu, back does not store
    EXPECT_EQ(Services::Storage().GetInt("ScoreAdd20"), 9);
    Run(0.6);
    FollowPost("ScreenToMenuSub");
    EXPECT_EQ(Services::Storage().GetInt("ScoreAdd20"), 11);
}

TEST_F(NavigationTest, TheInterstitialVariantShowsNoAdvertBecauseAHeldLoadIsNeverComplete) {
    // An advert is ready, so its absence below comes from the road taken and not from an empty
    // service.
    ASSERT_TRUE(Services::Advertising().IsInterstitialReady());
    const Outcome out = Follow([&] { screens().ScreenToMenuAddWithInterstitial(); });
    ASSERT_TRUE(out.activated);
    EXPECT_EQ(out.scene, "MenuLevelAdd");
    EXPECT_TRUE(AdOps().empty());  // not even the banner is hidden on this road
}

TEST_F(NavigationTest, TheBannerVariantShowsTheBannerAtTheEnd) {
    const Outcome out =
        Follow([&] { screens().StartRoutine(screens().WaitingMethodForStartLevelWithBanner("MenuLevelSub", 0)); });
    ASSERT_TRUE(out.activated);
    // This road shows the banner without removing one first, so the list has a single entry.
    EXPECT_EQ(AdOps(), (std::vector<std::string>{"show-banner"}));
    // A cast to a reference throws when the service is of another type, so the test fails here and
    // does not go on with a null pointer.
    const auto& ads = dynamic_cast<engine::OfflineAdvertising&>(Services::Advertising());
    EXPECT_EQ(ads.banners().count("defaultBanner"), 1u);
}

TEST_F(NavigationTest, OfTwoRequestsInOneFrameTheLaterWinsBehindItsOwnCover) {
    // Both posts run before the next frame, so the first request is under way but has not loaded
    // anything when the second replaces it.
    const Outcome out = Follow([&] {
        Post("ScreenToMenuAdd");
        Post("ScreenToMenuSub");
    });
    ASSERT_TRUE(out.activated);
    EXPECT_EQ(out.scene, "MenuLevelSub");
    EXPECT_FLOAT_EQ(out.coverBeforeSwitch, 1.0f);
    // Gives the replaced request time to load its scene after all. Nothing clears the trace in
    // between, so the count below also includes the switch that Follow saw.
    Run(1);
    int activations = 0;
    for (auto& e : trace.Of("scene")) activations += e["phase"] == "activated";
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(scenes().activeSceneName(), "MenuLevelSub");
}

TEST_F(NavigationTest, ASceneThatCannotLoadIsUncoveredAgain) {
    // Taken before the request, as the same cover must still be there afterwards: the old scene is
    // not left when the load fails.
    engine::Ref<Fading> cover(Fading::OfMainCamera());
    const Outcome out =
        Follow([&] { screens().StartRoutine(screens().WaitingMethodForStartLevel("NoSuchScene", 0)); }, 1);
    EXPECT_FALSE(out.activated);
    EXPECT_TRUE(trace.Logged("error", "NoSuchScene"));
    EXPECT_EQ(scenes().activeSceneName(), "MenuMain1");
    ASSERT_TRUE(cover);
    // Direction -1 lowers the cover again; if it stayed up, the player would be stuck behind it in
    // a scene that still runs.
    EXPECT_EQ(cover->fadeDirection, -1);
    // These 36 frames are enough even from full cover, which needs 31.6 to clear.
    Run(0.6);
    EXPECT_FLOAT_EQ(cover->alpha, 0.0f);
}

TEST_F(NavigationTest, ASceneWithoutAFadeCanStillBeLeft) {
    scenes().LoadScene("NoFade");
    ASSERT_GT(RunUntilScene("NoFade"), 0);
    // There is no cover to read in this scene, which is why Follow tests its Ref first;
    // coverBeforeSwitch is therefore not checked here.
    const Outcome out = FollowPost("ScreenToMenuSub");
    ASSERT_TRUE(out.activated);
    EXPECT_EQ(out.scene, "MenuLevelSub");
    EXPECT_TRUE(trace.Logged("error", "has no Fading"));
}

TEST_F(NavigationTest, ManagersKeepTheirMessagesAcrossScenesAndOldObserversAreSkipped) {
    // Belongs to the menu scene and goes away with it, unlike the game state, which survives scene
    // loads.
    auto* local = world.CreateObject("MenuListener")->AddComponent<testing_support::Recorder>();
    world.bus().Register(local, "SaveGameState");
    EXPECT_EQ(world.bus().Post(nullptr, "SaveGameState"), 1);  // the recorder has no such handler
    FollowPost("ScreenToMenuAdd");
    Run(0.6);
    FollowPost("ScreenToMenuSub");
    const auto* observers = world.bus().Observers("SaveGameState");
    ASSERT_NE(observers, nullptr);
    EXPECT_EQ(observers->size(), 1u);  // the manager once; the gone listener's entry was dropped
    trace.Clear();
    EXPECT_EQ(world.bus().Post(nullptr, "SaveGameState"), 1);
    // The returned 1 says that someone handled the message; the store events show that it was the
    // game state, which has really saved.
    EXPECT_FALSE(trace.Of("store").empty());
}

// Every screen kind, both ways up: the boundaries between the menus, the addition levels, the
// subtraction levels and TaskOrder are where a step in the wrong direction would hide.
TEST_F(NavigationTest, EveryScreenStepsBackAndUpToItsPlace) {
    enum class Action { Back, Up };
    struct Case {
        ScreenType from;
        Action action;
        const char* scene;  // "" when no scene is loaded
        ScreenType to;
        bool stores;
        bool quits;
    };
    const ScreenType S_Quit = ScreenType::Quit, S_Main = ScreenType::MainMenu, S_Add = ScreenType::MenuAdd,
                     S_Sub = ScreenType::MenuSub;
    // Back stores progress only when it leaves a level, while ScreenUp stores from every screen.
    // Up from a range-30 level enters the same level again, up from TaskOrder stays where it is,
    // and up from the main menu or Quit ends the game.
    const Case cases[] = {
        {S_Quit, Action::Back, "MenuMain1", S_Main, false, false},
        {S_Main, Action::Back, "MenuMain1", S_Main, false, false},
        {S_Add, Action::Back, "MenuMain1", S_Main, false, false},
        {S_Sub, Action::Back, "MenuMain1", S_Main, false, false},
        {ScreenType::TaskAdd10, Action::Back, "MenuLevelAdd", S_Add, true, false},
        {ScreenType::TaskAdd20, Action::Back, "MenuLevelAdd", S_Add, true, false},
        {ScreenType::TaskAdd30, Action::Back, "MenuLevelAdd", S_Add, true, false},
        {ScreenType::TaskAdd50, Action::Back, "MenuLevelAdd", S_Add, true, false},
        {ScreenType::TaskAdd100, Action::Back, "MenuLevelAdd", S_Add, true, false},
        {ScreenType::TaskSub10, Action::Back, "MenuLevelSub", S_Sub, true, false},
        {ScreenType::TaskSub20, Action::Back, "MenuLevelSub", S_Sub, true, false},
        {ScreenType::TaskSub30, Action::Back, "MenuLevelSub", S_Sub, true, false},
        {ScreenType::TaskSub50, Action::Back, "MenuLevelSub", S_Sub, true, false},
        {ScreenType::TaskSub100, Action::Back, "MenuLevelSub", S_Sub, true, false},
        {ScreenType::TaskOrder, Action::Back, "MenuLevelSub", S_Sub, true, false},

        {S_Quit, Action::Up, "", S_Quit, true, true},
        {S_Main, Action::Up, "", S_Quit, true, true},
        {S_Add, Action::Up, "MenuMain1", S_Main, true, false},
        {S_Sub, Action::Up, "MenuMain1", S_Main, true, false},
        {ScreenType::TaskAdd10, Action::Up, "MenuLevelAdd", S_Add, true, false},
        {ScreenType::TaskAdd20, Action::Up, "MenuLevelAdd", S_Add, true, false},
        {ScreenType::TaskAdd30, Action::Up, "LevelTaskAdd", ScreenType::TaskAdd30, true, false},
        {ScreenType::TaskAdd50, Action::Up, "MenuLevelAdd", S_Add, true, false},
        {ScreenType::TaskAdd100, Action::Up, "MenuLevelAdd", S_Add, true, false},
        {ScreenType::TaskSub10, Action::Up, "MenuLevelSub", S_Sub, true, false},
        {ScreenType::TaskSub20, Action::Up, "MenuLevelSub", S_Sub, true, false},
        {ScreenType::TaskSub30, Action::Up, "LevelTaskSub", ScreenType::TaskSub30, true, false},
        {ScreenType::TaskSub50, Action::Up, "MenuLevelSub", S_Sub, true, false},
        {ScreenType::TaskSub100, Action::Up, "MenuLevelSub", S_Sub, true, false},
        {ScreenType::TaskOrder, Action::Up, "", ScreenType::TaskOrder, true, false},
    };
    int quits = 0;
    // Counting shows a second request within a case, and the count can be put back to 0 before the
    // next one.
    Services::Application().SetQuitHandler([&] { ++quits; });
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.action == Action::Back ? "Back" : "ScreenUp") << " from screen "
                                          << GlobalEnums::ToInt(c.from));
        state().enumScreenType = c.from;
        state().gUIfreeToClick = false;
        quits = 0;
        // The longest road, back in the main menu, takes about 0.73 s, so 1.5 s covers each of
        // them and shows that a case without a scene really loads none.
        const Outcome out = Follow(
            [&] { c.action == Action::Back ? screens().Back() : screens().ScreenUp(); }, 1.5);
        // A case without a scene has an empty name in the table, so one comparison covers both
        // arriving at the right place and going nowhere.
        EXPECT_EQ(out.activated ? out.scene : std::string(), c.scene);
        EXPECT_EQ(state().enumScreenType, c.to);
        EXPECT_EQ(out.stored, c.stores);
        EXPECT_EQ(quits, c.quits ? 1 : 0);
        EXPECT_TRUE(state().gUIfreeToClick);
        // Every road to a scene takes the banner down first.
        EXPECT_EQ(AdOps(), *c.scene ? std::vector<std::string>{"remove-banner"} : std::vector<std::string>{});
        Run(0.6);
    }
}

TEST_F(NavigationTest, WithoutAGameStateEveryStepSaysSoAndGoesNowhere) {
    // The controller stays alive and only its partner goes. From here on state() must not be
    // called, as it dereferences the Instance.
    engine::Destroy(GameState::Instance->gameObject());
    // Destruction takes effect with the frames, and the Ref checked next is empty only after that.
    Run(0.1);
    ASSERT_FALSE(GameState::Instance);
    const std::function<void()> steps[] = {
        [&] { screens().Back(); },
        [&] { screens().ScreenUp(); },
        [&] { screens().ScreenChanged(false); },
        [&] { Post("ScreenToMenuAdd"); },
        [&] { Post("ScreenToTaskSub20"); },
    };
    for (const auto& step : steps) {
        // Each step has to log the error itself; the line of the step before must not count for
        // it.
        trace.Clear();
        step();
        // A second is longer than the cover of 0.526 s, so a scene load that was started despite
        // the error would show in the trace.
        Run(1);
        EXPECT_TRUE(trace.Logged("error", "there is no GameState"));
        EXPECT_TRUE(trace.Of("scene").empty());
    }
}
