#include "game/autoplay/screen_reading.h"

#include <gtest/gtest.h>

using game::ScreenReading::ParseTask;

// Only a whole sum reads as a task: the player must not answer a text half typed in, an answer
// already shown, or a verdict.
TEST(ScreenReading, OnlyAWholeSumReadsAsATask) {
    struct Case {
        const char* text;
        bool isTask;
        int result;
    };
    const Case cases[] = {
        {"3+4=", true, 7},     {"17-5=", true, 12},   {"100-45=", true, 55}, {"0+0=", true, 0},
        {"45+55=", true, 100}, {"3+4=7", false, 0},   {"3+4", false, 0},     {"3+", false, 0},
        {"+4=", false, 0},     {"3++4=", false, 0},   {"3 + 4 =", false, 0}, {"", false, 0},
        {"Try again!", false, 0}, {"Let's start!", false, 0}, {"3*4=", false, 0}, {"1234567+1=", false, 0},
    };
    for (const Case& c : cases) {
        const auto task = ParseTask(c.text);
        EXPECT_EQ(task.has_value(), c.isTask) << '"' << c.text << '"';
        if (task && c.isTask) {
            EXPECT_EQ(task->result(), c.result) << c.text;
        }
    }
}
