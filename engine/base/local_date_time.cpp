/*
 * Converts between calendar fields, ISO text and a count of seconds, applying no time zone.
 * Arithmetic goes through the count: AddSeconds flattens the fields, adds, and rebuilds them, with
 * DaysFromCivil and CivilFromDays as inverses of each other. Parsing moves one shared position
 * through small readers, which step past what they accept, and ParseLocalDateTime requires that
 * the whole text is used up.
 */
#include "engine/base/local_date_time.h"

#include <cstdio>

namespace engine {
namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (the usual era-based conversion).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last: 2024-02-29 is handled in year 2023.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // gives era -1 and yoe 399, keeping yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 31 for
    // April, 61 for May.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out leap days, so the last day of a cycle does not spill into the next
    // year: doe 1460 gives 1459 / 365 = 3, where a plain division would give 4.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February move back to the following civil year, undoing the shift in
    // DaysFromCivil.
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Reads exactly `digits` decimal digits at `pos`.
bool ReadDigits(std::string_view text, size_t& pos, size_t digits, int& out) {
    // `pos` moves only on success, but `out` may already hold part of a number after a failure.
    if (pos + digits > text.size()) return false;
    out = 0;
    for (size_t i = 0; i < digits; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    pos += digits;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

// A trailing zone ("Z", "+HH:MM", "-HHMM", "+HH") is read and dropped.
bool SkipZone(std::string_view text, size_t& pos) {
    if (pos == text.size()) return true;
    if (text[pos] == 'Z' || text[pos] == 'z') return ++pos == text.size();
    if (text[pos] != '+' && text[pos] != '-') return false;
    ++pos;
    int hh = 0, mm = 0;
    if (!ReadDigits(text, pos, 2, hh) || hh > 23) return false;
    if (pos == text.size()) return true;
    if (text[pos] == ':') ++pos;
    return ReadDigits(text, pos, 2, mm) && mm <= 59 && pos == text.size();
}

Status ParseTime(std::string_view text, size_t& pos, LocalDateTime& t) {
    if (!ReadDigits(text, pos, 2, t.hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, t.minute))
        return Status::Error("expected a time HH:MM or HH:MM:SS after the date");
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        if (!ReadDigits(text, pos, 2, t.second)) return Status::Error("expected two digits of seconds");
        if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
            ++pos;
            // The fraction is skipped without rounding, so 59.999 stays at second 59.
            const size_t start = pos;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
            if (pos == start) return Status::Error("expected digits after the decimal point of the seconds");
        }
    }
    // Checked after all fields are read; 24:00 and a leap second of 60 are both refused.
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return Status::Error("the time of day is out of range");
    return Status::Ok();
}

}  // namespace

int64_t LocalDateTime::SecondsSinceEpoch() const {
    // The day count is 64-bit, so the multiplication is too and does not overflow for distant
    // years.
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromSecondsSinceEpoch(int64_t seconds) {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division truncates toward zero, so times before 1970 need a borrowed day: -1 becomes day -1
    // with 86399 left, which is 1969-12-31T23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    LocalDateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

LocalDateTime LocalDateTime::AddSeconds(int64_t seconds) const {
    return FromSecondsSinceEpoch(SecondsSinceEpoch() + seconds);
}

std::string LocalDateTime::ToIsoString() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

Result<LocalDateTime> ParseLocalDateTime(std::string_view text) {
    LocalDateTime t;
    size_t pos = 0;
    if (!ReadDigits(text, pos, 4, t.year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, t.month) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, t.day))
        return Status::Error("expected a date YYYY-MM-DD");
    // The month range must be tested first, because DaysInMonth uses the month as an array index.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month))
        return Status::Error("no such calendar date");
    // A bare date keeps the default time of midnight, but once a separator is present a time must
    // follow.
    if (pos < text.size() && (text[pos] == 'T' || text[pos] == 't' || text[pos] == ' ')) {
        ++pos;
        if (Status time = ParseTime(text, pos, t); !time) return time;
    }
    if (!SkipZone(text, pos)) return Status::Error("unexpected text after the date and time");
    return t;
}

}  // namespace engine
