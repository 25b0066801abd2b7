// How well the task scene's feedback texts stand out from the sky behind them, measured on the
// drawn picture of the real scene: each text is drawn in its own colour, and its edge is compared
// with the same pixels drawn without it, by the relative luminance of the two (the contrast ratio
// of the web's accessibility rules; 4.5 : 1 is their least for text).
#include "level_run.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/text.h"
#include "game/balloons/score_adder.h"
#include "engine/tween/sequence.h"
#include "game/task/task_manager_add_birds.h"
#include "game/task/task_text.h"
#include "game/util/global_methodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>


namespace {

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(engine::Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
float Contrast(engine::Color a, engine::Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

class FeedbackContrast : public scene_testing::IdleLevelTest<> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartLevel());
        for (int i = 0; i < 120; ++i) session->Frame();  // the scene's fade-in is over
        render = engine::RenderSystem::Current();
        ASSERT_TRUE(render);
        task = session->world().Find("Canvas/TaskText")->GetComponent<engine::Text>();
        ASSERT_TRUE(task);
    }

    // The next frame's top part, where the task text and the counters stand (the birds below
    // bob from frame to frame).
    std::vector<engine::Color> Picture() {
        session->Frame();
        const int w = render->device()->width(), h = render->device()->height();
        std::vector<engine::Color> out;
        out.reserve(static_cast<size_t>(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.push_back(y > h * 6 / 10 ? render->FramePixel(x, y) : engine::Color::Black());
        return out;
    }

    // How well the text's letters stand out from what is behind them: the median contrast,
    // against the picture without the text, of its pixels two steps in from the letters' edge
    // (its outline, past the smoothed rim) or of its pixels well inside the strokes (its fill),
    // whichever is greater. A light outline round a dark fill counts by its fill.
    float EdgeContrast(const std::vector<engine::Color>& with, const std::vector<engine::Color>& without) {
        constexpr int kCore = 7;  // steps in from the edge where only the fill is left
        const int w = render->device()->width(), h = render->device()->height();
        auto at = [w](int x, int y) { return static_cast<size_t>(y * w + x); };
        constexpr int kInside = 100;
        std::vector<int> depth(with.size(), 0);  // 0 not the text's; n steps in from its edge
        for (size_t i = 0; i < with.size(); ++i) {
            const engine::Color a = with[i], b = without[i];
            if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.1f) depth[i] = kInside;
        }
        for (int pass = 1; pass <= kCore; ++pass) {
            std::vector<int> next = depth;
            for (int y = 1; y < h - 1; ++y) {
                for (int x = 1; x < w - 1; ++x) {
                    if (depth[at(x, y)] != kInside) continue;
                    for (size_t n : {at(x - 1, y), at(x + 1, y), at(x, y - 1), at(x, y + 1)})
                        if (depth[n] == pass - 1) next[at(x, y)] = pass;
                }
            }
            depth = next;
        }
        auto median = [&](auto take) {
            std::vector<float> band;
            for (size_t i = 0; i < with.size(); ++i)
                if (take(depth[i])) band.push_back(Contrast(with[i], without[i]));
            if (band.size() < 50) return 0.0f;
            std::nth_element(band.begin(), band.begin() + static_cast<long>(band.size() / 2), band.end());
            return band[band.size() / 2];
        };
        return std::max(median([](int d) { return d == 2; }), median([](int d) { return d == kInside; }));
    }

    // The height in pixels of what the text changed in the picture.
    float DrawnHeight(const std::vector<engine::Color>& with, const std::vector<engine::Color>& without) {
        const int w = render->device()->width();
        int top = -1, bottom = -1;
        for (size_t i = 0; i < with.size(); ++i) {
            const engine::Color a = with[i], b = without[i];
            if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) <= 0.1f) continue;
            const int y = static_cast<int>(i) / w;
            if (bottom < 0) bottom = y;
            top = y;
        }
        return bottom < 0 ? 0.0f : static_cast<float>(top - bottom + 1);
    }

    engine::RenderSystem* render = nullptr;
    engine::Text* task = nullptr;
};

using game::GlobalEnums::enumColorNames;
using game::GlobalMethodes::GetColorFromEnumColorName;

// Each feedback text in its own colour on the task text, over the sky.
TEST_F(FeedbackContrast, EveryFeedbackTextStandsOutFromTheSky) {
    struct Case {
        std::string text;
        enumColorNames color;
    };
    const Case cases[] = {
        {level->hurryUpText, enumColorNames::yellow}, {level->boom, enumColorNames::yellow},
        {level->boomed + "17", enumColorNames::yellow}, {"New record!", enumColorNames::yellow},
        {"12+7=19", enumColorNames::green},             {level->wellDone, enumColorNames::green},
        {level->wrongAnswerText, enumColorNames::red},
    };
    task->text = "";
    const std::vector<engine::Color> sky = Picture();
    for (const Case& c : cases) {
        // Typed and tinted as the level's verdicts are.
        engine::Sequence& seq = game::TaskText::NewSequence(*level);
        game::TaskText::TypeAt(seq, task, 0, c.text);
        game::TaskText::TintAt(seq, task, 0, GetColorFromEnumColorName(c.color));
        for (int i = 0; i < 30; ++i) session->Frame();
        EXPECT_GE(EdgeContrast(Picture(), sky), 4.5f) << "\"" << c.text << "\"";
    }
    // Back to the dark sum, which keeps its light outline.
    engine::Sequence& seq = game::TaskText::NewSequence(*level);
    game::TaskText::TypeAt(seq, task, 0, "12+7=");
    game::TaskText::TintAt(seq, task, 0, level->orgColor);
    for (int i = 0; i < 30; ++i) session->Frame();
    EXPECT_EQ(task->outlineColor, engine::Color::White());
    EXPECT_GE(EdgeContrast(Picture(), sky), 4.5f) << "the sum";
}

// A "+N" pop-up beside the points counters: as visible as the texts, and at least 3.5 % of the
// screen's height tall (about as tall as the counters' own digits), so a child sees it appear.
TEST_F(FeedbackContrast, ScorePopUpsStandOutAndAreBigEnough) {
    for (const char* panel : {"Canvas/ScorePanel", "Canvas/ExtraPanel"}) {
        auto* adder = session->world().Find(panel)->GetComponent<game::ScoreAdder>();
        ASSERT_TRUE(adder);
        adder->AddScore(15);
        engine::GameObject* popUp = adder->textList.back().get();
        ASSERT_TRUE(popUp);
        popUp->SetActive(false);
        const std::vector<engine::Color> without = Picture();
        popUp->SetActive(true);
        const std::vector<engine::Color> with = Picture();
        EXPECT_GE(EdgeContrast(with, without), 4.5f) << panel;
        EXPECT_GE(DrawnHeight(with, without), 0.035f * static_cast<float>(render->device()->height())) << panel;
    }
}

}  // namespace
