// Reading a counter's text as a number, and adding to it, for every counter of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace game::CounterText {

// Nothing but blanks (or nothing at all).
bool IsBlank(const std::string& text);

// The text as a decimal integer: an optional sign and digits, blanks around them allowed.
// Nothing for anything else, or for a number beyond 32 bits.
std::optional<int32_t> Parse(const std::string& text);

// The counter's value: its text as a decimal integer, or 0 with a warning naming `counter` when
// the text is not one (so a counter that was given a bad text starts again from 0, rather than
// the points being lost).
int32_t Read(const std::string& text, const std::string& counter);

// value + amount, held at the ends of the 32-bit range rather than wrapping round.
int32_t Add(int32_t value, int32_t amount);

}  // namespace game::CounterText
