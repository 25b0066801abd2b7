#include "engine/render/render_system.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gui.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_group.h"
#include "engine/render/texture.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

// A renderer's place in the order: its group's layer, order and creation (its own when it has
// no group), then, inside the group, its own.
struct RenderSystem::Entry {
    int layer;
    int32_t order;
    uint64_t creation;
    int innerLayer;
    int32_t innerOrder;
    uint64_t innerCreation;
    Renderer* renderer;
};

// A kept picture and the renderers drawn into it, in order, each with its state then.
struct RenderSystem::KeptPicture {
    struct Layer {
        const Renderer* renderer;
        uint64_t state;
    };
    std::shared_ptr<Texture> texture;
    uint64_t view = 0;  // the camera's placement and background it was drawn for
    std::vector<Layer> layers;
    bool valid = false;
};

struct RenderSystem::CameraCache {
    Ref<Camera> camera;
    const Camera* key = nullptr;
    std::vector<Entry> list;  // kept between frames so that drawing allocates nothing
    // The list split in two, each in drawing order: what the kept picture holds, and what is
    // drawn over it every frame.
    std::vector<Entry> still, drawn;
    std::vector<Rect> drawnBoxes;  // screen boxes of `drawn`, while all of them are known
    std::shared_ptr<Texture> picture;
    uint64_t pictureHash = 0;
    bool valid = false;
    // What `picture` holds, and the lower part of it that stayed when a renderer in it last
    // changed: when renderers at the top of the kept part come and go (a bird that settles and
    // flies off), the picture is remade from that part instead of from nothing.
    KeptPicture held, floor;
    // The floor lies in `picture` itself: what its pixels were where the layers drawn over it
    // since paint is kept, in the order kept, and put back last first makes the floor again.
    struct UnderFloor {
        Rect box;  // whole pixels of the picture, top-left origin
        std::shared_ptr<Texture> pixels;
    };
    std::vector<UnderFloor> underFloor;
    uint64_t lastView = 0;  // the camera's placement in the last frame
    int framesStill = 0;    // frames in a row the placement stayed as in the one before
    // What the screen showed of the kept picture after the last frame's copy.
    uint64_t shownHash = 0;
    Rect shownPixels;
};

struct RenderSystem::GuiDraw {
    Rect rect;
    std::shared_ptr<const Texture> held;
    const Texture* texture;
    Color tint;
    int32_t depth;
};

struct RenderSystem::Overlay {
    int id;
    int order;
    OverlayDrawer drawer;
    OverlayState state;
};

RenderSystem::RenderSystem() : world_(World::CurrentOrNull()) {}
RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Current() {
    World* world = World::CurrentOrNull();
    return world ? world->FindSystem<RenderSystem>() : nullptr;
}

void RenderSystem::SetDevice(std::unique_ptr<RenderDevice> device) {
    caches_.clear();
    device_ = std::move(device);
}

int RenderSystem::AddOverlayDrawer(int order, OverlayDrawer drawer, OverlayState state) {
    const int id = nextOverlayId_++;
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const Overlay& overlay) { return o < overlay.order; });
    overlays_.insert(at, Overlay{id, order, std::move(drawer), std::move(state)});
    redrawAsked_ = true;
    return id;
}

void RenderSystem::RemoveOverlayDrawer(int id) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [id](const Overlay& o) { return o.id == id; }),
                    overlays_.end());
    redrawAsked_ = true;
}

void RenderSystem::QueueGui(Rect rect, std::shared_ptr<const Texture> texture, const Texture* borrowed, Color tint,
                            int32_t depth) {
    const Texture* t = texture ? texture.get() : borrowed;
    gui_.push_back({rect, std::move(texture), t, tint, depth});
}

void RenderSystem::RequestRedraw() {
    redrawAsked_ = true;
    if (device_) device_->ShowAllAgain();
}

void RenderSystem::SetHidden(bool hidden) {
    if (hidden_ && !hidden) RequestRedraw();
    hidden_ = hidden;
}

void RenderSystem::OnRender() {
    if (drawWhenChanged_ && device_) {
        if (hidden_) {
            gui_.clear();
            GUI::ResetState();
            stats_ = {};
            ++quietFrames_;
            return;
        }
        PrepareFrame();
        const uint64_t signature = PictureSignature();
        if (!redrawAsked_ && signature == shownSignature_) {
            gui_.clear();
            GUI::ResetState();  // as a drawn frame does
            ++quietFrames_;
            return;
        }
        shownSignature_ = signature;
        redrawAsked_ = false;
        quietFrames_ = 0;
        DrawPreparedFrame();
        return;
    }
    if (drawOnDemand_) {
        pendingGui_.swap(gui_);
        gui_.clear();
        frameStale_ = true;
    } else if (drawEveryFrame_) {
        RenderFrame();
    } else {
        gui_.clear();
    }
}

void RenderSystem::DrawIfStale() {
    if (!drawOnDemand_ || !frameStale_) return;
    gui_.swap(pendingGui_);
    pendingGui_.clear();
    RenderFrame();
    frameStale_ = false;
}

void RenderSystem::OnComponentRemoved(Component& component) {
    if (!dynamic_cast<Camera*>(&component)) return;
    caches_.erase(std::remove_if(caches_.begin(), caches_.end(), [&](auto& c) { return c->key == &component; }),
                  caches_.end());
}

// ---- the frame --------------------------------------------------------------------------------

void RenderSystem::RenderFrame() {
    if (!device_) {
        gui_.clear();
        return;
    }
    PrepareFrame();
    DrawPreparedFrame();
}

void RenderSystem::PrepareFrame() {
    ++frame_;
    stats_ = {};
    CollectRenderers();
    UpdateChangeMarks();
}

// Everything the picture is made of, summed up: the renderers (with their change marks), the
// cameras, the overlays' own summaries and the immediate-mode draws. A renderer that always
// changes (live particles) or an overlay without a summary makes every frame new.
uint64_t RenderSystem::PictureSignature() {
    StateHash h;
    h.Add(static_cast<int32_t>(device_->width())).Add(static_cast<int32_t>(device_->height()));
    h.Add(renderersSignature_);
    for (const Camera* c : ActiveCameras()) {
        h.Add(static_cast<const void*>(c)).Add(static_cast<const void*>(c->targetTexture.get())).Add(c->depth);
        h.Add(c->WorldToScreenMatrix()).Add(c->backgroundColor).Add(c->clearToBackground).Add(c->cullingMask);
        const Rect p = c->pixelRect();
        h.Add(p.x).Add(p.y).Add(p.width).Add(p.height);
    }
    for (const Overlay& o : overlays_) {
        h.Add(static_cast<int32_t>(o.id));
        h.Add(o.state ? o.state() : static_cast<uint64_t>(frame_));
    }
    for (const GuiDraw& d : gui_) {
        h.Add(d.rect.x).Add(d.rect.y).Add(d.rect.width).Add(d.rect.height).Add(d.tint).Add(d.depth);
        h.Add(static_cast<const void*>(d.texture)).Add(d.texture ? d.texture->version() : uint64_t{0});
    }
    return h.value();
}

void RenderSystem::DrawPreparedFrame() {
    const auto start = std::chrono::steady_clock::now();
    stats_.drawn = true;
    const std::vector<Camera*>& cameras = ActiveCameras();
    device_->SetTarget(nullptr);
    bool screenDrawn = false;
    for (Camera* camera : cameras) screenDrawn |= camera->targetTexture == nullptr;
    if (!screenDrawn) device_->Clear(Color::Black());
    screenTouched_ = false;
    for (Camera* camera : cameras) {
        DrawCamera(*camera);
        screenTouched_ |= camera->targetTexture == nullptr;
    }
    device_->SetTarget(nullptr);
    // The interface is drawn last, over everything: put off, it costs nothing in the tiles where
    // neither it nor anything under it changed. Drawn at once instead when the device says
    // what it put off cannot be drawn any more.
    overlaySnapshot_ = overlays_;  // a drawer may add or remove drawers; those count from the next frame
    device_->DeferScreenDraws();
    DrawOverlays();
    DrawGui();
    if (!device_->EndDeferring()) {
        ++stats_.overlaysRedrawn;
        DrawOverlays();
        DrawGui();
    }
    device_->Present();
    gui_.clear();  // after the Present: put-off draws may still read these textures
    GUI::ResetState();
    stats_.drawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The list is kept while the world keeps its shape (no component added or removed, no object
// moved to another parent), and with it the sorting groups above each renderer: only whether
// they are switched on can change meanwhile.
void RenderSystem::CollectRenderers() {
    World* world = world_ ? world_ : World::CurrentOrNull();
    if (world && world == collectedFrom_ && world->shapeVersion() == collectedShape_) return;
    renderers_.clear();
    groupsAbove_.clear();
    groupLinks_.clear();
    collectedFrom_ = world;
    if (!world) return;
    collectedShape_ = world->shapeVersion();
    for (Component* c : world->allComponents()) {
        auto* r = dynamic_cast<Renderer*>(c);
        if (!r) continue;
        renderers_.push_back(r);
        const auto first = static_cast<uint32_t>(groupLinks_.size());
        for (const Transform* t = &r->transform(); t; t = t->parent()) {
            if (const auto* group = t->gameObject()->GetComponent<SortingGroup>()) groupLinks_.push_back(group);
        }
        groupsAbove_.push_back({first, static_cast<uint32_t>(groupLinks_.size())});
    }
}

// As SortingGroup::Of, from the groups collected with the renderers.
const SortingGroup* RenderSystem::GroupOf(size_t renderer) const {
    const auto [first, end] = groupsAbove_[renderer];
    for (uint32_t i = end; i-- > first;) {
        if (groupLinks_[i]->enabled()) return groupLinks_[i];
    }
    return nullptr;
}

// A renderer whose picture (transform, sorting, look, visibility) differs from the last frame's
// is marked as changed now.
void RenderSystem::UpdateChangeMarks() {
    StateHash all;
    for (Renderer* r : renderers_) {
        const uint64_t look = r->DrawState();
        const bool visible = r->isVisible();
        const auto layerIndex = static_cast<uint32_t>(Renderer::SortingLayerIndex(r->sortingLayerName));
        StateHash h;
        h.Add(look).Add(static_cast<uint64_t>(static_cast<uint32_t>(r->sortingOrder)) | uint64_t{layerIndex} << 32 |
                        uint64_t{visible} << 40);
        h.Add(static_cast<int32_t>(r->gameObject()->layer()));
        if (visible) h.Add(r->transform().WorldMatrix());
        const uint64_t hash = h.value();
        if (look == Renderer::kAlwaysChanging || hash != r->lastStateHash) {
            r->lastStateHash = hash;
            r->lastChangeFrame = frame_;
        }
        if (look == Renderer::kAlwaysChanging) all.Add(static_cast<uint64_t>(frame_));
        all.Add(static_cast<const void*>(r)).Add(r->lastStateHash);
    }
    renderersSignature_ = all.value();
}

const std::vector<Camera*>& RenderSystem::ActiveCameras() {
    std::vector<Camera*>& cameras = cameras_;
    cameras.clear();
    for (Camera* c : Camera::allCameras()) {
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    }
    // Cameras into textures first, so the screen's cameras can show what they drew; then by
    // depth, equal depths in the order the cameras were made (an insertion sort: a few cameras).
    auto before = [](const Camera* a, const Camera* b) {
        const bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
        if (at != bt) return at;
        return a->depth < b->depth;
    };
    for (size_t i = 1; i < cameras.size(); ++i) {
        for (size_t j = i; j > 0 && before(cameras[j], cameras[j - 1]); --j) std::swap(cameras[j], cameras[j - 1]);
    }
    return cameras;
}

namespace {
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}
}  // namespace

void RenderSystem::BuildList(const Camera& camera, const std::vector<Renderer*>& renderers,
                             std::vector<Entry>& out) const {
    out.clear();
    const Rect view = camera.worldRect();
    const bool collected = &renderers == &renderers_;
    for (size_t i = 0; i < renderers.size(); ++i) {
        Renderer* r = renderers[i];
        if (!r->isVisible()) continue;
        const int layer = r->gameObject()->layer();
        if (layer >= 0 && layer < 32 && !(camera.cullingMask & (1u << layer))) continue;
        if (!Overlaps(r->worldBounds(), view)) continue;
        const int ownLayer = Renderer::SortingLayerIndex(r->sortingLayerName);
        if (const SortingGroup* group = collected ? GroupOf(i) : SortingGroup::Of(*r)) {
            out.push_back({Renderer::SortingLayerIndex(group->sortingLayerName), group->sortingOrder,
                           group->creationIndex(), ownLayer, r->sortingOrder, r->creationIndex(), r});
        } else {
            out.push_back({ownLayer, r->sortingOrder, r->creationIndex(), 0, 0, 0, r});
        }
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.creation != b.creation) return a.creation < b.creation;
        if (a.innerLayer != b.innerLayer) return a.innerLayer < b.innerLayer;
        if (a.innerOrder != b.innerOrder) return a.innerOrder < b.innerOrder;
        return a.innerCreation < b.innerCreation;
    });
}

std::vector<Renderer*> RenderSystem::DrawOrder(const Camera& camera) const {
    std::vector<Renderer*> all;
    World* world = world_ ? world_ : World::CurrentOrNull();
    if (world) {
        for (Component* c : world->allComponents()) {
            if (auto* r = dynamic_cast<Renderer*>(c)) all.push_back(r);
        }
    }
    std::vector<Entry> list;
    BuildList(camera, all, list);
    std::vector<Renderer*> out;
    for (const Entry& e : list) out.push_back(e.renderer);
    return out;
}

RenderSystem::CameraCache& RenderSystem::CacheFor(const Camera& camera) {
    for (auto& c : caches_) {
        if (c->key == &camera && c->camera.get() == &camera) return *c;
    }
    caches_.erase(std::remove_if(caches_.begin(), caches_.end(), [](auto& c) { return !c->camera; }), caches_.end());
    auto cache = std::make_unique<CameraCache>();
    cache->camera = const_cast<Camera*>(&camera);
    cache->key = &camera;
    caches_.push_back(std::move(cache));
    return *caches_.back();
}

namespace {
// The screen pixels a world rectangle covers, a little wider each way than any draw of it
// paints (smoothed edges, rounding).
Rect ScreenBox(const Rect& world, const Affine2D& worldToScreen) {
    constexpr float kMargin = 2;
    const Rect r = WorldBoundsOf(world, worldToScreen);
    return {r.x - kMargin, r.y - kMargin, r.width + 2 * kMargin, r.height + 2 * kMargin};
}

bool BoxesMeet(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
}  // namespace

// A renderer that has settled goes into the kept picture unless something drawn every frame
// comes before it in the order and may paint where it does. Every pixel then gets the kept
// renderers' paint first and the others' after it, each group in its own order, as drawing
// the whole list in order would give: the picture is the same.
void RenderSystem::SplitStill(CameraCache& cache, const Affine2D& worldToScreen) const {
    cache.still.clear();
    cache.drawn.clear();
    cache.drawnBoxes.clear();
    bool drawnAnywhere = false;  // a drawn renderer may paint anywhere
    for (const Entry& e : cache.list) {
        const bool settled = frame_ - e.renderer->lastChangeFrame >= kSettleFrames;
        if (settled && cache.drawn.empty()) {  // nothing drawn before it: no bounds needed
            cache.still.push_back(e);
            continue;
        }
        Rect painted;
        const bool known = e.renderer->PaintedBounds(&painted);
        const Rect box = known ? ScreenBox(painted, worldToScreen) : Rect{};
        bool clear = settled && !drawnAnywhere && known;
        for (size_t i = 0; clear && i < cache.drawnBoxes.size(); ++i) clear = !BoxesMeet(box, cache.drawnBoxes[i]);
        if (clear) {
            cache.still.push_back(e);
            continue;
        }
        cache.drawn.push_back(e);
        if (known) cache.drawnBoxes.push_back(box);
        else drawnAnywhere = true;
    }
}

void RenderSystem::DrawList(const std::vector<Entry>& list, size_t from, size_t to, const Affine2D& worldToScreen) {
    Painter painter(*device_);
    for (size_t i = from; i < to; ++i) list[i].renderer->Draw(painter, worldToScreen);
}

void RenderSystem::ClearView(const Camera& camera, Rect pixels, bool wholeTarget) {
    if (!camera.clearToBackground) return;
    if (wholeTarget) {
        device_->Clear(camera.backgroundColor);
        return;
    }
    const float h = static_cast<float>(device_->targetHeight());
    device_->Fill({pixels.x, h - pixels.y - pixels.height, pixels.width, pixels.height}, camera.backgroundColor,
                  BlendMode::Opaque);
}

// Copies the kept picture of the settled renderers at the bottom of the order, drawing it
// afresh first when any of them (or the camera) changed. False when nothing can be kept.
bool RenderSystem::DrawKeptPicture(CameraCache& cache, const Camera& camera, size_t prefix, Rect pixels,
                                   const Affine2D& worldToScreen) {
    // While the camera moves or zooms every picture is new: drawn straight to the screen, the
    // kept one would only add a copy. A zoom that steps with the fixed steps stands still for a
    // frame now and then, and a picture made then is thrown away the frame after: one is made
    // only once the camera has stood for a second frame, or when the one held is for this view.
    StateHash view;
    view.Add(worldToScreen).Add(pixels.x).Add(pixels.y).Add(camera.backgroundColor);
    cache.framesStill = view.value() == cache.lastView ? cache.framesStill + 1 : 0;
    cache.lastView = view.value();
    const bool held = cache.valid && cache.held.valid && cache.held.view == view.value();
    const bool standing = cache.framesStill >= 2 || held;
    if (!staticCaching_ || prefix == 0 || !camera.clearToBackground || camera.backgroundColor.a < 1 || !standing)
        return false;
    const int w = std::max(1, static_cast<int>(pixels.width)), h = std::max(1, static_cast<int>(pixels.height));
    StateHash key;
    key.Add(worldToScreen).Add(pixels.x).Add(pixels.y).Add(camera.backgroundColor).Add(static_cast<uint64_t>(prefix));
    for (size_t i = 0; i < prefix; ++i) {
        key.Add(static_cast<const void*>(cache.still[i].renderer)).Add(cache.still[i].renderer->lastStateHash);
    }
    const Texture* screenTarget = camera.targetTexture.get();
    if (!cache.picture || cache.picture->width() != w || cache.picture->height() != h) {
        cache.picture = Texture::CreateRenderTarget(w, h);
        cache.valid = false;
    }
    if (!cache.valid || cache.pictureHash != key.value()) {
        if (!cache.valid) cache.held.valid = false;
        Affine2D local = worldToScreen;
        local.tx -= pixels.x;
        local.ty -= pixels.y;
        RemakeKeptPicture(cache, camera, prefix, view.value(), local);
        device_->SetTarget(screenTarget);
        cache.pictureHash = key.value();
        cache.valid = true;
        ++stats_.cacheRebuilds;
    }
    CopyKeptPicture(cache, camera, pixels);
    stats_.renderersCached += static_cast<int>(prefix);
    return true;
}

namespace {
// How many of the first `count` entries `layers` begins with.
template <typename Layers, typename Entries>
size_t SharedLayers(const Layers& layers, const Entries& list, size_t count) {
    size_t n = 0;
    while (n < layers.size() && n < count && layers[n].renderer == list[n].renderer &&
           layers[n].state == list[n].renderer->lastStateHash)
        ++n;
    return n;
}
}  // namespace

// Makes the kept picture hold the first `prefix` still renderers, drawing as little as
// it can: on top of what it holds when that is the start of the prefix, else on top of its
// floor (the lower part that stayed the last time, put back where layers were drawn over it);
// only when the floor does not fit either is it drawn from the background up. Layers are drawn
// in the same order onto the same pixels either way, so the picture is the same as one drawn
// at once.
void RenderSystem::RemakeKeptPicture(CameraCache& cache, const Camera& camera, size_t prefix, uint64_t view,
                                     const Affine2D& local) {
    KeptPicture& held = cache.held;
    KeptPicture& floor = cache.floor;
    const auto fits = [&](const KeptPicture& p) {
        return p.valid && p.view == view && p.texture == cache.picture &&
               SharedLayers(p.layers, cache.still, prefix) == p.layers.size();
    };
    const auto drawInto = [&](size_t from, size_t to) {
        if (floor.valid) KeepUnderFloor(cache, from, to, local);
        device_->SetTarget(cache.picture.get());
        device_->SetClip(nullptr);
        DrawList(cache.still, from, to, local);
        stats_.keptLayersDrawn += static_cast<int>(to - from);
    };
    const auto layersUpTo = [&](size_t count, std::vector<KeptPicture::Layer>& out) {
        out.clear();
        for (size_t i = 0; i < count; ++i) out.push_back({cache.still[i].renderer, cache.still[i].renderer->lastStateHash});
    };
    held.texture = cache.picture;
    size_t from = 0;
    if (fits(held)) {
        from = held.layers.size();
    } else {
        // What the picture still shares with the new prefix becomes the floor.
        const size_t shared = held.valid && held.view == view ? SharedLayers(held.layers, cache.still, prefix) : 0;
        if (fits(floor)) {
            PutBackFloor(cache);
            from = floor.layers.size();
        } else {
            floor = {};
            cache.underFloor.clear();
            device_->SetTarget(cache.picture.get());
            device_->SetClip(nullptr);
            device_->Clear(camera.backgroundColor);
        }
        // A new floor only when the old one does not fit: one below the renderers that come and
        // go stays right for all of them.
        if (!floor.valid && shared > 0) {
            drawInto(0, shared);
            from = shared;
            floor.texture = cache.picture;
            floor.view = view;
            layersUpTo(shared, floor.layers);
            floor.valid = true;
        }
    }
    drawInto(from, prefix);
    layersUpTo(prefix, held.layers);
    held.view = view;
    held.valid = true;
}

// Before still layers are drawn over the floor, what the picture holds where they paint is
// kept (a bird on a perch keeps a bird-sized part, not a copy of the whole picture). A layer that
// may paint anywhere, or parts that would add up to more than a quarter of the picture, keep
// the whole picture instead, and once it is kept nothing more is needed.
void RenderSystem::KeepUnderFloor(CameraCache& cache, size_t from, size_t to, const Affine2D& local) {
    const int w = cache.picture->width(), h = cache.picture->height();
    const Rect whole{0, 0, static_cast<float>(w), static_cast<float>(h)};
    std::vector<CameraCache::UnderFloor>& kept = cache.underFloor;
    double area = 0;
    for (const CameraCache::UnderFloor& part : kept) {
        if (part.box == whole) return;
        area += static_cast<double>(part.box.width) * part.box.height;
    }
    std::vector<Rect> boxes;
    for (size_t i = from; i < to; ++i) {
        Rect painted;
        if (!cache.still[i].renderer->PaintedBounds(&painted)) {
            boxes = {whole};
            break;
        }
        const Rect r = ScreenBox(painted, local);  // y up from the picture's bottom
        const float x0 = std::max(0.0f, std::floor(r.x)), x1 = std::min(whole.width, std::ceil(r.x + r.width));
        const float y0 = std::max(0.0f, std::floor(whole.height - r.y - r.height));
        const float y1 = std::min(whole.height, std::ceil(whole.height - r.y));
        if (x1 <= x0 || y1 <= y0) continue;
        boxes.push_back({x0, y0, x1 - x0, y1 - y0});
        area += static_cast<double>(x1 - x0) * (y1 - y0);
    }
    if (area > 0.25 * w * h) boxes = {whole};
    for (const Rect& box : boxes) {
        auto pixels = Texture::CreateRenderTarget(static_cast<int>(box.width), static_cast<int>(box.height));
        device_->SetTarget(pixels.get());
        device_->SetClip(nullptr);
        device_->Copy({cache.picture.get(), box}, {0, 0, box.width, box.height}, 0, false, false, Color::White(),
                      BlendMode::Opaque);
        kept.push_back({box, std::move(pixels)});
    }
}

// The picture becomes its floor again: each kept part back where it was, the last kept first.
void RenderSystem::PutBackFloor(CameraCache& cache) {
    device_->SetTarget(cache.picture.get());
    device_->SetClip(nullptr);
    for (auto part = cache.underFloor.rbegin(); part != cache.underFloor.rend(); ++part) {
        const Rect source{0, 0, part->box.width, part->box.height};
        device_->Copy({part->pixels.get(), source}, part->box, 0, false, false, Color::White(), BlendMode::Opaque);
    }
    cache.underFloor.clear();
}

size_t RenderSystem::floorPixels() const {
    size_t pixels = 0;
    for (const auto& cache : caches_) {
        for (const CameraCache::UnderFloor& part : cache->underFloor)
            pixels += static_cast<size_t>(part.box.width) * static_cast<size_t>(part.box.height);
    }
    return pixels;
}

namespace {
// What to copy back of a kept picture shown at `dest` so that every area drawn over it is
// covered: in bands of rows, from the leftmost to the rightmost area that reaches into each
// (boxes that overlap, as a crowd of balloons does, are copied once, not once each). Whole
// pixels, a pixel wider each way, so that smoothed edges are covered.
// `spans` is room for the bands' columns, kept from frame to frame as `parts` is.
void RestoredParts(const std::vector<Rect>& areas, const Rect& dest, std::vector<std::pair<int, int>>& spans,
                   std::vector<Rect>& parts) {
    constexpr int kBand = 16;
    const auto whole = [](float v) { return v == std::floor(v); };
    parts.clear();
    if (!whole(dest.x) || !whole(dest.y) || !whole(dest.width) || !whole(dest.height)) {
        parts.push_back(dest);
        return;
    }
    const int top = static_cast<int>(dest.y), bottom = static_cast<int>(dest.y + dest.height);
    const int left = static_cast<int>(dest.x), right = static_cast<int>(dest.x + dest.width);
    const int bands = std::max(0, (bottom - top + kBand - 1) / kBand);
    spans.assign(static_cast<size_t>(bands), {right, left});
    for (const Rect& a : areas) {
        const int x0 = std::max(left, static_cast<int>(std::floor(a.x)) - 1);
        const int x1 = std::min(right, static_cast<int>(std::ceil(a.x + a.width)) + 1);
        const int y0 = std::max(top, static_cast<int>(std::floor(a.y)) - 1);
        const int y1 = std::min(bottom, static_cast<int>(std::ceil(a.y + a.height)) + 1);
        if (x1 <= x0 || y1 <= y0) continue;
        for (int b = (y0 - top) / kBand; b <= (y1 - 1 - top) / kBand; ++b) {
            spans[b].first = std::min(spans[b].first, x0);
            spans[b].second = std::max(spans[b].second, x1);
        }
    }
    for (int b = 0; b < bands; ++b) {
        const auto [x0, x1] = spans[b];
        if (x1 <= x0) continue;
        const int y0 = top + b * kBand, y1 = std::min(bottom, y0 + kBand);
        // A band that spans the same columns as the one above it is copied with it.
        if (!parts.empty() && parts.back().x == x0 && parts.back().x + parts.back().width == x1 &&
            parts.back().y + parts.back().height == y0) {
            parts.back().height += static_cast<float>(y1 - y0);
            continue;
        }
        parts.push_back({static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)});
    }
}
}  // namespace

// The screen still holds last frame's copy of the kept picture, except where something was
// drawn over it since: when the picture is the same, only those areas are copied again.
void RenderSystem::CopyKeptPicture(CameraCache& cache, const Camera& camera, Rect pixels) {
    const float th = static_cast<float>(device_->targetHeight());
    const Rect dest{pixels.x, th - pixels.y - pixels.height, pixels.width, pixels.height};  // top-left origin
    const bool tracked = !camera.targetTexture && !screenTouched_;
    bool everything = true;
    std::vector<Rect>& areas = drawnAreas_;
    areas.clear();
    if (tracked) device_->TakeDrawnAreas(&everything, areas);
    const bool same = cache.shownHash == cache.pictureHash && cache.shownPixels == pixels;
    std::vector<Rect>& parts = restoredParts_;
    parts.clear();
    if (tracked && same && !everything) RestoredParts(areas, dest, restoredSpans_, parts);
    float area = 0;
    for (const Rect& p : parts) area += p.width * p.height;
    if (tracked && same && !everything && area < 0.8f * pixels.width * pixels.height) {
        for (const Rect& part : parts) {
            const TextureRegion source{cache.picture.get(), {part.x - dest.x, part.y - dest.y, part.width, part.height}};
            device_->Copy(source, part, 0, false, false, Color::White(), BlendMode::Opaque);
        }
        ++stats_.partialCopies;
    } else {
        const TextureRegion whole{cache.picture.get(), {0, 0, static_cast<float>(cache.picture->width()),
                                                        static_cast<float>(cache.picture->height())}};
        device_->Copy(whole, dest, 0, false, false, Color::White(), BlendMode::Opaque);
    }
    if (tracked) {
        device_->TakeDrawnAreas(&everything, areas);  // the copy itself put the kept picture back
        cache.shownHash = cache.pictureHash;
        cache.shownPixels = pixels;
    }
}

void RenderSystem::DrawCamera(Camera& camera) {
    device_->SetTarget(camera.targetTexture.get());
    const Rect pixels = camera.pixelRect();
    if (pixels.width < 1 || pixels.height < 1) return;
    const float tw = static_cast<float>(device_->targetWidth()), th = static_cast<float>(device_->targetHeight());
    const bool whole = pixels.x <= 0 && pixels.y <= 0 && pixels.width >= tw && pixels.height >= th;
    Painter painter(*device_);
    CameraCache& cache = CacheFor(camera);
    BuildList(camera, renderers_, cache.list);
    const Affine2D worldToScreen = camera.WorldToScreenMatrix();
    SplitStill(cache, worldToScreen);
    const bool kept = DrawKeptPicture(cache, camera, cache.still.size(), pixels, worldToScreen);
    if (!kept) ClearView(camera, pixels, whole);
    const std::vector<Entry>& over = kept ? cache.drawn : cache.list;
    // After the kept picture: switching targets to draw it drops the clip.
    if (!whole) painter.SetClip(pixels);
    DrawList(over, 0, over.size(), worldToScreen);
    stats_.renderersDrawn += static_cast<int>(over.size());
    ++stats_.camerasDrawn;
    if (!whole) painter.ClearClip();
}

void RenderSystem::RenderCameraNow(Camera& camera) {
    if (!device_) return;
    if (!camera.targetTexture) {
        Log::Warning("Render() of the camera on " + camera.gameObject()->path() + " needs a target texture");
        return;
    }
    CollectRenderers();
    UpdateChangeMarks();
    DrawCamera(camera);
    Texture& target = *camera.targetTexture;
    if (!device_->drawsIntoTexturePixels()) device_->ReadPixels(0, 0, target.width(), target.height(), target.raw().data());
    target.Apply();
    device_->SetTarget(nullptr);
}

void RenderSystem::DrawOverlays() {
    Painter painter(*device_);
    for (const Overlay& o : overlaySnapshot_) o.drawer(painter);
}

void RenderSystem::DrawGui() {
    std::stable_sort(gui_.begin(), gui_.end(), [](const GuiDraw& a, const GuiDraw& b) { return a.depth > b.depth; });
    Painter painter(*device_);
    const float h = static_cast<float>(device_->targetHeight());
    for (const GuiDraw& d : gui_) {
        const Rect flipped{d.rect.x, h - d.rect.y - d.rect.height, d.rect.width, d.rect.height};
        if (d.texture) painter.DrawTexture(flipped, *d.texture, d.tint);
        else painter.FillRect(flipped, d.tint);
    }
    stats_.guiDraws = static_cast<int>(gui_.size());
}

Status RenderSystem::SaveScreenshot(const std::string& path) {
    if (!device_) return Status::Error("no drawing device");
    DrawIfStale();
    return device_->SavePng(path);
}

Color RenderSystem::FramePixel(int x, int y) {
    DrawIfStale();
    if (!device_ || x < 0 || y < 0 || x >= device_->width() || y >= device_->height()) return Color::Clear();
    device_->SetTarget(nullptr);
    uint32_t p = 0;
    if (!device_->ReadPixels(x, device_->height() - 1 - y, 1, 1, &p)) return Color::Clear();
    return UnpackColor(p);
}

}  // namespace engine
