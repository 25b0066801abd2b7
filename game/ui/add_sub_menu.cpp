/*
 * Copies four best scores from the game state into the menu's labels, for addition or subtraction
 * as isAdd says. This happens in Awake alone, so isAdd and the labels must be set by then.
 */
#include "game/ui/add_sub_menu.h"

#include "game/core/game_state.h"

#include <optional>
#include <string>

namespace game {

namespace {
// A range without a score shows 0; a label that is not set is skipped.
void Write(const engine::Ref<engine::Text>& label, std::optional<int32_t> score) {
    if (label) label->text = std::to_string(score.value_or(0));
}
}  // namespace

void AddSubMenu::Awake() {
    const GameState* state = GameState::Instance.get();
    // Without a game state the labels keep the text they had.
    if (!state) return;
    using GlobalEnums::ScreenType;
    Write(topScore10, state->BestScore(isAdd ? ScreenType::TaskAdd10 : ScreenType::TaskSub10));
    Write(topScore20, state->BestScore(isAdd ? ScreenType::TaskAdd20 : ScreenType::TaskSub20));
    Write(topScore50, state->BestScore(isAdd ? ScreenType::TaskAdd50 : ScreenType::TaskSub50));
    Write(topScore100, state->BestScore(isAdd ? ScreenType::TaskAdd100 : ScreenType::TaskSub100));
}

void AddSubMenu::Fields(engine::FieldVisitor& f) {
    f("isAdd", isAdd);
    f("topScore10", topScore10);
    f("topScore20", topScore20);
    f("topScore50", topScore50);
    f("topScore100", topScore100);
}

}  // namespace game
