// A world with a portrait screen and one scaled canvas, and small builders of interface
// elements, for the interface and press-routing tests.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui_testing {

// A plain graphic that records that it was drawn.
class Box final : public engine::Graphic {
    ENGINE_COMPONENT(Box)
public:
    int draws = 0;
    engine::UiDrawContext last;
    void Draw(engine::Painter&, const engine::UiDrawContext& c) override {
        ++draws;
        last = c;
    }
};

// Records the press hooks of its object.
class PressLog final : public engine::Component {
    ENGINE_COMPONENT(PressLog)
public:
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    void OnPress() override { Log().push_back(name() + ".press"); }
    void OnRelease() override { Log().push_back(name() + ".release"); }
};

class UiTestWorld : public ::testing::Test {
protected:
    void SetUp() override {
        PressLog::Log().clear();
        canvasObject = world.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
        scaler->referenceResolution = {1080, 1920};
    }

    // An element at anchoredPosition `at` (canvas units) with its anchors at `anchor` of its parent.
    engine::GameObject* Element(const std::string& name, engine::GameObject* parent, engine::Vec2 at,
                                engine::Vec2 size, engine::Vec2 anchor = {0.5f, 0.5f}) {
        engine::GameObject* go = world.CreateObject(name, &(parent ? parent : canvasObject)->transform());
        auto& rt = engine::RequireRectTransform(*go);
        rt.anchorMin = rt.anchorMax = anchor;
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(at);
        return go;
    }
    Box* BoxAt(const std::string& name, engine::GameObject* parent, engine::Vec2 at, engine::Vec2 size) {
        return Element(name, parent, at, size)->AddComponent<Box>();
    }
    engine::UiSystem& ui() { return world.System<engine::UiSystem>(); }
    void Layout() { ui().LayoutAll(); }

    engine::World world;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace ui_testing
