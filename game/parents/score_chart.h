// A small bar chart of a range's level scores over time, drawn by the game from plain
// rectangles: one bar per level, oldest on the left, the best one in gold, a thin line at the
// best score. Bars are child objects it makes itself, so the interface draws them like any image.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

#include <vector>

namespace game {

class ScoreChart final : public engine::Component {
    ENGINE_COMPONENT(ScoreChart)
public:
    static constexpr size_t kMostBars = 20;  // the latest levels; older ones are counted, not drawn

    engine::Color barColor{0.26f, 0.56f, 0.96f, 1};
    engine::Color bestColor{1.0f, 0.8f, 0.25f, 1};

    // The scores, oldest first; only the last kMostBars are drawn.
    void Show(const std::vector<int>& scores);
    // What is drawn: each bar's height as a share of the chart's height (tests, and the page).
    const std::vector<float>& barHeights() const { return heights_; }

    void Fields(engine::FieldVisitor& f) override {
        f("barColor", barColor);
        f("bestColor", bestColor);
    }

private:
    void Clear();
    std::vector<float> heights_;
    std::vector<engine::Ref<engine::GameObject>> bars_;
};

}  // namespace game
