// Game time. The world advances it once per frame; everything reads it through these accessors.
// Time is kept as double and compared with kTimeEpsilon so that waits of a whole number of
// 1/60 s frames fire on the frame they should rather than one late from rounding drift.
#pragma once

#include <cstdint>

namespace engine {

inline constexpr double kTimeEpsilon = 1e-6;

class Time {
public:
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static double fixedTime() { return fixedTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static int64_t frameCount() { return frameCount_; }
    // Milliseconds since start; simulated from unscaled time so headless runs replay exactly.
    static int64_t TickMs() { return static_cast<int64_t>(unscaledTime_ * 1000.0 + 1e-6); }
    static bool inFixedStep() { return inFixedStep_; }

private:
    friend class World;
    friend class TimeTestAccess;
    static void Reset();
    static double time_, unscaledTime_, fixedTime_;
    static float deltaTime_, unscaledDeltaTime_, fixedDeltaTime_, timeScale_;
    static int64_t frameCount_;
    static bool inFixedStep_;
};

}  // namespace engine
