/*
 * Lays out the canvases, flattens them into a list of graphics in drawing order and uses that list
 * to draw, to find what a touch hits and to sum up the picture's state. Root canvases are sorted
 * and their object trees stored as plans, which are rebuilt when the world, its shape or the roots
 * change. LayoutAll must run before the items are collected, since their matrices come from the
 * layout. The list of roots, the plans and the last layout are cached between calls, each with its
 * own test of whether it still holds.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/orientation_layout.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

Affine2D ScaleMatrix(float s) {
    Affine2D m;
    m.a = m.d = s;
    return m;
}

// Finds who answers for a hit, so a press on a label inside a button reaches the button. Disabled
// handlers are passed over and the search goes on upwards; owner is written only when a handler is
// found.
PointerHandler* HandlerAtOrAbove(GameObject& object, GameObject*& owner) {
    for (GameObject* o = &object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* handler = dynamic_cast<PointerHandler*>(c.get());
            if (handler && c->isActiveAndEnabled()) {
                owner = o;
                return handler;
            }
        }
    }
    return nullptr;
}

}  // namespace

void UiSystem::AddCanvas(Canvas& canvas) {
    // Removing first prevents a second entry and puts the canvas last among those of equal
    // sortingOrder.
    RemoveCanvas(canvas);
    canvases_.emplace_back(&canvas);
    rootsKnown_ = false;
    HookIntoRenderer();
}

// The canvases draw as an overlay of the world's render system, whenever that was installed.
void UiSystem::HookIntoRenderer() {
    RenderSystem* renderer = World::Current().FindSystem<RenderSystem>();
    // hookedInto_ prevents a second overlay on the same renderer, which would draw the interface
    // twice.
    if (!renderer || renderer == hookedInto_) return;
    hookedInto_ = renderer;
    renderer->AddOverlayDrawer(0, [this](Painter& painter) { Draw(painter); }, [this] { return DrawState(); });
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; }),
                    canvases_.end());
    // isRoot_ matches canvases_ by index, so a change to the list makes it useless.
    rootsKnown_ = false;
}

std::vector<Canvas*> UiSystem::RootCanvasesInDrawOrder() const {
    std::vector<Canvas*> roots;
    RootCanvasesInDrawOrder(roots);
    return roots;
}

void UiSystem::RootCanvasesInDrawOrder(std::vector<Canvas*>& roots) const {
    // Which canvases are roots changes only with the hierarchy's shape; asked a few times a frame.
    const World* world = World::CurrentOrNull();
    if (!rootsKnown_ || !world || world != rootsWorld_ || world->shapeVersion() != rootsShape_) {
        isRoot_.clear();
        for (const Ref<Canvas>& ref : canvases_) isRoot_.push_back(ref && ref->isRootCanvas());
        rootsWorld_ = world;
        rootsShape_ = world ? world->shapeVersion() : 0;
        // Without a world there is no shape version to compare, so nothing is kept and the next
        // call asks again.
        rootsKnown_ = world != nullptr;
    }
    roots.clear();
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i].get();
        // Whether a canvas is active is asked on each call and is not part of the cached answer.
        if (c && isRoot_[i] && c->isActiveAndEnabled()) roots.push_back(c);
    }
    // A few canvases, sorted in place (a stable sort would ask for memory every frame).
    for (size_t i = 1; i < roots.size(); ++i) {
        // Only a strictly smaller order moves forward, so equals keep the order they were added
        // in: A 0, B 5, C 0 becomes A, C, B.
        for (size_t j = i; j > 0 && roots[j]->sortingOrder < roots[j - 1]->sortingOrder; --j) std::swap(roots[j], roots[j - 1]);
    }
}

bool UiSystem::PlanIsCurrent(const std::vector<Canvas*>& roots) const {
    const World* world = World::CurrentOrNull();
    // planned_ is true only with a world that is not null, so once the worlds match, world can be
    // used without a test. The roots are compared in order, so a changed sortingOrder also calls
    // for a new plan.
    return planned_ && world == plannedWorld_ && world->shapeVersion() == plannedShape_ && roots == plannedRoots_;
}

// Parents before children, children in order: the order of drawing, and a child's place
// depends on its parent's size.
void UiSystem::AddNodes(GameObject& object, int parent, std::vector<Node>& nodes) const {
    // Kept as an index because the recursion grows the vector and would invalidate a reference.
    const size_t at = nodes.size();
    Node node;
    node.object = &object;
    node.parent = parent;
    node.rect = object.GetComponent<RectTransform>();
    node.turned = object.GetComponent<OrientationLayout>();
    node.selectable = object.GetComponent<Selectable>();
    node.groups = object.GetComponents<CanvasGroup>();
    node.graphics = object.GetComponents<Graphic>();
    nodes.push_back(std::move(node));
    for (Transform* child : object.transform().children()) AddNodes(*child->gameObject(), static_cast<int>(at), nodes);
    // One past the last descendant. For a root with A, A's child and B, the indices are 0 to 3 and
    // A ends at 3, so skipping A lands on B.
    nodes[at].end = nodes.size();
}

void UiSystem::MakePlan(const std::vector<Canvas*>& roots) {
    plans_.clear();
    for (Canvas* canvas : roots) {
        CanvasPlan plan;
        plan.canvas = canvas;
        plan.rect = &canvas->rectTransform();
        AddNodes(*canvas->gameObject(), -1, plan.nodes);
        plans_.push_back(std::move(plan));
    }
    plannedRoots_ = roots;
    plannedWorld_ = World::CurrentOrNull();
    plannedShape_ = plannedWorld_ ? plannedWorld_->shapeVersion() : 0;
    planned_ = plannedWorld_ != nullptr;
    // The saved layout states belong to the old nodes.
    laidOut_ = false;
}

static_assert(sizeof(RectTransform::LayoutState) == 16 * sizeof(float), "compared as bytes: no padding");

void UiSystem::ReadLayoutStates(std::vector<RectTransform::LayoutState>& out) const {
    out.clear();
    for (const CanvasPlan& plan : plans_) {
        out.push_back(plan.rect->layoutState());
        // Node 0 is the canvas itself, already added through plan.rect. The order must stay fixed,
        // as LayoutAll compares two such lists position by position.
        for (size_t i = 1; i < plan.nodes.size(); ++i) {
            if (const RectTransform* rt = plan.nodes[i].rect) out.push_back(rt->layoutState());
        }
    }
}

void UiSystem::LayoutAll() {
    std::vector<Canvas*>& roots = layoutRoots_;
    RootCanvasesInDrawOrder(roots);
    if (!PlanIsCurrent(roots)) MakePlan(roots);
    // Canvases go first: the elements below depend on their size, and a changed canvas must show
    // up in the comparison that follows.
    for (const CanvasPlan& plan : plans_) plan.canvas->Layout();
    if (laidOut_) {
        ReadLayoutStates(states_);
        // Bit for bit: a layout of the same bits writes the same bits.
        if (states_.size() == laidOutStates_.size() &&
            std::memcmp(states_.data(), laidOutStates_.data(), states_.size() * sizeof(states_[0])) == 0) {
            ++layoutCounts_.skipped;
            return;
        }
    }
    for (const CanvasPlan& plan : plans_) {
        const Vec2 canvasSize = plan.rect->size();
        // A square canvas counts as portrait.
        const bool landscape = canvasSize.x > canvasSize.y;
        for (size_t i = 1; i < plan.nodes.size(); ++i) {
            const Node& node = plan.nodes[i];
            if (node.turned) node.turned->Apply(landscape);
            // Turning may have given the element the RectTransform it lacked.
            RectTransform* rt = node.rect ? node.rect : node.object->GetComponent<RectTransform>();
            if (rt) rt->Layout();
        }
    }
    ++layoutCounts_.done;
    // Apply may have changed the hierarchy. The layout then does not count as finished, and the
    // next call plans and lays out again.
    laidOut_ = PlanIsCurrent(roots);
    // Read after the layout, so that its own writes do not look like a change next time.
    if (laidOut_) ReadLayoutStates(laidOutStates_);
}

void UiSystem::Collect(const CanvasPlan& plan, std::vector<Item>& out) {
    GameObject& root = *plan.canvas->gameObject();
    // Groups above the canvas count too.
    const GameObject* above = root.parent();
    const CanvasGroup::State outer = above ? CanvasGroup::Effective(*above) : CanvasGroup::State{};
    // Sized before the loop, so the reference to a parent's context stays valid. Parents come
    // first in the plan, so theirs is filled by the time a child reads it.
    contexts_.resize(plan.nodes.size());
    for (size_t i = 0; i < plan.nodes.size();) {
        const Node& node = plan.nodes[i];
        GameObject& object = *node.object;
        if (!object.activeInHierarchy()) {
            // Jumps over the whole subtree; its contexts stay unfilled, but only its own nodes
            // would read them.
            i = node.end;
            continue;
        }
        Context c;
        if (node.parent < 0) {
            c = {root.transform().WorldMatrix(), outer.alpha, outer.blocksRaycasts};
        } else {
            const Context& p = contexts_[static_cast<size_t>(node.parent)];
            c = {p.toScreen * object.transform().LocalMatrix(), p.alpha, p.blocks};
        }
        for (const CanvasGroup* g : node.groups) {
            if (!g->enabled()) continue;
            // Alphas multiply down the tree: 0.5 under 0.5 gives 0.25, but 0.5 when the group
            // ignores its parents. Blocking likewise needs each group on the way to agree,
            // starting afresh at one that ignores its parents.
            c.alpha = (g->ignoreParentGroups ? 1.0f : c.alpha) * std::clamp(g->alpha, 0.0f, 1.0f);
            c.blocks = (g->ignoreParentGroups || c.blocks) && g->blocksRaycasts;
        }
        if (const Selectable* selectable = node.selectable; selectable && selectable->isActiveAndEnabled()) {
            const float s = selectable->drawScale();
            // Multiplied on the right, the scale works in the control's own space; children
            // inherit it through contexts_.
            if (s != 1.0f) c.toScreen = c.toScreen * ScaleMatrix(s);
        }
        for (Graphic* g : node.graphics) {
            if (g->enabled()) out.push_back({g, {c.toScreen, c.alpha}, c.blocks && g->raycastTarget});
        }
        contexts_[i] = c;
        ++i;
    }
}

std::vector<UiSystem::Item> UiSystem::Items() {
    std::vector<Item> items;
    LayoutAll();
    CollectItems(items);
    return items;
}

void UiSystem::CollectItems(std::vector<Item>& items) {
    items.clear();
    std::vector<Canvas*>& roots = itemRoots_;
    RootCanvasesInDrawOrder(roots);
    // Asked again because Apply during the layout may have made the plan out of date.
    if (!PlanIsCurrent(roots)) MakePlan(roots);
    for (const CanvasPlan& plan : plans_) Collect(plan, items);
}

UiSystem::Hit UiSystem::Raycast(Vec2 screenPoint) {
    const std::vector<Item> items = Items();
    // Backwards, since what is drawn last lies on top.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->catchesTouches || !it->graphic->Raycast(screenPoint)) continue;
        Hit hit;
        hit.graphic = it->graphic;
        hit.target = it->graphic->gameObject();
        GameObject* owner = nullptr;
        // Without a handler the hit still names the graphic's object, so the touch stops there and
        // does not reach items below.
        if ((hit.handler = HandlerAtOrAbove(*hit.target, owner))) hit.target = owner;
        return hit;
    }
    return {};
}

void UiSystem::Draw(Painter& painter) {
    LayoutAll();
    CollectItems(drawnItems_);
    for (const Item& item : drawnItems_) item.graphic->Draw(painter, item.context);
}

uint64_t UiSystem::DrawState() {
    StateHash h;
    LayoutAll();
    CollectItems(summedItems_);
    for (const Item& item : summedItems_) {
        const uint64_t look = item.graphic->DrawState();
        h.Add(static_cast<const void*>(item.graphic)).Add(item.context.toScreen).Add(item.context.alpha);
        // A graphic that gives 0 adds the frame number instead, so the sum changes from frame to
        // frame. The matrix and alpha are added separately because a parent can move or fade a
        // graphic that did not change itself.
        h.Add(look == 0 ? static_cast<uint64_t>(Time::frameCount()) : look);
    }
    return h.value();
}

// Catches a render system installed after the canvases were added.
void UiSystem::OnRender() { HookIntoRenderer(); }

}  // namespace engine
