// A world with its tween service, a float and a colour to tween, and a holder object to be
// their target.
#pragma once

#include "support/recorder.h"

#include "engine/core/time.h"
#include "engine/tween/tween_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tween_testing {

// Runs a piece of code once, in its Update: for tweens made before the frame's tween step.
class UpdateHook : public engine::Component {
    ENGINE_COMPONENT(UpdateHook)
public:
    std::function<void()> once;
    void Update() override {
        if (!once) return;
        auto fn = std::move(once);
        once = nullptr;
        fn();
    }
};

class TweenFixture : public ::testing::Test {
protected:
    engine::World world;
    engine::TweenSystem& tweens = world.System<engine::TweenSystem>();
    engine::GameObject* holder = world.CreateObject("Holder");
    float value = 0;
    engine::Color color = engine::Color::White();
    int sets = 0;

    engine::ValueTween<float>& FloatTo(float end, float duration, engine::Object* target = nullptr) {
        return tweens.Float(
            target ? target : holder, [this] { return value; },
            [this](const float& v) {
                value = v;
                ++sets;
            },
            end, duration);
    }
    engine::ValueTween<engine::Color>& ColorTo(engine::Color end, float duration) {
        return tweens.ColorTo(holder, [this] { return color; }, [this](const engine::Color& c) { color = c; }, end,
                              duration);
    }
    void Frames(int n) { testing_support::RunFrames(world, n); }
    int64_t frame() const { return engine::Time::frameCount(); }
};

}  // namespace tween_testing
