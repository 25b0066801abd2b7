#include "game/balloons/baloon_script.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/messages/notification_bus.h"
#include "game/balloons/balloon_color.h"
#include "game/core/game_state.h"
#include "game/util/global_methodes.h"

namespace game {

namespace {
engine::Color ColorOf(const BaloonScript& balloon) {
    return BalloonColor::Shown(balloon.sr.get(),
                               GlobalMethodes::GetColorFromEnumColorName(balloon.enumColorRightAnswer));
}
}  // namespace

void BaloonScript::Start() {
    sr = GetComponent<engine::SpriteRenderer>();
    if (sr) sr->color = GlobalMethodes::GetColorFromEnumColorName(enumColorRightAnswer);
}

void BaloonScript::OnTouchLogic() {
    GameState* state = GameState::Instance.get();
    // One press per opening: the first press handled closes every answer balloon.
    if (!state || !state->BaloonFreeToClick || gameObject()->destroyPending()) return;
    state->BaloonFreeToClick = false;
    BalloonColor::ExplodeOnPress(transform().position(), ColorOf(*this));
    StartRoutine(rightAnswer ? WaitingMethodAfterPressed(kReportDelay)
                             : WaitingMethodAfterPressedWrong(kReportDelay));
}

engine::Routine BaloonScript::WaitingMethodAfterPressed(float delay) {
    return ReportAndRemove(delay, "RightAnswer");
}

engine::Routine BaloonScript::WaitingMethodAfterPressedWrong(float delay) {
    return ReportAndRemove(delay, "WrongAnswer");
}

engine::Routine BaloonScript::ReportAndRemove(float delay, const char* message) {
    co_await engine::Wait(delay);
    // A balloon the level removed during the wait (the time ran out) reports nothing.
    if (gameObject()->destroyPending()) co_return;
    // The report first: the level's handler walks the balloons while this one still exists.
    engine::Bus().Post(this, message);
    engine::Destroy(gameObject());
}

void BaloonScript::DestroyBaloon() {
    if (gameObject()->destroyPending()) return;  // already on its way out: one explosion only
    BalloonColor::ExplodeOnRemoval(transform().position(), ColorOf(*this));
    engine::Destroy(gameObject());
}

void BaloonScript::Fields(engine::FieldVisitor& f) {
    f("enumColorRightAnswer", enumColorRightAnswer);
    f("rightAnswer", rightAnswer);
    f("sr", sr);
}

void BaloonScript::Operations(engine::OperationTable<BaloonScript>& ops) {
    ops("OnTouchLogic", &BaloonScript::OnTouchLogic);
    ops("DestroyBaloon", &BaloonScript::DestroyBaloon);
}

}  // namespace game
