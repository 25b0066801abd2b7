/*
 * Starts the game in a test world and follows it from the Boot scene to the main menu, checking
 * which managers exist and which of them last. The Loader makes the managers, which survive scene
 * changes and are reached through static instances, so a later Loader or copies placed in a scene
 * must leave the first ones in charge. The splash loader tests count frames to pin down when the
 * hand-over message goes out. Others cover the singleton bases, the get-or-add helper and the
 * state report used by automation.
 */
#include "core_fixture.h"

#include "engine/animation/animation_module.h"
#include "engine/audio/audio_module.h"
#include "engine/automation/automation_hooks.h"
#include "engine/core/game_object.h"
#include "engine/data/assets.h"
#include "engine/core/time.h"
#include "engine/particles/register_particle_types.h"
#include "engine/physics/register_physics_types.h"
#include "engine/ui/register_ui_types.h"
#include "game/core/add_controller.h"
#include "game/core/ambra_singleton.h"
#include "game/core/game_state.h"
#include "game/core/get_or_add_component.h"
#include "game/core/launch_request.h"
#include "game/core/loader.h"
#include "game/core/screen_controller.h"
#include "game/core/splash_screen.h"
#include "game/core/splash_screen_loader.h"
#include "game/visuals/fading.h"

using namespace game;
using core_testing::CoreTest;
using core_testing::StandInEffectsHelper;
using core_testing::StandInSoundManager;

namespace {

// Count looks types up by these names, so the sound and effects managers are listed under the
// class names the fixture uses for them.
const char* const kManagerTypes[] = {"GameState", "StandInSoundManager", "ScreenController", "StandInEffectsHelper",
                                     "AddController"};

class BootTest : public CoreTest {
protected:
    void ExpectOneOfEachManager() {
        // EXPECT rather than ASSERT, so that one wrong count does not hide the others.
        for (const char* type : kManagerTypes) EXPECT_EQ(Count(type), 1) << type;
    }
};

}  // namespace

TEST_F(BootTest, AColdStartMakesOneOfEachManagerInOrderAndTheyOutliveTheBootScene) {
    LoadNow("Boot");
    ExpectOneOfEachManager();
    // Each manager's own creation step ran before the next one was made.
    EXPECT_TRUE(StandInSoundManager::Instance->sawGameState);
    // Together with the check above this fixes a chain: the game state comes before the sound
    // manager, and the sound manager before the effects helper.
    EXPECT_TRUE(StandInEffectsHelper::Instance->sawSoundManager);
    // The casts give the three managers one common type, which the braced list needs.
    for (engine::Component* m : {static_cast<engine::Component*>(GameState::Instance.get()),
                                 static_cast<engine::Component*>(ScreenController::Instance.get()),
                                 static_cast<engine::Component*>(AddController::Instance.get())}) {
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->gameObject()->survivesSceneLoad());
    }
    // The managers stand where the Loader stands.
    EXPECT_EQ(GameState::Instance->transform().position(), world.Find("Loader")->transform().position());
    // Leaving the boot scene takes its Loader away, while the managers it made must all still be
    // counted once.
    ASSERT_GT(RunUntilScene("MenuMain1"), 0);
    ExpectOneOfEachManager();
    EXPECT_EQ(world.Find("Loader"), nullptr);
}

TEST_F(BootTest, ALaterSceneWithALoaderMakesNone) {
    LoadNow("Boot");
    const engine::Ref<GameState> first = GameState::Instance;
    ASSERT_GT(RunUntilScene("MenuMain1"), 0);
    scenes().LoadScene("SecondWithLoader");
    ASSERT_GT(RunUntilScene("SecondWithLoader"), 0);
    // Gives the new scene's Loader time to act before the managers are counted, so a second set
    // would show up here.
    testing_support::RunFrames(world, 2);
    ExpectOneOfEachManager();
    EXPECT_EQ(GameState::Instance, first);
}

TEST_F(BootTest, CopiesPlacedInASceneRemoveThemselvesAtTheEndOfTheFrame) {
    LoadNow("Boot");
    ASSERT_GT(RunUntilScene("MenuMain1"), 0);
    const engine::Ref<GameState> state = GameState::Instance;
    const engine::Ref<ScreenController> screens = ScreenController::Instance;
    const engine::Ref<AddController> ads = AddController::Instance;
    // Serves as a mark on the first game state: after the copies have come and gone, the 2 must
    // still be there.
    state->levelDificculty = 2;
    scenes().LoadScene("WithCopies");
    world.Frame(1 / 60.0f);  // the copies are made at the end of this frame...
    ASSERT_EQ(scenes().activeSceneName(), "WithCopies");
    const auto copies = world.FindObjectsOfType<GameState>();
    ASSERT_EQ(copies.size(), 2u);  // the copy is still there, marked for removal
    // Index 1 is taken as the newer of the two. It has already marked itself for removal in the
    // frame that made it.
    EXPECT_TRUE(copies[1]->destroyPending());
    // A reference turns empty once its object is gone, which a plain pointer could not show after
    // the next frame.
    const engine::Ref<GameState> copy(copies[1]);
    world.Frame(1 / 60.0f);  // ...and removed at the end of the next
    EXPECT_FALSE(copy);
    EXPECT_EQ(GameState::Instance, state);
    EXPECT_EQ(ScreenController::Instance, screens);
    EXPECT_EQ(AddController::Instance, ads);
    EXPECT_EQ(state->levelDificculty, 2);
    ExpectOneOfEachManager();
}

TEST_F(BootTest, ALoaderWithAMissingTemplateNamesItAndMakesTheRest) {
    auto* holder = world.CreateObject("Loader");
    {
        // The inner block sets when the Loader wakes: at its closing brace, with both paths filled
        // in. Without the deferral it would wake inside AddComponent and find no templates at all.
        // The counts below need no frame, since the managers are made during that awake step.
        engine::World::AwakeDeferral whole(world);
        auto* loader = holder->AddComponent<Loader>();
        loader->gameStateManager.SetPath("prefabs/GameState.json");
        loader->addController.SetPath("prefabs/AddController.json");
    }
    EXPECT_EQ(Count("GameState"), 1);
    EXPECT_EQ(Count("AddController"), 1);
    EXPECT_EQ(Count("ScreenController"), 0);
    // Three of the five templates were left unset. Each is reported by name, and the Loader
    // carries on past them, as the AddController made above shows.
    EXPECT_TRUE(trace.Logged("error", "has no template for the SoundManager"));
    EXPECT_TRUE(trace.Logged("error", "has no template for the ScreenController"));
    EXPECT_TRUE(trace.Logged("error", "has no template for the SpecialEffectsHelper"));
}

TEST_F(BootTest, TheSplashStartsItsLoadOnceAndTheCommandLineMayPickTheScene) {
    // An empty option falls back to the main menu, while a scene name replaces it.
    struct Case {
        const char* sceneOption;
        const char* expected;
    } cases[] = {{"", "MenuMain1"}, {"LevelTaskSub", "LevelTaskSub"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // A world for each case keeps scenes and launch options apart. The option has to be stored
        // before Boot is loaded, because the splash reads it from there on.
        engine::World w;
        w.Local<game::LaunchRequest>().scene = c.sceneOption;
        engine::SceneManager::Of(w).LoadSceneNow("Boot");
        // Drops the events of loading Boot itself, so that the first entry left belongs to the
        // load the splash starts.
        trace.Clear();
        testing_support::RunFrames(w, 6);
        const auto loads = trace.Of("scene");
        ASSERT_GE(loads.size(), 1u);
        EXPECT_EQ(loads[0]["phase"], "load-start");
        EXPECT_EQ(loads[0]["name"], c.expected);
        int starts = 0;
        // Each comparison adds 1 or 0, so the total is the number of loads started within the six
        // frames; a splash that asked again on a later frame would make it 2.
        for (auto& e : loads) starts += e["phase"] == "load-start";
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(engine::SceneManager::Of(w).activeSceneName(), c.expected);
    }
}

TEST_F(BootTest, HideRemovesTheSplashAndIsHarmlessWithoutOne) {
    // Called before any splash exists, to show that this does nothing.
    SplashScreen::Hide();
    auto* splash = world.CreateObject("Splash")->AddComponent<SplashScreen>();
    engine::Ref<engine::GameObject> object(splash->gameObject());
    SplashScreen::Hide();
    // Hide marks the object and the frame's end removes it, so the reference only turns empty
    // after this frame.
    world.Frame(1 / 60.0f);
    EXPECT_FALSE(object);
}

namespace {
class SplashLoaderTest : public CoreTest {
protected:
    // The frame counts (from the loader's first frame) of its hand-over posts.
    std::vector<int64_t> Posts(bool sendDone, double doneAt, double seconds, float delay = 3) {
        auto* loader = world.CreateObject("SplashLoader")->AddComponent<SplashScreenLoader>();
        // Set before the loader's first frame, where the countdown begins.
        loader->delayTime = delay;
        auto* listener = world.CreateObject("Listener")->AddComponent<testing_support::Recorder>();
        listener->label = "listener";
        world.bus().Register(listener, "ScreenToTrainDirect");
        std::vector<int64_t> posts;
        const int frames = static_cast<int>(seconds * 60);
        for (int f = 1; f <= frames; ++f) {
            // Remembering the length first means each pass scans just the posts made since, so
            // none is counted for two frames.
            const size_t before = trace.Of("post").size();
            world.Frame(1 / 60.0f);
            // LessonDone goes out after the frame has run, so the loader can only answer it in the
            // next one. The small tolerance absorbs rounding in the summed 1/60 s steps, and the
            // check on done stops the message from being sent again once it has arrived.
            if (sendDone && engine::Time::timeAsDouble() >= doneAt - 1e-9 && !loader->done) Post("LessonDone");
            // The new entries include LessonDone itself, hence the filter by name.
            for (size_t i = before; i < trace.Of("post").size(); ++i)
                if (trace.Of("post")[i]["name"] == "ScreenToTrainDirect") posts.push_back(f);
        }
        return posts;
    }
};
}  // namespace

// Six seconds are twice the delay, so the time running out is not enough without LessonDone.
TEST_F(SplashLoaderTest, WithoutLessonDoneNothingIsPosted) { EXPECT_TRUE(Posts(false, 0, 6).empty()); }

TEST_F(SplashLoaderTest, LessonDoneEarlyPostsOnTheFirstFrameAfterTheTimeRanOut) {
    // Its first frame counts down 1/60 s; 180 frames make 3 s, so frame 181 is the first after.
    EXPECT_EQ(Posts(true, 1.0, 6), (std::vector<int64_t>{181}));
}

TEST_F(SplashLoaderTest, LessonDoneLatePostsOnTheNextFrameOnce) {
    // Done arrives between frames 240 and 241; the loader posts in frame 241 and then stays idle.
    EXPECT_EQ(Posts(true, 4.0, 6), (std::vector<int64_t>{241}));
}

TEST_F(SplashLoaderTest, ADoneSetInTheSceneAndNoDelayPostsOnTheSecondFrame) {
    auto* loader = world.CreateObject("SplashLoader")->AddComponent<SplashScreenLoader>();
    // With done already set and no delay, both conditions hold from the start, so the post is made
    // within the first frame and the loader turns itself off.
    loader->done = true;
    loader->delayTime = 0;
    world.Frame(1 / 60.0f);
    EXPECT_TRUE(loader->off);  // timer 0 at the first frame: posts at once
    EXPECT_EQ(trace.Of("post").size(), 1u);
}

namespace {
// Used to test the base that looks for an instance in the world and makes one if there is none.
class Solo final : public AmbraSingleton<Solo> {
    ENGINE_COMPONENT(Solo)
};
// Used to test the base that keeps its first instance across scenes and removes later ones.
class Keeper final : public AmbraSingletonPersistent<Keeper> {
    ENGINE_COMPONENT(Keeper)
};
class Extra final : public engine::Component {
    ENGINE_COMPONENT(Extra)
};
}  // namespace

TEST_F(CoreTest, SingletonBasesFindOrMakeTheirInstance) {
    Solo* placed = world.CreateObject("Placed")->AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), placed);
    world.Destroy(placed->gameObject());
    // Destroy takes effect at the end of a frame, so the placed instance is only gone after this
    // one.
    world.Frame(1 / 60.0f);
    Solo* made = Solo::Instance();  // none left: one is made, on an object of its own
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "Solo");
    EXPECT_TRUE(made->gameObject()->survivesSceneLoad());
    // Asking again must return the instance just made, not make another.
    EXPECT_EQ(Solo::Instance(), made);
}

TEST_F(CoreTest, APersistentSingletonKeepsTheFirstAndDropsLaterCopies) {
    Keeper* first = world.CreateObject("First")->AddComponent<Keeper>();
    // The reference is to the object, not the component: a later copy takes its whole object with
    // it, so nothing else should share that object.
    engine::Ref<engine::GameObject> second(world.CreateObject("Second"));
    second->AddComponent<Keeper>();
    EXPECT_TRUE(first->gameObject()->survivesSceneLoad());
    // Both instances log on waking, so the copy also writes its line before it is dropped.
    EXPECT_EQ(trace.Logs("info").size(), 2u);
    EXPECT_EQ(trace.Logs("info")[0], "******* AWAKE AmbraSingletonPersistent***********");
    world.Frame(1 / 60.0f);
    EXPECT_FALSE(second);
    EXPECT_EQ(Keeper::Instance(), first);
}

TEST_F(CoreTest, GetOrAddComponentAddsOnlyWhenMissing) {
    // Any component will do as the handle; the helper adds to the object that holds it.
    auto* anchor = world.CreateObject("A")->AddComponent<testing_support::Recorder>();
    Extra* added = GetOrAddComponent<Extra>(anchor);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(GetOrAddComponent<Extra>(anchor), added);
    EXPECT_EQ(anchor->gameObject()->GetComponents<Extra>().size(), 1u);
    // A null handle gives null back, so callers can pass one on without checking first.
    EXPECT_EQ(GetOrAddComponent<Extra>(nullptr), nullptr);
}

TEST_F(CoreTest, TheGamesOwnBootSceneReachesTheMainMenuWithItsManagers) {
    // The real scenes use every kind of engine component, as the game binary registers them.
    engine::RegisterUiTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterParticleTypes();
    engine::RegisterAnimationTypes();
    engine::RegisterAudioTypes();
    engine::Assets::SetRoot(std::string(SKYSUMS_SOURCE_DIR) + "/assets");
    // Templates cached under another asset root must not be reused for the real scenes, so the
    // cache is emptied before Boot is loaded.
    engine::Assets::ClearCache();
    LoadNow("Boot");
    ASSERT_GT(RunUntilScene("MenuMain1"), 0);
    for (const char* type : {"GameState", "ScreenController", "AddController"}) EXPECT_EQ(Count(type), 1) << type;
    EXPECT_NE(Fading::OfMainCamera(), nullptr);
    // Nothing in this test sets the id, so it has to come from the game's own scene or template
    // data.
    EXPECT_FALSE(AddController::Instance->bannerId.empty());
}

TEST_F(CoreTest, TheStateCommandReportsTheGameStatesFields) {
    // Without a game state the report is an empty object rather than null, so a reader can look up
    // fields in either case.
    EXPECT_EQ(engine::Automation::GameStateFields(), nlohmann::json::object());  // none yet
    auto* state = world.CreateObject("GameState")->AddComponent<GameState>();
    state->ScoreSub20 = 14;
    state->enumScreenType = GlobalEnums::ScreenType::TaskSub20;
    const nlohmann::json fields = engine::Automation::GameStateFields();
    EXPECT_EQ(fields["ScoreSub20"], 14);
    // Enums are reported as numbers. Adding a screen type ahead of TaskSub20 would shift this 9
    // and change what readers of the report receive.
    EXPECT_EQ(fields["enumScreenType"], 9);
    // Neither this value nor the language was set above, so both are the defaults of a new game
    // state. Grouped values appear as nested objects.
    EXPECT_EQ(fields["taskAdd50Values"]["MinMinValue"], 17);
    EXPECT_EQ(fields["Language"], "en-US");
}
