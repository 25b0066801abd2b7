/*
 * Works out the string a text tween shows at each step. Begin cuts the old and new texts into
 * pieces once, when the delay ends; Show turns the eased time into a count of pieces, and Compose
 * or ComposeRetyped joins the pieces that count selects for the setter. The splitters drop no
 * bytes, so all pieces joined give the text back. Retyped() must be called before Begin runs,
 * because the same flag picks both the splitter and the composer.
 */
#include "engine/tween/text_tween.h"

#include "engine/core/random.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Judges by the lead byte alone, so the result is an upper bound: SplitCharacters still checks
// that the continuation bytes are there.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;  // a stray continuation byte or an invalid lead
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

bool IsDigit(const std::string& character) { return character.size() == 1 && character[0] >= '0' && character[0] <= '9'; }

}  // namespace

std::vector<std::string> SplitCharacters(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t want = SequenceLength(static_cast<unsigned char>(text[i]));
        // The first byte is taken unchecked, so the loop moves on even over malformed input. A
        // sequence cut short, 0xE2 followed by 'a', gives the piece 0xE2 and then 'a'.
        size_t end = i + 1;
        while (end < text.size() && end - i < want && IsContinuation(static_cast<unsigned char>(text[end]))) ++end;
        out.push_back(text.substr(i, end - i));
        i = end;
    }
    return out;
}

std::vector<std::string> SplitKeepingNumbers(const std::string& text) {
    std::vector<std::string> out;
    bool lastWasDigit = false;
    for (std::string& c : SplitCharacters(text)) {
        const bool digit = IsDigit(c);
        // lastWasDigit is true only after a piece has been pushed, so out.back() exists here.
        if (digit && lastWasDigit)
            out.back() += c;
        else
            out.push_back(std::move(c));
        lastWasDigit = digit;
    }
    return out;
}

TextTween::TextTween(Object* target, Getter getter, Setter setter, std::string endText, float duration,
                     bool scrambleNumerals)
    : TweenSettings<TextTween>(target, duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      endText_(std::move(endText)),
      scramble_(scrambleNumerals) {}

void TextTween::Begin() {
    const std::string from = scramble_ || !getter_ ? std::string() : getter_();
    from_ = retype_ ? SplitKeepingNumbers(from) : SplitCharacters(from);
    to_ = retype_ ? SplitKeepingNumbers(endText_) : SplitCharacters(endText_);
}

bool TextTween::Show(double local) {
    const bool atEnd = local >= duration_ - kTimeEpsilon;
    if (!setter_) return atEnd;
    if (atEnd) {
        // Writes endText_ itself, so the final text doesn't depend on the easing or on the
        // rounding of the count.
        setter_(endText_);
        return true;
    }
    if (retype_) {
        setter_(ComposeRetyped(EasedShare(local)));
        return false;
    }
    // From "abcdef" to "xy", n is 6; at a share of 0.5 typed is 3, and Compose gives "xy" and then
    // "def".
    const size_t n = std::max(from_.size(), to_.size());
    // A share a hair under a whole character (0.49999 of 4) still types that character.
    const auto typed = static_cast<size_t>(std::floor(EasedShare(local) * static_cast<float>(n) + 1e-4f));
    setter_(Compose(std::min(typed, n)));
    return false;
}

std::string TextTween::Compose(size_t typed) const {
    std::string out;
    const size_t fromNew = std::min(typed, to_.size());
    for (size_t i = 0; i < fromNew; ++i) out += to_[i];
    if (scramble_) {
        // One digit stands for each untyped piece, so a character of several bytes also takes one
        // place.
        for (size_t i = fromNew; i < to_.size(); ++i) out += static_cast<char>('0' + Random::Range(0, 10));
        return out;
    }
    for (size_t i = typed; i < from_.size(); ++i) out += from_[i];
    return out;
}

// Steps: one per piece erased from the old text's end back to the shared start, then one per
// piece of the new text typed after it.
std::string TextTween::ComposeRetyped(float share) const {
    size_t same = 0;
    while (same < from_.size() && same < to_.size() && from_[same] == to_[same]) ++same;
    // From "3+4=" to "3+5=12", same is 2, erase 2 and type 3, so there are 5 steps: "3+4", "3+",
    // "3+5", "3+5=", "3+5=12". Equal texts give 0 steps and stay whole.
    const size_t erase = from_.size() - same, type = to_.size() - same;
    const size_t steps = erase + type;
    const auto step = std::min(steps, static_cast<size_t>(std::floor(share * static_cast<float>(steps) + 1e-4f)));
    const std::vector<std::string>& pieces = step <= erase ? from_ : to_;
    const size_t keep = step <= erase ? from_.size() - step : same + (step - erase);
    std::string out;
    for (size_t i = 0; i < keep; ++i) out += pieces[i];
    return out;
}

}  // namespace engine
