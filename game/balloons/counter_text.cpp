/*
 * Turns counter text into a 32-bit number and adds to it without overflow. Parse is strict and
 * returns nothing for bad text; Read turns that into a logged 0, so a caller that must tell a real
 * 0 from bad text needs Parse.
 */
#include "game/balloons/counter_text.h"

#include <charconv>
#include <limits>

#include "engine/core/log.h"

namespace game::CounterText {

namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
}  // namespace

bool IsBlank(const std::string& text) {
    for (char c : text)
        if (!IsSpace(c)) return false;
    return true;
}

std::optional<int32_t> Parse(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    if (begin < end && text[begin] == '+') {  // from_chars takes '-' but not '+'
        ++begin;
        // Otherwise "+-5" would lose its plus and be read as -5.
        if (begin < end && text[begin] == '-') return std::nullopt;
    }
    if (begin == end) return std::nullopt;
    int32_t value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    const auto [stop, error] = std::from_chars(first, last, value);
    // from_chars stops at the first character it cannot use: "12a" yields 12 without an error, and
    // only stop falling short of last rejects it.
    if (error != std::errc() || stop != last) return std::nullopt;
    return value;
}

int32_t Read(const std::string& text, const std::string& counter) {
    if (auto value = Parse(text)) return *value;
    engine::Log::Warning(counter + ": the counter shows \"" + text +
                         "\", not a whole number; counting from 0");
    return 0;
}

int32_t Add(int32_t value, int32_t amount) {
    // Widened before adding, so 2147483647 + 1 is 2147483648 here and is then held at 2147483647.
    const int64_t sum = static_cast<int64_t>(value) + amount;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

}  // namespace game::CounterText
