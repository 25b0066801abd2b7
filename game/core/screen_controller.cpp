/*
 * Turns a screen request into a saved game state, a background scene load and a fade. A request
 * writes its target into GameState::enumScreenType and calls ScreenChanged, which chooses what to
 * start from that field. The scene changes end up in Transition, a routine that loads, waits,
 * covers the screen and only then lets the scene in. Back is the exception on its way to the main
 * menu, where it calls Start_MenuMain directly.
 */
#include "game/core/screen_controller.h"

#include "engine/core/log.h"
#include "engine/messages/notification_bus.h"
#include "engine/scenes/scene_manager.h"
#include "engine/services/services.h"
#include "game/core/add_controller.h"
#include "game/core/game_state.h"
#include "game/core/single_instance.h"
#include "game/visuals/fading.h"

namespace game {

using GlobalEnums::ScreenType;
using GlobalEnums::ToInt;

namespace {

// Looks the instance up afresh on each call. The result may be null, so each caller tests it
// before use.
GameState* State() {
    GameState* state = GameState::Instance.get();
    if (!state) engine::Log::Error("ScreenController: there is no GameState");
    return state;
}

}  // namespace

void ScreenController::Awake() { ApplySingleInstanceRule(*this, Instance, ManagerKind::ScreenController); }

void ScreenController::Start() {
    // These names match entries in Operations letter for letter, so keep the two lists in step.
    // ScreenUp, QuitGame and the two interstitial requests are not registered on the bus.
    for (const char* name : {"ScreenToTaskAdd10", "ScreenToTaskAdd20", "ScreenToTaskAdd30", "ScreenToTaskAdd50",
                             "ScreenToTaskAdd100", "ScreenToTaskSub10", "ScreenToTaskSub20", "ScreenToTaskSub30",
                             "ScreenToTaskSub50", "ScreenToTaskSub100", "Back", "ScreenToMenuAdd", "ScreenToMenuSub"})
        engine::Bus().Register(this, name);
    engine::Bus().Register(this, "ScreenToParents");
}

// ---- requests -------------------------------------------------------------------------------

void ScreenController::GoTo(ScreenType screen, bool showAdd) {
    GameState* state = State();
    if (!state) return;
    // Must precede ScreenChanged, which takes the target from this field and not from a parameter.
    // A request for the screen already shown is not filtered out: its scene is loaded again.
    state->enumScreenType = screen;
    ScreenChanged(showAdd);
}

// The data of a level request is not used: the message name says which level it is.
void ScreenController::ScreenToTaskAdd10(const engine::Notification&) { GoTo(ScreenType::TaskAdd10); }
void ScreenController::ScreenToTaskAdd20(const engine::Notification&) { GoTo(ScreenType::TaskAdd20); }
void ScreenController::ScreenToTaskAdd30(const engine::Notification&) { GoTo(ScreenType::TaskAdd30); }
void ScreenController::ScreenToTaskAdd50(const engine::Notification&) { GoTo(ScreenType::TaskAdd50); }
void ScreenController::ScreenToTaskAdd100(const engine::Notification&) { GoTo(ScreenType::TaskAdd100); }
void ScreenController::ScreenToTaskSub10(const engine::Notification&) { GoTo(ScreenType::TaskSub10); }
void ScreenController::ScreenToTaskSub20(const engine::Notification&) { GoTo(ScreenType::TaskSub20); }
void ScreenController::ScreenToTaskSub30(const engine::Notification&) { GoTo(ScreenType::TaskSub30); }
void ScreenController::ScreenToTaskSub50(const engine::Notification&) { GoTo(ScreenType::TaskSub50); }
void ScreenController::ScreenToTaskSub100(const engine::Notification&) { GoTo(ScreenType::TaskSub100); }
void ScreenController::ScreenToMenuAdd() { GoTo(ScreenType::MenuAdd); }
void ScreenController::ScreenToMenuSub() { GoTo(ScreenType::MenuSub); }
void ScreenController::ScreenToParents() { GoTo(ScreenType::Parents); }
void ScreenController::ScreenToMenuAddWithInterstitial() { GoTo(ScreenType::MenuAdd, true); }
void ScreenController::ScreenToMenuSubWithInterstitial() { GoTo(ScreenType::MenuSub, true); }

// Relies on the numeric order of ScreenType. TaskSub30 (10) passes the first test and leads to
// MenuSub; TaskAdd30 (5) fails it, passes the second and leads to MenuAdd; Parents (-2) fails both
// and leads to the main menu.
void ScreenController::Back() {
    GameState* state = State();
    if (!state) return;
    // Set here because the main-menu branch below skips ScreenChanged, which does the unlocking
    // for the other two.
    state->gUIfreeToClick = true;
    const int32_t screen = ToInt(state->enumScreenType);
    // Has to be tested first, since the subtraction levels are also at or above TaskAdd10 (3).
    if (screen >= ToInt(ScreenType::TaskSub10)) {  // the subtraction levels, and TaskOrder
        ScreenToMenuSub();
    } else if (screen >= ToInt(ScreenType::TaskAdd10)) {
        ScreenToMenuAdd();
    } else {
        // From a menu (or Quit) back goes to the main menu, without storing the progress.
        state->enumScreenType = ScreenType::MainMenu;
        Start_MenuMain();
    }
}

// Moves one step up: level to its menu, menu to main menu, main menu to Quit. Unlike Back, it can
// therefore end the application.
void ScreenController::ScreenUp() {
    GameState* state = State();
    if (!state) return;
    // Stored by ScreenChanged below: nothing that is kept changes in between.
    state->gUIfreeToClick = true;
    switch (state->enumScreenType) {
        case ScreenType::MainMenu: state->enumScreenType = ScreenType::Quit; break;
        case ScreenType::MenuAdd:
        case ScreenType::MenuSub:
        case ScreenType::Parents: state->enumScreenType = ScreenType::MainMenu; break;
        case ScreenType::TaskAdd10:
        case ScreenType::TaskAdd20:
        case ScreenType::TaskAdd50:
        case ScreenType::TaskAdd100: state->enumScreenType = ScreenType::MenuAdd; break;
        case ScreenType::TaskSub10:
        case ScreenType::TaskSub20:
        case ScreenType::TaskSub50:
        case ScreenType::TaskSub100: state->enumScreenType = ScreenType::MenuSub; break;
        // ScreenChanged still runs for these: from TaskAdd30 (5) it saves and loads LevelTaskAdd
        // again, and from Quit it starts another quit wait.
        default: break;  // the ranges 30, TaskOrder and Quit stay where they are
    }
    ScreenChanged(false);
}

// Every screen change stores the progress, here: leaving a level keeps its best score, leaving
// the main menu for Quit keeps everything before the application ends.
void ScreenController::ScreenChanged(bool showAdd) {
    GameState* state = State();
    if (!state) return;
    // By now enumScreenType already names the target, not the screen being left, so that is what
    // SaveGameState sees.
    state->SaveGameState();
    state->gUIfreeToClick = true;
    const ScreenType screen = state->enumScreenType;
    const int32_t value = ToInt(screen);
    // The five addition levels share one scene, and so do the five subtraction levels, so only
    // enumScreenType tells the number ranges apart. TaskSub50 (11), for instance, falls in 8..12
    // and loads LevelTaskSub. The showAdd flag matters only for the two menus.
    if (screen == ScreenType::MainMenu) Start_MenuMain();
    else if (screen == ScreenType::MenuAdd) showAdd ? Start_MenuLevelAddWithInterstitial() : Start_MenuLevelAdd();
    else if (screen == ScreenType::MenuSub) showAdd ? Start_MenuLevelSubWithInterstitial() : Start_MenuLevelSub();
    else if (value >= ToInt(ScreenType::TaskAdd10) && value <= ToInt(ScreenType::TaskAdd100)) Start_LevelTaskAdd();
    else if (value >= ToInt(ScreenType::TaskSub10) && value <= ToInt(ScreenType::TaskSub100)) Start_LevelTaskSub();
    else if (screen == ScreenType::Parents) Start_ParentsPage();
    else if (screen == ScreenType::Quit) StartRoutine(WaitingMethodForQuitGame(kQuitWait));
    // TaskOrder has no scene: storing and unlocking is all.
}

// Quitting without a screen change (scene data may ask for it) stores the progress as one would.
void ScreenController::QuitGame() {
    // A missing state costs only the saving; the quit still goes ahead.
    if (GameState* state = State()) state->SaveGameState();
    StartRoutine(WaitingMethodForQuitGame(kQuitWait));
}

// ---- transitions ----------------------------------------------------------------------------

void ScreenController::HideBanner() {
    if (AddController::Instance) AddController::Instance->HideBanner();
}

void ScreenController::Start_MenuMain() {
    HideBanner();
    // The one scene change here with a non-zero delay, 0.2 s. Transition starts the load before it
    // waits, so loading can use that time.
    StartRoutine(WaitingMethodForStartLevel("MenuMain1", kMainMenuWait));
}
void ScreenController::Start_MenuLevelAdd() {
    HideBanner();
    StartRoutine(WaitingMethodForStartLevel("MenuLevelAdd", 0));
}
void ScreenController::Start_MenuLevelSub() {
    HideBanner();
    StartRoutine(WaitingMethodForStartLevel("MenuLevelSub", 0));
}
void ScreenController::Start_LevelTaskAdd() {
    HideBanner();
    StartRoutine(WaitingMethodForStartLevel("LevelTaskAdd", 0));
}
void ScreenController::Start_LevelTaskSub() {
    HideBanner();
    StartRoutine(WaitingMethodForStartLevel("LevelTaskSub", 0));
}
void ScreenController::Start_ParentsPage() {
    HideBanner();
    StartRoutine(WaitingMethodForStartLevel(kParentsScene, 0));
}
void ScreenController::Start_MenuLevelAddWithInterstitial() {
    StartRoutine(WaitingMethodForStartLevelWithInterstitial("MenuLevelAdd", 0));
}
void ScreenController::Start_MenuLevelSubWithInterstitial() {
    StartRoutine(WaitingMethodForStartLevelWithInterstitial("MenuLevelSub", 0));
}

engine::Routine ScreenController::WaitingMethodForStartLevel(std::string levelName, float delay) {
    return Transition(std::move(levelName), delay, Ending::Plain);
}
engine::Routine ScreenController::WaitingMethodForStartLevelWithInterstitial(std::string levelName, float delay) {
    return Transition(std::move(levelName), delay, Ending::Interstitial);
}
engine::Routine ScreenController::WaitingMethodForStartLevelWithBanner(std::string levelName, float delay) {
    return Transition(std::move(levelName), delay, Ending::Banner);
}

// The name is taken by value because the coroutine keeps its own copy across suspensions, while a
// reference could dangle after the first co_await. The order is fixed: hold the load back, wait,
// cover, release, then deal with advertising or a failed load.
engine::Routine ScreenController::Transition(std::string levelName, float delay, Ending ending) {
    engine::Log::Warning("scene " + levelName + " is loading in the background");
    // Each transition keeps its own load: a later request supersedes it, and this routine must
    // not let the later scene in before that one's own cover is up.
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::Current().LoadSceneAsync(levelName);
    // Has to happen before the first co_await; otherwise a quick load could swap the scene in
    // while the screen is still uncovered.
    load->allowSceneActivation = false;
    async = load;
    co_await engine::Wait(delay);

    Fading* fading = Fading::OfMainCamera();
    if (fading) {
        // The result of StartFade is the length of the wait, so the release below comes only after
        // the fade has had its time.
        co_await engine::Wait(fading->StartFade(1));
    } else {
        engine::Log::Error("the main camera has no Fading; scene " + levelName + " comes in uncovered");
    }
    // A held load never reports itself complete, so the first branch is taken only by a load that
    // ended without its scene.
    const bool complete = load->isDone();
    // Done for a failed or superseded load as well; those cases are sorted out below.
    load->allowSceneActivation = true;
    if (complete && ending == Ending::Interstitial && AddController::Instance)
        AddController::Instance->ShowVideoOrBanner();
    // Unlike the interstitial, the banner does not depend on the load having been complete before
    // the release.
    if (ending == Ending::Banner && AddController::Instance) AddController::Instance->ShowBanner();
    // A superseded load is left alone even if it failed: a later transition is then in charge of
    // the cover, and uncovering here would show the old scene in the middle of it.
    if (load->failed() && !load->superseded() && fading) {
        // The old scene stays: uncover it again rather than leave the child before a black screen.
        engine::Log::Error("scene " + levelName + " could not be loaded: " + load->error());
        fading->StartFade(-1);
    }
}

// Both ways here (ScreenChanged to Quit, QuitGame) have stored the progress just before.
engine::Routine ScreenController::WaitingMethodForQuitGame(float delay) {
    // With kQuitWait this is 0.25 s; nothing is checked again afterwards.
    co_await engine::Wait(delay);
    engine::Services::Application().Quit();
}

// The names are plain strings, which the compiler cannot check against the messages or scene data
// that use them. GoTo, Transition and the WaitingMethod routines are not in the table.
void ScreenController::Operations(engine::OperationTable<ScreenController>& ops) {
    ops("ScreenToTaskAdd10", &ScreenController::ScreenToTaskAdd10);
    ops("ScreenToTaskAdd20", &ScreenController::ScreenToTaskAdd20);
    ops("ScreenToTaskAdd30", &ScreenController::ScreenToTaskAdd30);
    ops("ScreenToTaskAdd50", &ScreenController::ScreenToTaskAdd50);
    ops("ScreenToTaskAdd100", &ScreenController::ScreenToTaskAdd100);
    ops("ScreenToTaskSub10", &ScreenController::ScreenToTaskSub10);
    ops("ScreenToTaskSub20", &ScreenController::ScreenToTaskSub20);
    ops("ScreenToTaskSub30", &ScreenController::ScreenToTaskSub30);
    ops("ScreenToTaskSub50", &ScreenController::ScreenToTaskSub50);
    ops("ScreenToTaskSub100", &ScreenController::ScreenToTaskSub100);
    ops("ScreenToMenuAdd", &ScreenController::ScreenToMenuAdd);
    ops("ScreenToMenuSub", &ScreenController::ScreenToMenuSub);
    ops("Back", &ScreenController::Back);
    ops("ScreenToParents", &ScreenController::ScreenToParents);
    // The one entry that takes a plain value; the level requests take a Notification and the rest
    // take nothing.
    ops("ScreenChanged", &ScreenController::ScreenChanged);
    ops("ScreenUp", &ScreenController::ScreenUp);
    ops("QuitGame", &ScreenController::QuitGame);
    ops("ScreenToMenuAddWithInterstitial", &ScreenController::ScreenToMenuAddWithInterstitial);
    ops("ScreenToMenuSubWithInterstitial", &ScreenController::ScreenToMenuSubWithInterstitial);
    ops("Start_MenuMain", &ScreenController::Start_MenuMain);
    ops("Start_MenuLevelAdd", &ScreenController::Start_MenuLevelAdd);
    ops("Start_MenuLevelSub", &ScreenController::Start_MenuLevelSub);
    ops("Start_LevelTaskAdd", &ScreenController::Start_LevelTaskAdd);
    ops("Start_LevelTaskSub", &ScreenController::Start_LevelTaskSub);
    ops("Start_ParentsPage", &ScreenController::Start_ParentsPage);
    ops("Start_MenuLevelAddWithInterstitial", &ScreenController::Start_MenuLevelAddWithInterstitial);
    ops("Start_MenuLevelSubWithInterstitial", &ScreenController::Start_MenuLevelSubWithInterstitial);
}

}  // namespace game
