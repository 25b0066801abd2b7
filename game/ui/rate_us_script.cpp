/*
 * Decides whether the rating panel may open by itself and handles its buttons. AutomaticOpeningDue
 * checks the connection, the stored rating, the quiet time and the score, and records the moment
 * before it answers yes. Both choice buttons pop and hide the panel before anything else; choosing
 * to rate also sets RatedGame, which blocks later automatic openings.
 */
#include "game/ui/rate_us_script.h"

#include "engine/core/game_object.h"
#include "engine/services/services.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_state.h"

#include <limits>

namespace game {

namespace {
void PlayPop() {
    if (SoundManager::Instance) SoundManager::Instance->PlayBalloonPop();
}
}  // namespace

bool NetworkReachable() {
    return engine::Services::Application().internetReachability() != engine::NetworkReachability::NotReachable;
}

std::string RateUsScript::StorePage() { return kStorePrefix + engine::Services::Application().identifier(); }

engine::LocalDateTime RateUsScript::LastShown(const std::string& text) {
    const engine::Result<engine::LocalDateTime> parsed = engine::ParseLocalDateTime(text);
    return parsed ? *parsed : engine::LocalDateTime{1, 1, 1, 0, 0, 0};
}

bool RateUsScript::AutomaticOpeningDue() {
    GameState* state = GameState::Instance.get();
    if (!state || !NetworkReachable() || state->RatedGame != 0) return false;
    const engine::LocalDateTime now = engine::Services::Clock().Now();
    const int64_t last = LastShown(state->DateLastRateShow).SecondsSinceEpoch();
    // Exactly three days is still too early: more than 259200 seconds must have passed since the
    // last opening.
    if (now.SecondsSinceEpoch() - kQuietSeconds <= last) return false;
    if (state->ScoreAdd10 < 1) return false;
    // A true answer uses up the opening, so call this only when the panel will really be shown. A
    // refusal leaves the stored moment alone.
    state->DateLastRateShow = now.ToIsoString();
    state->SaveGameState();
    return true;
}

void RateUsScript::Click() {
    PlayPop();
    if (pannelCheatButtons) pannelCheatButtons->SetActive(!pannelCheatButtons->activeSelf());
}

void RateUsScript::HidePanel() {
    if (pannelCheatButtons) pannelCheatButtons->SetActive(false);
}

void RateUsScript::ClosePlanel() { HidePanel(); }

void RateUsScript::ButtonRateNow() {
    PlayPop();
    HidePanel();
    // Offline the press ends here with the panel already hidden: nothing is reported and RatedGame
    // keeps its value, so the panel may open by itself again later.
    if (!NetworkReachable()) return;
    engine::Services::Analytics().CustomEvent("ButtonRateUs", {{"State", "Yes"}});
    if (GameState::Instance && GameState::Instance->RatedGame <= 0) {
        GameState::Instance->RatedGame = 1;
        GameState::Instance->SaveGameState();
    }
    engine::Services::Application().OpenURL(StorePage());
}

void RateUsScript::ButtonAnotherTime() {
    PlayPop();
    HidePanel();
    engine::Services::Analytics().CustomEvent("ButtonRateUs", {{"State", "No"}});
}

void RateUsScript::Operations(engine::OperationTable<RateUsScript>& ops) {
    ops("Click", &RateUsScript::Click);
    ops("ClosePlanel", &RateUsScript::ClosePlanel);
    ops("ButtonRateNow", &RateUsScript::ButtonRateNow);
    ops("ButtonAnotherTime", &RateUsScript::ButtonAnotherTime);
}

}  // namespace game
