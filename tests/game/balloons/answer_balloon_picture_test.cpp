// The answer balloon as a child sees it, drawn headless from its real template at the size a
// 540 x 960 window gives it (60 pixels a unit): its number stays inside its own balloon, and a
// balloon in front hides the number of the one behind.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/instantiate.h"
#include "engine/data/prefab.h"
#include "engine/particles/register_particle_types.h"
#include "engine/physics/register_physics_types.h"
#include "engine/render/camera.h"
#include "engine/runtime/render_module.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "game/game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Vec3;

constexpr int kPixels = 240;               // the picture is square
constexpr float kPixelsPerUnit = 60;       // as in a 540 x 960 window
constexpr Color kSky{0.43f, 0.78f, 1, 1};  // the task scene's sky

// The balloon's body in its own units (from balloon.svg: 150 x 180 at 100 pixels a unit): an egg
// whose widest row, where the number stands, lies 0.12 above the balloon's centre. These are the
// insides of its dark rim.
constexpr float kBodyCentreY = 0.12f, kHalfWidth = 0.665f, kAbove = 0.695f, kBelow = 0.745f;

bool InsideBody(float x, float y, float margin) {
    const float dy = y - kBodyCentreY;
    const float a = kHalfWidth - margin, b = (dy > 0 ? kAbove : kBelow) - margin;
    return (x / a) * (x / a) + (dy / b) * (dy / b) <= 1;
}

bool Differs(Color p, Color q) {
    return std::fabs(p.r - q.r) > 0.06f || std::fabs(p.g - q.g) > 0.06f || std::fabs(p.b - q.b) > 0.06f;
}

class AnswerBalloonPicture : public ::testing::Test {
protected:
    AnswerBalloonPicture() {
        engine::Assets::SetRoot(std::string(SKYSUMS_SOURCE_DIR) + "/assets");
        game::RegisterAll();
        engine::Prefab::RegisterLoader();
        engine::RegisterRenderTypes();
        engine::RegisterParticleTypes();
        engine::RegisterPhysicsTypes();
        render = &engine::InstallRenderer(world, engine::RenderSettings{kPixels, kPixels});
        engine::GameObject* eye = world.CreateObject("Main Camera");
        camera = eye->AddComponent<engine::Camera>();
        camera->orthographicSize = kPixels / kPixelsPerUnit / 2;
        camera->backgroundColor = kSky;
        balloonTemplate.SetPath("prefabs/AnswerBalloon.json");
    }

    engine::GameObject* Balloon(Vec3 at, const std::string& number, Color tint) {
        engine::GameObject* b = engine::Instantiate(balloonTemplate, at, 0);
        if (!b) throw std::runtime_error("the answer balloon's template did not load");
        b->GetComponentInChildren<engine::TextMesh>()->text = number;
        b->GetComponent<engine::SpriteRenderer>()->color = tint;
        return b;
    }
    void Write(engine::GameObject* balloon, const std::string& number) {
        balloon->GetComponentInChildren<engine::TextMesh>()->text = number;
    }

    // The pixels of the frame whose world points pass `keep`, with those points.
    struct Pixel {
        float x, y;
        Color color;
    };
    std::vector<Pixel> Picture(const std::function<bool(float, float)>& keep) {
        world.Frame(1.0f / 60);
        std::vector<Pixel> out;
        for (int py = 0; py < kPixels; ++py) {
            for (int px = 0; px < kPixels; ++px) {
                const Vec3 w = camera->ScreenToWorldPoint({px + 0.5f, py + 0.5f, 0});
                if (keep(w.x, w.y)) out.push_back({w.x, w.y, render->FramePixel(px, py)});
            }
        }
        return out;
    }

    engine::World world;
    engine::RenderSystem* render = nullptr;
    engine::Camera* camera = nullptr;
    engine::AssetRef<engine::Prefab> balloonTemplate;
};

// Two overlapping balloons, the later one in front: its body shows nothing of the number of the
// one behind (an "8" peeking through would turn its "5" into "58").
TEST_F(AnswerBalloonPicture, ABalloonInFrontHidesTheNumberBehindIt) {
    const Vec3 frontAt{0.75f, 0, 0};
    engine::GameObject* back = Balloon({0, 0, 0}, "", {0.16f, 0.36f, 0.92f, 1});
    Balloon(frontAt, "5", {0.93f, 0.2f, 0.2f, 1});
    auto inFront = [&](float x, float y) { return InsideBody(x - frontAt.x, y - frontAt.y, 0.03f); };
    const std::vector<Pixel> without = Picture(inFront);
    Write(back, "88");
    const std::vector<Pixel> with = Picture(inFront);
    ASSERT_EQ(with.size(), without.size());
    ASSERT_GT(with.size(), 1000u);
    int shown = 0;
    for (size_t i = 0; i < with.size(); ++i) shown += Differs(with[i].color, without[i].color);
    EXPECT_EQ(shown, 0) << "pixels of the front balloon changed by the number behind it";
}

// Every number a level can put on a balloon stands inside its balloon with a margin, and stays
// big enough to read: the right results up to the range, the wrong ones up to 6 beyond it, and
// the tens (10 to 90) of the n+0 tasks.
TEST_F(AnswerBalloonPicture, EveryNumberOfEveryRangeFitsInsideItsBalloon) {
    constexpr float kMargin = 0.06f;      // about 4 pixels here, 4 % of the balloon's width
    constexpr float kLeastHeight = 0.3f;  // the digits stand at least this tall (18 pixels here)
    struct Range {
        int range;
    };
    const Range ranges[] = {{10}, {20}, {30}, {50}, {100}};
    engine::GameObject* balloon = Balloon({0, 0, 0}, "", {0.16f, 0.36f, 0.92f, 1});
    auto onBalloon = [](float x, float y) { return std::fabs(x) < 0.8f && y > -0.8f && y < 0.9f; };
    const std::vector<Pixel> empty = Picture(onBalloon);
    std::vector<int> tested(107, 0);
    for (const Range& r : ranges) {
        std::vector<int> numbers;
        for (int n = 0; n <= r.range + 6; ++n) numbers.push_back(n);
        for (int tens = 10; tens <= 90; tens += 10) numbers.push_back(tens);
        for (int n : numbers) {
            if (tested[static_cast<size_t>(n)]++) continue;  // each number once
            Write(balloon, std::to_string(n));
            const std::vector<Pixel> written = Picture(onBalloon);
            float top = -10, bottom = 10;
            int outside = 0;
            for (size_t i = 0; i < written.size(); ++i) {
                if (!Differs(written[i].color, empty[i].color)) continue;
                outside += !InsideBody(written[i].x, written[i].y, kMargin);
                top = std::max(top, written[i].y);
                bottom = std::min(bottom, written[i].y);
            }
            EXPECT_EQ(outside, 0) << n << " (range " << r.range << ") reaches the rim";
            EXPECT_GE(top - bottom, kLeastHeight) << n << " (range " << r.range << ") is too small to read";
        }
    }
}

}  // namespace
