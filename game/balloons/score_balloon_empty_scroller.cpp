/*
 * Runs a fade and a rise together and, when both are over, posts scoreValue on the bus and
 * destroys the object. NoteStartAndEnd comes first because the tweens need its references, end
 * position and end colour.
 */
#include "game/balloons/score_balloon_empty_scroller.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/messages/notification_bus.h"
#include "engine/tween/tween_system.h"

namespace game {

void ScoreBalloonEmptyScroller::Start() {
    NoteStartAndEnd();
    auto& tweens = engine::Tweens();
    auto& fade = tweens.ColorTo(
        text.get(), [this] { return color(); }, [this](const engine::Color& c) { SetColor(c); }, fadeColorTo,
        lerpTime);
    auto& rise = tweens.Vec2To(
        rt.get(), [this] { return anchored(); }, [this](const engine::Vec2& p) { SetAnchored(p); },
        endPos.xy(), lerpTime);
    // The sequence is made with this component as its owner.
    auto& sequence = tweens.NewSequence(this);
    sequence.Append(fade.WithEase(engine::Ease::InOutSine));
    // Inserting at time 0 makes the rise run beside the fade; appended, it would begin only after
    // lerpTime seconds.
    sequence.Insert(0, rise.WithEase(engine::Ease::InOutSine));
    sequence.OnComplete([this] { SetBalloonsNoPopUpToMenu(); });
}

void ScoreBalloonEmptyScroller::SetBalloonsNoPopUpToMenu() {
    // Destruction is deferred, so a second call can still arrive here; without this test the
    // points would be posted twice.
    if (gameObject()->destroyPending()) return;
    engine::Bus().Post(this, "SetBalloonsNoPopUpToMenu", engine::Value(scoreValue));
    engine::Destroy(gameObject());
}

void ScoreBalloonEmptyScroller::Fields(engine::FieldVisitor& f) {
    FloatingText::Fields(f);
    f("scoreValue", scoreValue);
}

void ScoreBalloonEmptyScroller::Operations(engine::OperationTable<ScoreBalloonEmptyScroller>& ops) {
    ops("SetBalloonsNoPopUpToMenu", &ScoreBalloonEmptyScroller::SetBalloonsNoPopUpToMenu);
}

}  // namespace game
