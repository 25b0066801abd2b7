#include "engine/services/clock_service.h"

#include "engine/core/time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

// Days from 1970-01-01 to a civil date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

bool Digits(const std::string& s, size_t at, size_t n, int& out) {
    if (at + n > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

bool ZoneSuffix(const std::string& s, size_t at) {
    if (at == s.size()) return true;
    if (s[at] == 'Z') return at + 1 == s.size();
    int hh = 0, mm = 0;
    if (s[at] != '+' && s[at] != '-') return false;
    return Digits(s, at + 1, 2, hh) && at + 3 < s.size() && s[at + 3] == ':' && Digits(s, at + 4, 2, mm) &&
           at + 6 == s.size() && hh < 24 && mm < 60;
}

}  // namespace

int64_t DateTime::ToSeconds() const {
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromSeconds(int64_t seconds) {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::string DateTime::ToIso() const {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

std::optional<DateTime> DateTime::ParseIso(const std::string& s) {
    DateTime t;
    if (!Digits(s, 0, 4, t.year) || s.size() < 10 || s[4] != '-' || s[7] != '-' || !Digits(s, 5, 2, t.month) ||
        !Digits(s, 8, 2, t.day))
        return std::nullopt;
    size_t at = 10;
    if (at < s.size() && (s[at] == 'T' || s[at] == ' ')) {
        if (!Digits(s, at + 1, 2, t.hour) || at + 3 >= s.size() || s[at + 3] != ':' || !Digits(s, at + 4, 2, t.minute))
            return std::nullopt;
        at += 6;
        if (at < s.size() && s[at] == ':') {
            if (!Digits(s, at + 1, 2, t.second)) return std::nullopt;
            at += 3;
        }
    }
    if (!ZoneSuffix(s, at)) return std::nullopt;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return std::nullopt;
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

DateTime ClockService::Now() const {
    if (fixed_) {
        // A world made after the clock was set starts its game time again at 0; never run backwards.
        const double elapsed = std::max(0.0, Time::timeAsDouble() - gameTimeAtSet_);
        return fixed_->AddSeconds(static_cast<int64_t>(std::floor(elapsed + kTimeEpsilon)));
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    std::min(local.tm_sec, 59)};
}

void ClockService::SetNow(const DateTime& start) {
    fixed_ = start;
    gameTimeAtSet_ = Time::timeAsDouble();
}

}  // namespace engine
