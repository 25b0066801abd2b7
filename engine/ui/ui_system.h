// The interface's part of the frame: lays the canvases out (at the start of the frame, before
// presses are routed and again before drawing), lists their graphics back to front, finds the topmost one that catches a
// touch, and draws them over the world.
//
// The walks of the hierarchy (what to lay out, which objects hold which groups and graphics)
// are kept while the world keeps its shape, and a layout is skipped while nothing it reads has
// changed since the last one (no size, anchor, pivot or position of any element, nor the
// screen's size): a still menu costs next to nothing per frame.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class CanvasGroup;
class GameObject;
class OrientationLayout;
class Painter;
class PointerHandler;
class RenderSystem;
class Selectable;
class World;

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
    // Layout and drawing follow what changed; nothing here is timed.
    std::optional<double> SecondsUntilDue() const override { return kNeverDue; }

    // Layouts that ran and that were skipped, nothing having changed (tests).
    struct LayoutCounts {
        long long done = 0;
        long long skipped = 0;
    };
    const LayoutCounts& layoutCounts() const { return layoutCounts_; }

private:
    // One object under a root canvas, in drawing order, with what the walks ask of it.
    struct Node {
        GameObject* object = nullptr;
        int parent = -1;  // index in the canvas's nodes; -1 for the canvas itself
        size_t end = 0;   // index past this object's descendants
        RectTransform* rect = nullptr;
        OrientationLayout* turned = nullptr;
        Selectable* selectable = nullptr;
        std::vector<CanvasGroup*> groups;
        std::vector<Graphic*> graphics;
    };
    struct CanvasPlan {
        Canvas* canvas = nullptr;
        RectTransform* rect = nullptr;
        std::vector<Node> nodes;  // nodes[0] is the canvas's own object
    };
    struct Context {
        Affine2D toScreen;
        float alpha = 1;
        bool blocks = true;
    };

    void HookIntoRenderer();
    void CollectItems(std::vector<Item>& items);
    void RootCanvasesInDrawOrder(std::vector<Canvas*>& roots) const;
    bool PlanIsCurrent(const std::vector<Canvas*>& roots) const;
    void MakePlan(const std::vector<Canvas*>& roots);
    void AddNodes(GameObject& object, int parent, std::vector<Node>& nodes) const;
    void ReadLayoutStates(std::vector<RectTransform::LayoutState>& out) const;
    void Collect(const CanvasPlan& plan, std::vector<Item>& out);

    std::vector<Ref<Canvas>> canvases_;
    // Whether each of canvases_ is a root, as of that world's shape.
    mutable std::vector<bool> isRoot_;
    mutable const World* rootsWorld_ = nullptr;
    mutable uint64_t rootsShape_ = 0;
    mutable bool rootsKnown_ = false;
    RenderSystem* hookedInto_ = nullptr;
    // The kept walks: valid while the world and its shape, and the root canvases, are the same.
    std::vector<CanvasPlan> plans_;
    std::vector<Canvas*> plannedRoots_;
    const World* plannedWorld_ = nullptr;
    uint64_t plannedShape_ = 0;
    bool planned_ = false;
    bool laidOut_ = false;  // laidOutStates_ is what the last layout left
    std::vector<RectTransform::LayoutState> laidOutStates_;
    std::vector<RectTransform::LayoutState> states_;  // read now, to compare
    std::vector<Context> contexts_;  // per node while collecting
    // Lists kept from frame to frame, so that a frame asks for no memory.
    std::vector<Canvas*> layoutRoots_, itemRoots_;
    std::vector<Item> drawnItems_, summedItems_;
    LayoutCounts layoutCounts_;
};

}  // namespace engine
