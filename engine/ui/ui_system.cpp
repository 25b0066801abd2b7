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

namespace engine {
namespace {

Affine2D ScaleMatrix(float s) {
    Affine2D m;
    m.a = m.d = s;
    return m;
}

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
    RemoveCanvas(canvas);
    canvases_.emplace_back(&canvas);
    HookIntoRenderer();
}

// The canvases draw as an overlay of the world's render system, whenever that was installed.
void UiSystem::HookIntoRenderer() {
    RenderSystem* renderer = World::Current().FindSystem<RenderSystem>();
    if (!renderer || renderer == hookedInto_) return;
    hookedInto_ = renderer;
    renderer->AddOverlayDrawer(0, [this](Painter& painter) { Draw(painter); }, [this] { return DrawState(); });
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; }),
                    canvases_.end());
}

std::vector<Canvas*> UiSystem::RootCanvasesInDrawOrder() const {
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        if (c && c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void UiSystem::LayoutAll() {
    for (Canvas* canvas : RootCanvasesInDrawOrder()) {
        canvas->Layout();
        const Vec2 canvasSize = canvas->rectTransform().size();
        const bool landscape = canvasSize.x > canvasSize.y;
        // Parents before children: a child's place depends on its parent's size.
        std::vector<GameObject*> stack;
        for (auto it = canvas->transform().children().rbegin(); it != canvas->transform().children().rend(); ++it)
            stack.push_back((*it)->gameObject());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (auto* turned = o->GetComponent<OrientationLayout>()) turned->Apply(landscape);
            if (auto* rt = o->GetComponent<RectTransform>()) rt->Layout();
            const auto& children = o->transform().children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
        }
    }
}

void UiSystem::Collect(GameObject& object, Affine2D toScreen, float alpha, bool blocks, std::vector<Item>& out) const {
    if (!object.activeInHierarchy()) return;
    for (const CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        alpha = (g->ignoreParentGroups ? 1.0f : alpha) * std::clamp(g->alpha, 0.0f, 1.0f);
        blocks = (g->ignoreParentGroups || blocks) && g->blocksRaycasts;
    }
    if (const auto* selectable = object.GetComponent<Selectable>(); selectable && selectable->isActiveAndEnabled()) {
        const float s = selectable->drawScale();
        if (s != 1.0f) toScreen = toScreen * ScaleMatrix(s);
    }
    for (Graphic* g : object.GetComponents<Graphic>()) {
        if (g->enabled()) out.push_back({g, {toScreen, alpha}, blocks && g->raycastTarget});
    }
    for (Transform* child : object.transform().children())
        Collect(*child->gameObject(), toScreen * child->LocalMatrix(), alpha, blocks, out);
}

std::vector<UiSystem::Item> UiSystem::Items() {
    LayoutAll();
    return CollectItems();
}

std::vector<UiSystem::Item> UiSystem::CollectItems() const {
    std::vector<Item> items;
    for (Canvas* canvas : RootCanvasesInDrawOrder()) {
        GameObject& root = *canvas->gameObject();
        // Groups above the canvas count too.
        const GameObject* parent = root.parent();
        const CanvasGroup::State above = parent ? CanvasGroup::Effective(*parent) : CanvasGroup::State{};
        Collect(root, root.transform().WorldMatrix(), above.alpha, above.blocksRaycasts, items);
    }
    return items;
}

UiSystem::Hit UiSystem::Raycast(Vec2 screenPoint) {
    const std::vector<Item> items = Items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->catchesTouches || !it->graphic->Raycast(screenPoint)) continue;
        Hit hit;
        hit.graphic = it->graphic;
        hit.target = it->graphic->gameObject();
        GameObject* owner = nullptr;
        if ((hit.handler = HandlerAtOrAbove(*hit.target, owner))) hit.target = owner;
        return hit;
    }
    return {};
}

void UiSystem::Draw(Painter& painter) {
    for (const Item& item : Items()) item.graphic->Draw(painter, item.context);
}

uint64_t UiSystem::DrawState() {
    StateHash h;
    for (const Item& item : Items()) {
        const uint64_t look = item.graphic->DrawState();
        h.Add(static_cast<const void*>(item.graphic)).Add(item.context.toScreen).Add(item.context.alpha);
        h.Add(look == 0 ? static_cast<uint64_t>(Time::frameCount()) : look);
    }
    return h.value();
}

void UiSystem::OnRender() { HookIntoRenderer(); }

}  // namespace engine
