/*
 * Start gives the balloon its colour and fall speed, and a press or DestroyBaloon ends it. Both
 * endings check destroyPending first and call Destroy last, so whichever comes first wins and the
 * other does nothing. Only the press adds to BoomedBaloons and posts a message.
 */
#include "game/balloons/baloon_empty_script.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/messages/notification_bus.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/balloons/balloon_color.h"
#include "game/core/game_state.h"
#include "game/util/global_methodes.h"

namespace game {

namespace {
// A balloon pressed in the frame it appeared has not looked up its renderer yet.
engine::Color ColorOf(const BaloonEmptyScript& balloon) {
    const engine::SpriteRenderer* shown =
        balloon.sr ? balloon.sr.get() : balloon.GetComponent<engine::SpriteRenderer>();
    return BalloonColor::Shown(shown, engine::Color::White());
}
}  // namespace

void BaloonEmptyScript::Start() {
    sr = GetComponent<engine::SpriteRenderer>();
    if (sr) sr->color = GlobalMethodes::GetColorFromEnumColorName(GlobalMethodes::GetRandomColorEnum());
    rightAnswer = true;
    if (auto* body = GetComponent<engine::Rigidbody2D>()) {
        // Scales the gravity the body already has, so the template's value still sets the pace: a
        // scale of 0.5 ends up between 0.4 and 0.75. A second run would multiply the factors
        // together.
        body->SetGravityScale(body->gravityScale() *
                              engine::Random::Range(kMinGravityFactor, kMaxGravityFactor));
    } else {
        engine::Log::Warning("BaloonEmptyScript on " + gameObject()->path() +
                             " has no Rigidbody2D: it will not fall");
    }
}

void BaloonEmptyScript::OnTouchLogic() {
    // Two fingers on one balloon in the same frame pop it once.
    if (gameObject()->destroyPending()) return;
    // Without a game state only the count is skipped; the balloon still explodes, posts its
    // message and goes.
    if (GameState* state = GameState::Instance.get()) ++state->BoomedBaloons;
    BalloonColor::ExplodeOnPress(transform().position(), ColorOf(*this));
    engine::Bus().Post(this, "SetBalloonsNoPopUpToMenu", engine::Value(int32_t{1}));
    engine::Destroy(gameObject());
}

void BaloonEmptyScript::DestroyBaloon() {
    if (gameObject()->destroyPending()) return;
    BalloonColor::ExplodeOnRemoval(transform().position(), ColorOf(*this));
    engine::Destroy(gameObject());
}

void BaloonEmptyScript::Fields(engine::FieldVisitor& f) {
    f("rightAnswer", rightAnswer);
    f("sr", sr);
}

void BaloonEmptyScript::Operations(engine::OperationTable<BaloonEmptyScript>& ops) {
    ops("OnTouchLogic", &BaloonEmptyScript::OnTouchLogic);
    ops("DestroyBaloon", &BaloonEmptyScript::DestroyBaloon);
}

}  // namespace game
