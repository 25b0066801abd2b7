#include "game/ui/add_sub_menu.h"

#include "game/core/game_state.h"

#include <string>

namespace game {

namespace {
void Write(const engine::Ref<engine::Text>& label, int32_t score) {
    if (label) label->text = std::to_string(score);
}
}  // namespace

void AddSubMenu::Awake() {
    const GameState* state = GameState::Instance.get();
    if (!state) return;
    Write(topScore10, isAdd ? state->ScoreAdd10 : state->ScoreSub10);
    Write(topScore20, isAdd ? state->ScoreAdd20 : state->ScoreSub20);
    Write(topScore50, isAdd ? state->ScoreAdd50 : state->ScoreSub50);
    Write(topScore100, isAdd ? state->ScoreAdd100 : state->ScoreSub100);
}

void AddSubMenu::Fields(engine::FieldVisitor& f) {
    f("isAdd", isAdd);
    f("topScore10", topScore10);
    f("topScore20", topScore20);
    f("topScore50", topScore50);
    f("topScore100", topScore100);
}

}  // namespace game
