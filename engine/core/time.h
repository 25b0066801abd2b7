// Game time. Each world has its own clock and advances it once per frame; everything reads the
// running world's clock through these accessors. A world made while another runs (a test's inner
// world) starts its own clock at zero, and the outer world's clock is back when it ends.
// Time is kept as double and compared with kTimeEpsilon so that waits of a whole number of
// 1/60 s frames fire on the frame they should rather than one late from rounding drift.
#pragma once

#include <cstdint>
#include <limits>

namespace engine {

inline constexpr double kTimeEpsilon = 1e-6;
// What something that counts time says while nothing it does waits on the clock.
inline constexpr double kNeverDue = std::numeric_limits<double>::infinity();

// One world's clock.
struct Clock {
    double time = 0, unscaledTime = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f, timeScale = 1;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float time() { return static_cast<float>(c().time); }
    static double timeAsDouble() { return c().time; }
    static float deltaTime() { return c().inFixedStep ? c().fixedDeltaTime : c().deltaTime; }
    static float unscaledDeltaTime() { return c().unscaledDeltaTime; }
    static float unscaledTime() { return static_cast<float>(c().unscaledTime); }
    static double unscaledTimeAsDouble() { return c().unscaledTime; }
    static float fixedDeltaTime() { return c().fixedDeltaTime; }
    static double fixedTime() { return c().fixedTime; }
    static float timeScale() { return c().timeScale; }
    static void SetTimeScale(float scale) { c().timeScale = scale < 0 ? 0 : scale; }
    static int64_t frameCount() { return c().frameCount; }
    // Real seconds that `gameSeconds` of scaled time take at the present time scale (never
    // while the game is paused).
    static double RealSecondsFor(double gameSeconds) {
        return c().timeScale > 0 ? gameSeconds / c().timeScale : kNeverDue;
    }
    // Milliseconds since start; simulated from unscaled time so headless runs replay exactly.
    static int64_t TickMs() { return static_cast<int64_t>(c().unscaledTime * 1000.0 + 1e-6); }
    static bool inFixedStep() { return c().inFixedStep; }

    // The clock read while no world runs goes back to zero (tests, between runs).
    static void ResetIdleClock();

private:
    friend class World;
    static Clock& c() { return *current_; }
    static void Idle(const Clock& last);  // no world runs any more: reads `last` from now on
    // The running world's clock; with no world, the idle clock (which keeps the last outermost
    // world's time once it has ended, for whatever reads the time at shutdown).
    static Clock* current_;
};

}  // namespace engine
