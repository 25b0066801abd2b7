/*
 * Holds the handle of the latest message's sequence and the colour that message returns to, so the
 * next message can replace it.
 */
#include "game/task/feedback_text.h"

#include "engine/tween/sequence.h"
#include "engine/ui/text.h"
#include "game/task/task_text.h"

namespace game {

engine::Sequence& FeedbackText::Begin(engine::Component& owner, engine::Color returnTo) {
    current_.Kill();
    engine::Sequence& sequence = TaskText::NewSequence(owner);
    current_ = sequence.handle();
    returnTo_ = returnTo;
    return sequence;
}

engine::Color FeedbackText::RestingColor(const engine::Text* label, engine::Color fallback) const {
    // The label's own colour may be halfway through a tint here.
    if (current_.playing()) return returnTo_;
    return label ? label->color : fallback;
}

}  // namespace game
