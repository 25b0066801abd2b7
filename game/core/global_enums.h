// The enumerations that several components share. The numbers are what is stored and compared,
// gaps included: never renumber them.
#pragma once

#include <cstdint>

namespace game::GlobalEnums {

// The screen (scene and level) the game is on. Comparisons rely on the order: 3..7 are the
// addition levels, 8..12 the subtraction levels.
enum class ScreenType : int32_t {
    Parents = -2,  // the parents' page: below Quit, so the order's comparisons never take it for a level
    Quit = -1,
    MainMenu = 0,
    MenuAdd = 1,
    MenuSub = 2,
    TaskAdd10 = 3,
    TaskAdd20 = 4,
    TaskAdd30 = 5,
    TaskAdd50 = 6,
    TaskAdd100 = 7,
    TaskSub10 = 8,
    TaskSub20 = 9,
    TaskSub30 = 10,
    TaskSub50 = 11,
    TaskSub100 = 12,
    TaskOrder = 13,  // a screen kind with no scene and no level range
};

// The colour of a balloon, rocket or effect; there is no 8.
enum class enumColorNames : int32_t {
    semiTransparent = -1,
    transparent = 0,
    gray = 1,
    white = 2,
    green = 3,
    blue = 4,
    yellow = 5,
    red = 6,
    orange = 7,
    black = 9,
    magenta = 10,
};

// An anchor position on the screen.
enum class Point : int32_t { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3, Center = 4 };

// The level a level button stands for; there is none for the range 30.
enum class EnumLevelName : int32_t {
    Empty = 0,
    TenAdd = 1,
    TwentyAdd = 2,
    FiftyAdd = 3,
    HundredAdd = 4,
    MatchAdd = 5,
    TenSub = 6,
    TwentySub = 7,
    FiftySub = 8,
    HundredSub = 9,
    MatchSub = 10,
};

enum class GameMode : int32_t { Adventure = 1, School = 2, Action = 3 };
enum class GameDifficulty : int32_t { Easy = 1, Medium = 2, Hard = 3, Crazy = 4 };
enum class MovementTypes : int32_t {
    Stop = 0,
    AllmostStopWalk = 1,
    VerySlowWalk = 3,
    SlowWalk = 4,
    NormalWalk = 5,
    FastWalk = 6,
    VeryFastWalk = 7,
};
enum class EnumLetterCase : int32_t { UpperCase = 0, LowerCase = 1 };

inline constexpr int32_t ToInt(ScreenType t) { return static_cast<int32_t>(t); }

}  // namespace game::GlobalEnums
