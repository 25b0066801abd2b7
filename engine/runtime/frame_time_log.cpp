/*
 * Times each frame between FrameStarts and FrameEnds and writes one line for it, joined with the
 * render system's figures for its last frame.
 */
#include "engine/runtime/frame_time_log.h"

#include "engine/core/log.h"
#include "engine/render/render_system.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {

std::unique_ptr<FrameTimeLog> FrameTimeLog::FromEnvironment() {
    const char* path = std::getenv(kVariable);
    if (!path || !*path) return nullptr;
    std::FILE* file = std::fopen(path, "w");
    if (!file) {
        Log::Warning(std::string(kVariable) + ": cannot write " + path + ": " + std::strerror(errno));
        return nullptr;
    }
    return std::make_unique<FrameTimeLog>(file);
}

// The log owns the file it was given, which must not be null.
FrameTimeLog::~FrameTimeLog() { std::fclose(file_); }

void FrameTimeLog::FrameEnds(const RenderSystem& render, double gameSeconds) {
    // FrameStarts must come first: until then start_ is the clock's epoch and this figure means
    // nothing.
    const double whole = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    const RenderSystem::Stats& s = render.lastFrameStats();
    std::fprintf(file_, "frame %lld t %.4f whole %.3f draw %.3f drawn %d rebuilds %d straight %d kept %d\n", frames_++,
                 gameSeconds, whole, s.drawn ? s.drawSeconds * 1000 : 0.0, s.drawn ? 1 : 0, s.cacheRebuilds,
                 s.renderersDrawn, s.renderersCached);
}

}  // namespace engine
