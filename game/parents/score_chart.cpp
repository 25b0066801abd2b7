/*
 * Draws scores as child rectangles placed purely by anchors, so the bars scale with the chart's
 * own rectangle. Show throws away the previous bars and builds new ones; bars_ holds every object
 * made, the best line included, while heights_ holds the bars alone.
 */
#include "game/parents/score_chart.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace game {
namespace {

// Heights are shares of the chart: a score of 0 or less shows as a sliver, so a played level is
// always visible.
constexpr float kSliver = 0.02f;
constexpr float kGap = 0.25f;  // of a bar's slot

engine::GameObject* MakeBar(engine::GameObject& parent, const char* name, engine::Color color) {
    engine::GameObject* bar = engine::World::Current().CreateObject(name);
    bar->transform().SetParent(&parent.transform(), false);
    engine::RectTransform& rt = engine::RequireRectTransform(*bar);
    rt.pivot = {0, 0};
    bar->AddComponent<engine::Image>()->color = color;
    bar->GetComponent<engine::Image>()->raycastTarget = false;
    return bar;
}

// With no size beyond the anchors and no offset, the rectangle fills exactly the given shares of
// its parent.
void Place(engine::GameObject& bar, float x0, float y0, float x1, float y1) {
    engine::RectTransform* rt = bar.GetComponent<engine::RectTransform>();
    rt->anchorMin = {x0, y0};
    rt->anchorMax = {x1, y1};
    rt->sizeDelta = {0, 0};
    rt->SetAnchoredPosition({0, 0});
}

}  // namespace

void ScoreChart::Clear() {
    for (auto& bar : bars_)
        if (bar) engine::Destroy(bar.get());
    bars_.clear();
    heights_.clear();
}

void ScoreChart::Show(const std::vector<int>& scores) {
    Clear();
    // With 25 scores this is 5, so the first five are skipped.
    const size_t from = scores.size() > kMostBars ? scores.size() - kMostBars : 0;
    const std::vector<int> shown(scores.begin() + static_cast<std::ptrdiff_t>(from), scores.end());
    if (shown.empty()) return;
    const int best = *std::max_element(shown.begin(), shown.end());
    // At least 1, so a best score of 0 or less never divides by zero. Scores 4 and 8 give heights
    // 0.5 and 1.
    const float top = static_cast<float>(std::max(best, 1));
    const float slot = 1.0f / static_cast<float>(kMostBars);
    for (size_t i = 0; i < shown.size(); ++i) {
        const float h = std::max(kSliver, static_cast<float>(shown[i]) / top);
        heights_.push_back(h);
        engine::GameObject* bar = MakeBar(*gameObject(), "Bar", shown[i] == best ? bestColor : barColor);
        const float x = slot * static_cast<float>(i);
        // The slot is a fixed twentieth of the width, so a few bars stay at the left. The first
        // bar runs from 0.00625 to 0.04375.
        Place(*bar, x + slot * kGap / 2, 0, x + slot * (1 - kGap / 2), h);
        bars_.emplace_back(bar);
    }
    engine::GameObject* line = MakeBar(*gameObject(), "BestLine", bestColor);
    Place(*line, 0, 0.995f, 1, 1);
    bars_.emplace_back(line);
}

}  // namespace game
