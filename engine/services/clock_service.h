// The local date and time the game sees. By default the real clock; `--now` (or a test) sets a
// start moment, from which the clock then runs with game time, so runs can be replayed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// A local (zone-less) calendar date and time of day, to the second.
struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    // Seconds since 1970-01-01 00:00:00 of the same (local) calendar.
    int64_t ToSeconds() const;
    static DateTime FromSeconds(int64_t seconds);
    DateTime AddSeconds(int64_t seconds) const { return FromSeconds(ToSeconds() + seconds); }
    // "2024-05-01T13:45:00".
    std::string ToIso() const;
    // Accepts "YYYY-MM-DD", with "THH:MM" or "THH:MM:SS" (a space may stand for "T"); a trailing
    // "Z" or "+HH:MM" is read past (the moment is taken as local). Nothing for invalid dates.
    static std::optional<DateTime> ParseIso(const std::string& text);

    bool operator==(const DateTime&) const = default;
    auto operator<=>(const DateTime& o) const { return ToSeconds() <=> o.ToSeconds(); }
};

class ClockService {
public:
    DateTime Now() const;
    // From now on the clock reads `start`, advancing with game time.
    void SetNow(const DateTime& start);
    void UseRealClock() { fixed_.reset(); }
    bool isFixed() const { return fixed_.has_value(); }

private:
    std::optional<DateTime> fixed_;
    double gameTimeAtSet_ = 0;
};

}  // namespace engine
