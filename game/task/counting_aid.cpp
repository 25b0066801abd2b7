#include "game/task/counting_aid.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/game_state.h"
#include "game/task/answer_reveal.h"
#include "game/task/task_manager_add_birds.h"

namespace game {

namespace {

enum class Mark { Dot, Taken, Gap, Plus };

constexpr int32_t kGroup = 5;
// Canvas units: a dot, the step from one dot to the next, the extra gap between groups, the
// room the plus sign takes, the row's height.
constexpr float kDot = 50, kStep = 56, kGapWidth = 20, kPlusWidth = 90, kRowHeight = 66, kLineStep = 68;
constexpr float kRowBelow = 0.9f;  // task text heights below the task text's middle
// The rows stay left of the bird houses at the tree top: they are centred this share of the task
// text's width left of its middle and wrap at kLineWidth (ten dots and a gap fit on a line).
constexpr float kRowLeft = 0.15f;
constexpr float kLineWidth = 600;

void AddNumber(std::vector<Mark>& marks, int32_t dots, int32_t taken) {
    for (int32_t i = 0; i < dots; ++i) {
        if (i > 0 && i % kGroup == 0) marks.push_back(Mark::Gap);
        marks.push_back(i >= dots - taken ? Mark::Taken : Mark::Dot);
    }
}

std::vector<Mark> Marks(const TaskNumbers::Shown& shown, bool add) {
    std::vector<Mark> marks;
    if (add) {
        AddNumber(marks, shown.first, 0);
        marks.push_back(Mark::Plus);
        AddNumber(marks, shown.second, 0);
    } else {
        AddNumber(marks, shown.first, std::min(shown.second, shown.first));
    }
    return marks;
}

float WidthOf(Mark m) {
    switch (m) {
        case Mark::Gap: return kGapWidth;
        case Mark::Plus: return kPlusWidth;
        default: return kStep;
    }
}

// The marks flow in lines of at most kLineWidth; a line never starts with a gap. Each placed
// mark has the middle of its room (x from the line's left end) and its line.
struct Placed {
    Mark mark;
    float x;
    int line;
};
std::vector<Placed> Flow(const std::vector<Mark>& marks, std::vector<float>& lineWidths) {
    std::vector<Placed> out;
    lineWidths.assign(1, 0);
    for (Mark m : marks) {
        float& width = lineWidths.back();
        if (width + WidthOf(m) > kLineWidth && width > 0) {
            if (m == Mark::Gap) continue;
            lineWidths.push_back(0);
        }
        float& line = lineWidths.back();
        out.push_back({m, line + WidthOf(m) / 2, static_cast<int>(lineWidths.size()) - 1});
        line += WidthOf(m);
    }
    return out;
}

}  // namespace

std::string CountingAid::Pattern(const TaskNumbers::Shown& shown, bool add) {
    std::string out;
    for (Mark m : Marks(shown, add)) {
        switch (m) {
            case Mark::Dot: out += "\u25CF"; break;
            case Mark::Taken: out += "\u25CB"; break;
            case Mark::Gap: out += " "; break;
            case Mark::Plus: out += " + "; break;
        }
    }
    return out;
}

void CountingAid::Awake() {
    if (dotSprite.path().empty()) dotSprite.SetPath("images/count_dot.svg");
    if (takenSprite.path().empty()) takenSprite.SetPath("images/count_dot_taken.svg");
}

bool CountingAid::Wanted() const {
    const auto* level = GetComponent<TaskManagerAddBirds>();
    if (!GameState::Instance || !GameState::Instance->countingAid || !level) return false;
    if (level->minmaxVal.MaxMaxValue > kLargestRange) return false;
    if (level->taskStatus != TaskManagerAddBirds::kTaskRunning) return false;
    const auto* reveal = GetComponent<AnswerReveal>();
    return !(reveal && reveal->showing());
}

void CountingAid::Update() {
    const auto* level = GetComponent<TaskManagerAddBirds>();
    const std::string pattern = Wanted() ? Pattern(level->ShownNumbers(), level->Add) : std::string();
    if (pattern == shown_) return;
    shown_ = pattern;
    if (pattern.empty()) {
        if (row_) row_->SetActive(false);
        return;
    }
    Build();
}

// The row sits under the task text, where the shown answer would (the two never show at once).
engine::GameObject* CountingAid::Row() {
    if (row_) return row_.get();
    const auto* level = GetComponent<TaskManagerAddBirds>();
    const engine::Text* task = level ? level->text.get() : nullptr;
    if (!task) return nullptr;
    engine::GameObject* row =
        engine::World::Current().CreateObject("CountingAid", task->gameObject()->transform().parent());
    const engine::RectTransform& from = task->rectTransform();
    auto* rect = row->AddComponent<engine::RectTransform>();
    rect->anchorMin = from.anchorMin;
    rect->anchorMax = from.anchorMax;
    rect->pivot = from.pivot;
    rect->sizeDelta = {from.sizeDelta.x, kRowHeight};
    rect->SetAnchoredPosition(from.anchoredPosition() -
                              engine::Vec2{from.sizeDelta.x * kRowLeft, from.sizeDelta.y * kRowBelow});
    row_ = row;
    return row;
}

int CountingAid::Lines(const TaskNumbers::Shown& shown, bool add) {
    std::vector<float> widths;
    Flow(Marks(shown, add), widths);
    return static_cast<int>(widths.size());
}

void CountingAid::Build() {
    engine::GameObject* row = Row();
    if (!row) return;
    row->SetActive(true);
    for (engine::Transform* child : row->transform().children()) engine::Destroy(child->gameObject());
    const auto* level = GetComponent<TaskManagerAddBirds>();
    std::vector<float> widths;
    const std::vector<Placed> placed = Flow(Marks(level->ShownNumbers(), level->Add), widths);
    for (const Placed& p : placed) {
        const float w = WidthOf(p.mark);
        const float x = -widths[static_cast<size_t>(p.line)] / 2 + p.x;
        const float y = -kLineStep * static_cast<float>(p.line);
        const Mark m = p.mark;
        if (m == Mark::Dot || m == Mark::Taken) {
            engine::GameObject* dot = engine::World::Current().CreateObject("Dot", &row->transform());
            auto* rect = dot->AddComponent<engine::RectTransform>();
            rect->sizeDelta = {kDot, kDot};
            rect->SetAnchoredPosition({x, y});
            auto* image = dot->AddComponent<engine::Image>();
            image->sprite = m == Mark::Dot ? dotSprite : takenSprite;
            image->preserveAspect = true;
            image->raycastTarget = false;
        } else if (m == Mark::Plus) {
            engine::GameObject* sign = engine::World::Current().CreateObject("Plus", &row->transform());
            auto* rect = sign->AddComponent<engine::RectTransform>();
            rect->sizeDelta = {w, kRowHeight};
            rect->SetAnchoredPosition({x, y});
            auto* text = sign->AddComponent<engine::Text>();
            text->text = "+";
            text->fontSize = static_cast<int32_t>(kRowHeight);
            text->fontStyle = engine::Text::FontStyle::Bold;
            text->horizontalOverflow = engine::Text::HorizontalOverflow::Overflow;
            text->raycastTarget = false;
        }
    }
}

void CountingAid::Fields(engine::FieldVisitor& f) {
    f("dotSprite", dotSprite);
    f("takenSprite", takenSprite);
    f("shown", shown_);
}

}  // namespace game
