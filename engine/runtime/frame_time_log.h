// A windowed run's frame times, for finding the heaviest frames in a real window: with
// SKYSUMS_FRAME_TIMES=FILE set, one line per frame goes to FILE (off unless set):
//   frame <n> t <game seconds> whole <ms> draw <ms> drawn <0|1> rebuilds <n> straight <n> kept <n>
// `whole` is the frame from reading the window's events to the picture shown; `draw` the render
// system's part of it (0 for a frame it did not draw); `straight` the renderers drawn one by one,
// `kept` those inside a kept picture.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace engine {

class RenderSystem;

class FrameTimeLog {
public:
    static constexpr const char* kVariable = "SKYSUMS_FRAME_TIMES";
    // The log the environment asks for, or null (not asked, or the file cannot be written: said once).
    static std::unique_ptr<FrameTimeLog> FromEnvironment();
    explicit FrameTimeLog(std::FILE* file) : file_(file) {}
    ~FrameTimeLog();
    FrameTimeLog(const FrameTimeLog&) = delete;
    FrameTimeLog& operator=(const FrameTimeLog&) = delete;

    void FrameStarts() { start_ = std::chrono::steady_clock::now(); }
    void FrameEnds(const RenderSystem& render, double gameSeconds);

private:
    std::FILE* file_;
    std::chrono::steady_clock::time_point start_{};
    long long frames_ = 0;
};

}  // namespace engine
