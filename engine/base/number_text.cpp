/*
 * Turns whole command texts into numbers, giving nullopt for anything else. Both integer parsers
 * share one template built on from_chars, while ParseFloat narrows what ParseDouble accepts, and
 * ParseDouble checks the characters before strtod sees them.
 */
#include "engine/base/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace engine {
namespace {

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '+') {  // "+3" reads as 3; "+-3" and "++3" do not
        // from_chars does not accept a leading plus, so it is dropped here.
        text.remove_prefix(1);
        if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    }
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "12x" stops before the end and 2147483648 overflows int32_t; both give nullopt.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

bool LooksDecimal(std::string_view text) {
    // strtod also reads hexadecimal floats, "inf" and "nan"; command text means none of them.
    for (char c : text) {
        const bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!ok) return false;
    }
    return !text.empty();
}

}  // namespace

std::optional<int32_t> ParseInt32(std::string_view text) { return ParseInteger<int32_t>(text); }

std::optional<uint64_t> ParseUInt64(std::string_view text) {
    if (!text.empty() && text.front() == '-') return std::nullopt;
    return ParseInteger<uint64_t>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    if (!LooksDecimal(text)) return std::nullopt;
    // strtod needs a terminating zero, which a string_view need not have.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // "1e" leaves a tail unread and "1e999" becomes infinite.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    auto value = ParseDouble(text);
    // 1e39 is a finite double but lies above the float maximum, about 3.4e38.
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*value);
}

}  // namespace engine
