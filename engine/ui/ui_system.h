// The interface's part of the frame: lays the canvases out (at the start of the frame, before
// presses are routed and again before drawing), lists their graphics back to front, finds the topmost one that catches a
// touch, and draws them over the world.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world_system.h"
#include "engine/ui/graphic.h"

#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Painter;
class PointerHandler;
class RenderSystem;

class UiSystem final : public WorldSystem {
public:
    struct Item {
        Graphic* graphic = nullptr;
        UiDrawContext context;
        bool catchesTouches = false;  // a raycast target whose groups all block raycasts
    };
    struct Hit {
        Graphic* graphic = nullptr;
        GameObject* target = nullptr;       // the object that takes the press
        PointerHandler* handler = nullptr;  // the control at or above the graphic, if any
        explicit operator bool() const { return graphic != nullptr; }
    };

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Root canvases by sortingOrder, equal ones in the order they were switched on.
    std::vector<Canvas*> RootCanvasesInDrawOrder() const;

    void LayoutAll();
    // Every enabled graphic of the active interface, back to front (laid out first).
    std::vector<Item> Items();
    // The topmost graphic that catches a touch at the point, or an empty hit.
    Hit Raycast(Vec2 screenPoint);

    // Draws every canvas (the render system calls this after the world's cameras).
    void Draw(Painter& painter);
    // A summary of what Draw would show now (the render system skips a frame that shows the same).
    uint64_t DrawState();
    void OnFrameStart() override { LayoutAll(); }
    void OnRender() override;

private:
    void HookIntoRenderer();
    std::vector<Item> CollectItems() const;

    void Collect(GameObject& object, Affine2D toScreen, float alpha, bool blocks, std::vector<Item>& out) const;

    std::vector<Ref<Canvas>> canvases_;
    RenderSystem* hookedInto_ = nullptr;
};

}  // namespace engine
