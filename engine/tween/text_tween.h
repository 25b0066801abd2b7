// Types a new text in, character by character, over the text that was there when the delay
// ended: after a share p of the time the first p·n characters of the new text stand in front of
// what is left of the old one (n is the longer length). Plain text only; markup is typed like
// any other characters. Characters are whole UTF-8 code points, so Cyrillic text types cleanly.
//
// Retyped (Retyped()), the two texts never mix: the old text is erased from its end back to where
// the two agree, then the rest of the new one is typed on; a run of digits counts as one
// character, so a number never stands on screen half-typed ("3+4=7" passes through "3+4=" and
// "3+4", never "+4=7" or "13+4=1").
//
// With numeral scrambling the old text is not shown: the positions of the new text not yet
// typed show random digits (from engine::Random, drawn afresh at every step), while the typed
// prefix is exact.
#pragma once

#include "engine/tween/tween.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class TextTween final : public TweenSettings<TextTween> {
public:
    using Getter = std::function<std::string()>;
    using Setter = std::function<void(const std::string&)>;

    // Without a getter the text is typed in from empty.
    TextTween(Object* target, Getter getter, Setter setter, std::string endText, float duration,
              bool scrambleNumerals);

    const std::string& endText() const { return endText_; }
    bool scrambleNumerals() const { return scramble_; }
    TextTween& Retyped() {
        retype_ = true;
        return *this;
    }
    bool retyped() const { return retype_; }

protected:
    void Begin() override;
    bool Show(double local) override;

private:
    std::string Compose(size_t typed) const;
    std::string ComposeRetyped(float share) const;

    Getter getter_;
    Setter setter_;
    std::string endText_;
    bool scramble_;
    bool retype_ = false;
    std::vector<std::string> from_;  // characters of the start text
    std::vector<std::string> to_;    // characters of the end text
};

// The characters of a UTF-8 text, each as its bytes. A malformed byte counts as one character.
std::vector<std::string> SplitCharacters(const std::string& text);
// As SplitCharacters, with every run of ASCII digits as one piece ("12+3=" gives 12, +, 3, =).
std::vector<std::string> SplitKeepingNumbers(const std::string& text);

}  // namespace engine
