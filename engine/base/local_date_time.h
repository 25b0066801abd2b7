// A local calendar date and time of day, as --now gives it ("2024-05-01T09:30:00").
#pragma once

#include "engine/base/status.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    bool operator==(const LocalDateTime&) const = default;
    // Seconds since 1970-01-01T00:00:00 of the same (local) calendar, with no time zone applied.
    int64_t SecondsSinceEpoch() const;
    // The same calendar time `seconds` later (negative goes back).
    LocalDateTime AddSeconds(int64_t seconds) const;
    static LocalDateTime FromSecondsSinceEpoch(int64_t seconds);
    std::string ToIsoString() const;  // "YYYY-MM-DDTHH:MM:SS"
};

// Accepts "YYYY-MM-DD", "YYYY-MM-DDTHH:MM" and "YYYY-MM-DDTHH:MM:SS" (a space may stand for "T";
// a fraction of a second is dropped). A trailing "Z" or "+HH:MM"/"-HH:MM" is accepted and ignored:
// the value names the local time the game should see. Calendar checks include leap years.
Result<LocalDateTime> ParseLocalDateTime(std::string_view text);

}  // namespace engine
