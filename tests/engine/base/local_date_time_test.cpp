/*
 * Feeds date-time strings to the parser and does second-based arithmetic on LocalDateTime values.
 * Parsing gives either a value or an error with text, so the tests test the result before they
 * read it. Clock fields stay as written: no case shifts them by a zone suffix.
 */
#include "engine/base/local_date_time.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(LocalDateTimeTest, AcceptedForms) {
    struct Case {
        const char* text;
        LocalDateTime expected;
    };
    // A fraction or zone suffix is accepted but leaves the value alone: 09:30:15+02:00 stays
    // 09:30:15, and .250 is dropped. Time parts that are left out read as zero.
    const Case cases[] = {
        {"2024-05-01", {2024, 5, 1, 0, 0, 0}},
        {"2024-05-01T09:30", {2024, 5, 1, 9, 30, 0}},
        {"2024-05-01T09:30:15", {2024, 5, 1, 9, 30, 15}},
        {"2024-05-01 09:30:15", {2024, 5, 1, 9, 30, 15}},
        {"2024-05-01T09:30:15.250", {2024, 5, 1, 9, 30, 15}},
        {"2024-05-01T09:30:15Z", {2024, 5, 1, 9, 30, 15}},
        {"2024-05-01T09:30:15+02:00", {2024, 5, 1, 9, 30, 15}},
        {"2024-05-01T09:30-0530", {2024, 5, 1, 9, 30, 0}},
        {"2000-02-29T23:59:59", {2000, 2, 29, 23, 59, 59}},
    };
    for (const Case& c : cases) {
        const Result<LocalDateTime> t = ParseLocalDateTime(c.text);
        ASSERT_TRUE(t) << c.text << ": " << t.error();
        EXPECT_EQ(*t, c.expected) << c.text;
    }
}

TEST(LocalDateTimeTest, RefusedForms) {
    // 1900 is divisible by 100 but not by 400, so it has no 29 February, while 2000 above does.
    for (const char* text : {"", "2024", "2024-5-1", "2024-05-01T9:30", "2024-05-01T09", "1900-02-29", "2023-02-29",
                             "2024-04-31", "2024-00-10", "2024-05-00", "2024-05-01T23:60", "2024-05-01T12:00:60",
                             "2024-05-01T12:00:00.", "2024-05-01T12:00:00+25:00", "2024-05-01 garbage",
                             "2024-05-01T12:00:00Zextra"}) {
        const Result<LocalDateTime> t = ParseLocalDateTime(text);
        EXPECT_FALSE(t) << text;
        EXPECT_FALSE(t.error().empty()) << text;
    }
}

TEST(LocalDateTimeTest, SecondsRoundTripAcrossMonthYearAndLeapDays) {
    const LocalDateTime t{2024, 2, 28, 23, 59, 30};
    EXPECT_EQ(t.AddSeconds(30), (LocalDateTime{2024, 2, 29, 0, 0, 0}));
    // From 23:59:30 on 28 February, 30 seconds reach midnight and the other 86400 span the whole
    // leap day, landing on 1 March.
    EXPECT_EQ(t.AddSeconds(86400 + 30), (LocalDateTime{2024, 3, 1, 0, 0, 0}));
    EXPECT_EQ((LocalDateTime{2023, 12, 31, 23, 59, 59}).AddSeconds(1), (LocalDateTime{2024, 1, 1, 0, 0, 0}));
    EXPECT_EQ((LocalDateTime{1970, 1, 1, 0, 0, 0}).AddSeconds(-1), (LocalDateTime{1969, 12, 31, 23, 59, 59}));
    EXPECT_EQ((LocalDateTime{1970, 1, 2, 0, 0, 0}).SecondsSinceEpoch(), 86400);
    // 2024-05-01T00:00:00 is 19844 days after the epoch.
    EXPECT_EQ((LocalDateTime{2024, 5, 1, 0, 0, 0}).SecondsSinceEpoch(), 19844LL * 86400);
    EXPECT_EQ((LocalDateTime{2024, 5, 1, 9, 3, 7}).ToIsoString(), "2024-05-01T09:03:07");
}
