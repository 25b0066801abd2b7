/*
 * Runs the main menu: pages of buttons side by side, the language switch, the music toggle and the
 * delayed rating prompt. The pages sit on one panel, whose local x is the starting x less the page
 * width times currentPanelTag. Awake takes the starting place and a first width, Update corrects
 * the width when the screen changes, and the move calls change the tag before ShowPage slides to
 * it. Language and music choices go into the game state when there is one.
 */
#include "game/ui/main_menu2.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/messages/notification_bus.h"
#include "engine/routines/routine.h"
#include "engine/services/services.h"
#include "engine/tween/tween_system.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_state.h"
#include "game/ui/menu_music.h"
#include "game/ui/rate_us_script.h"

#include <cmath>

namespace game {

namespace {
constexpr const char* kEnglish = "en-US";
constexpr const char* kMacedonian = "mk";
}  // namespace

void MainMenu2::Awake() {
    engine::GameObject* canvas = gameObject()->Find("CanvasMainMenu");
    // The menu opens on the first page whatever value the field was given.
    currentPanelTag = 0;
    if (!pannelButtons) pannelButtons = gameObject()->Find("CanvasMainMenu/PanelButtons");
    if (pannelButtons) {
        const engine::Vec3 world = pannelButtons->transform().position();
        initialPanelPosition = {world.x, world.y};
        // Pages are placed from this local x; the world position above does not enter the sum.
        initialLocalX_ = pannelButtons->transform().localPosition().x;
    }
    maxPanelNumberInRight = 1;
    const engine::CanvasScaler* scaler = canvas ? canvas->GetComponent<engine::CanvasScaler>() : nullptr;
    // The design width serves as page width until FollowPageWidth measures the real one.
    if (scaler) x = scaler->referenceResolution.x;
}

void MainMenu2::Start() {
    SetLanguage(language.get());
    MenuMusic::Apply();
    // Whether the prompt is due is decided here, once, before the wait.
    if (RateUsScript::AutomaticOpeningDue()) StartRoutine(RateUsLater());
}

engine::Routine MainMenu2::RateUsLater() {
    co_await engine::Wait(kRateUsDelay);
    RateUsCall();
}

void MainMenu2::Update() { FollowPageWidth(); }

// Keeps one page exactly as wide as the canvas. A screen 1920 pixels wide at scale 1.5 gives 1280
// units, so with a starting x of 0 page 1 stands at -1280.
void MainMenu2::FollowPageWidth() {
    if (!pannelButtons) return;
    const engine::GameObject* parent = pannelButtons->parent();
    const engine::Canvas* canvas = parent ? parent->GetComponent<engine::Canvas>() : nullptr;
    // The width below is that of the whole screen, which fits only a root canvas.
    if (!canvas || !canvas->isRootCanvas()) return;
    const float width = static_cast<float>(engine::Screen::width()) / canvas->scaleFactor();
    // Differences under half a unit are ignored, so that rounding does not stop a running slide
    // every frame.
    if (width <= 0 || std::fabs(width - x) < 0.5f) return;
    x = width;
    // A slide still running aims at a place worked out from the old width and would pull the panel
    // off again.
    engine::Tweens().KillTweensOf(&pannelButtons->transform());
    engine::Transform& t = pannelButtons->transform();
    engine::Vec3 local = t.localPosition();
    local.x = initialLocalX_ - x * static_cast<float>(currentPanelTag);
    t.SetLocalPosition(local);
}

void MainMenu2::MapMoveLeft() {
    // At the first page nothing happens, not even the sound.
    if (!CanMoveLeft()) return;
    if (SoundManager::Instance) SoundManager::Instance->PlayStrak2();
    --currentPanelTag;
    ShowPage();
}

void MainMenu2::MapMoveRight() {
    if (!CanMoveRight()) return;
    if (SoundManager::Instance) SoundManager::Instance->PlayStrak2();
    ++currentPanelTag;
    ShowPage();
}

// The target comes from the tag, not from where the panel is now, so quick taps in the middle of a
// slide cannot add up to an offset.
void MainMenu2::ShowPage() {
    if (!pannelButtons) return;
    // A move already running is left to finish alongside: the newer tween lands last.
    engine::Tweens()
        .LocalMoveAxis(pannelButtons->transform(), engine::Axis::X, initialLocalX_ - x * static_cast<float>(currentPanelTag),
                       kPageSeconds)
        .WithEase(engine::Ease::InOutSine)
        .Snapping();
}

void MainMenu2::ChangeLanguage(engine::Text*) {
    if (SoundManager::Instance) SoundManager::Instance->PlayBalloonPop();
    engine::LocalizationService& service = engine::Services::Localization();
    // Any language other than English switches to English, so the button alternates between the
    // two.
    service.ChangeLanguage(service.CurrentLanguageCode() == kEnglish ? kMacedonian : kEnglish);
    // Read back from the service, so the state records the language really in use; it must be set
    // before SaveGameState below.
    if (GameState::Instance) GameState::Instance->Language = service.CurrentLanguageCode();
    SetLanguage(language.get());
    if (GameState::Instance) GameState::Instance->SaveGameState();
}

// Every code except "en-US" shows as "MK".
void MainMenu2::SetLanguage(engine::Text* thisText) {
    if (!thisText) return;
    thisText->text = engine::Services::Localization().CurrentLanguageCode() == kEnglish ? "EN" : "MK";
}

// A missing object or one without a text becomes null, which SetLanguage ignores.
void MainMenu2::SetLanguageOf(engine::GameObject* label) {
    SetLanguage(label ? label->GetComponent<engine::Text>() : nullptr);
}

void MainMenu2::MusicPlayPause(bool pause) {
    // The state keeps the opposite sense: pause true stores playMusic false. It is stored before
    // MenuMusic::Apply runs.
    if (GameState::Instance) GameState::Instance->playMusic = !pause;
    engine::Log::Info(std::string("PlayMusic:") + (pause ? "False" : "True"));
    MenuMusic::Apply();
    // Pictures that dance to the music (the toggle's note) stop with it.
    engine::Bus().Post(this, "MusicPaused", engine::Value(pause));
}

void MainMenu2::RateUsCall() {
    RateUsScript* rateUs = RateUsButton ? RateUsButton->GetComponent<RateUsScript>() : nullptr;
    if (rateUs) rateUs->Click();
}

void MainMenu2::Fields(engine::FieldVisitor& f) {
    f("initialPanelPosition", initialPanelPosition);
    f("currentPanelTag", currentPanelTag);
    f("maxPanelNumberInRight", maxPanelNumberInRight);
    f("pannelButtons", pannelButtons);
    f("x", x);
    f("RateUsButton", RateUsButton);
    f("language", language);
}

void MainMenu2::Operations(engine::OperationTable<MainMenu2>& ops) {
    ops("MapMoveLeft", &MainMenu2::MapMoveLeft);
    ops("MapMoveRight", &MainMenu2::MapMoveRight);
    // ChangeLanguage is overloaded; the cast picks the form without arguments.
    ops("ChangeLanguage", static_cast<void (MainMenu2::*)()>(&MainMenu2::ChangeLanguage));
    // The operation called "SetLanguage" takes the label's object, so it is bound to
    // SetLanguageOf.
    ops("SetLanguage", &MainMenu2::SetLanguageOf);
    ops("InitializeMenuObjects", &MainMenu2::InitializeMenuObjects);
    ops("MusicPlayPause", &MainMenu2::MusicPlayPause);
    ops("RateUsCall", &MainMenu2::RateUsCall);
}

}  // namespace game
