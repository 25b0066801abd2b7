// The task text shows one message at a time. Each verdict, rain text or new sum starts its own
// sequence of typing and colour steps; a newer one replaces the steps still pending of the one
// before, so an older verdict never brings its text back over a newer one, and the colour a
// message returns to is where the text rests, not where a replaced message left it mid-tint.
//
// Only the text's own steps are replaced: what must follow a message whatever comes after it
// (presses opened again, the next task after a rain) goes through TaskText::CallAt on a
// sequence of its own.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {
class Component;
class Sequence;
class Text;
}  // namespace engine

namespace game {

class FeedbackText {
public:
    // The next message's sequence, owned by `owner`, coming back to `returnTo` in the end; the
    // previous message's pending steps are killed.
    engine::Sequence& Begin(engine::Component& owner, engine::Color returnTo);
    // The colour a new message should come back to: the one the playing message comes back to,
    // or, with none playing, the label's own.
    engine::Color RestingColor(const engine::Text* label, engine::Color fallback) const;
    bool playing() const { return current_.playing(); }

private:
    engine::TweenHandle current_;
    engine::Color returnTo_;
};

}  // namespace game
