/*
 * Maps a fraction to a point in the gaps that blocked spans leave in a range. Free sweeps the
 * sorted spans into gaps, and Pick walks them by width.
 */
#include "game/task/rain_lanes.h"

#include <algorithm>
#include <utility>

namespace game::RainLanes {

namespace {

// What is left of the range, as spans in order.
std::vector<Span> Free(Span range, std::vector<Span> blocked) {
    std::sort(blocked.begin(), blocked.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    std::vector<Span> free;
    float at = range.from;
    for (const Span& b : blocked) {
        if (b.from > at) free.push_back({at, std::min(b.from, range.to)});
        // The max stops a span inside an earlier one from moving the sweep back: in 0..10 with
        // 2..6 and 3..4 blocked, 0..2 and 6..10 remain.
        at = std::max(at, b.to);
        if (at >= range.to) break;
    }
    if (at < range.to) free.push_back({at, range.to});
    free.erase(std::remove_if(free.begin(), free.end(), [](const Span& s) { return s.to <= s.from; }), free.end());
    return free;
}

}  // namespace

float Pick(Span range, std::vector<Span> blocked, float u) {
    const std::vector<Span> free = Free(range, std::move(blocked));
    float total = 0;
    for (const Span& s : free) total += s.to - s.from;
    if (total <= 0) return (range.from + range.to) / 2;
    float left = std::clamp(u, 0.0f, 1.0f) * total;
    for (const Span& s : free) {
        const float width = s.to - s.from;
        if (left <= width) return s.from + left;
        left -= width;
    }
    // Rounding can leave a remainder past the last gap.
    return free.back().to;
}

}  // namespace game::RainLanes
