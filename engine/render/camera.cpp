/*
 * Keeps a list of the cameras that exist and converts points between world, viewport and screen.
 * The conversions rest on two rectangles, worldRect() for what is seen and pixelRect() for where
 * it lands, with viewport fractions as the step between them. Both are worked out afresh on each
 * call from the public fields, the transform and the target's size, so a moved camera or resized
 * window needs no update call. Drawing itself is handed to the current RenderSystem.
 */
#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"

#include <algorithm>

namespace engine {

namespace {
// The list is built on first use, so a camera made during static initialisation still finds it
// ready. Cameras stand in order of construction.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::Camera() { Cameras().push_back(this); }
Camera::~Camera() { Cameras().erase(std::find(Cameras().begin(), Cameras().end(), this)); }
const std::vector<Camera*>& Camera::allCameras() { return Cameras(); }

// A tagged camera wins wherever it stands in the list. The first one with the right name is only
// remembered until the loop has found no tag.
Camera* Camera::main() {
    Camera* named = nullptr;
    for (Camera* camera : Cameras()) {
        if (!camera->isActiveAndEnabled()) continue;
        if (camera->gameObject()->CompareTag("MainCamera")) return camera;
        if (!named && camera->gameObject()->name() == "Main Camera") named = camera;
    }
    return named;
}

int Camera::allCamerasCount() {
    int n = 0;
    for (Camera* camera : Cameras()) n += camera->isActiveAndEnabled() ? 1 : 0;
    return n;
}

Vec2 Camera::targetSize() const {
    if (targetTexture) return {static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height())};
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// Clamps the edges, not the width, so a rectangle that hangs over the left side loses that part: x
// = -0.25 and width 0.5 on a 540 pixel target give columns 0 to 135. One wholly outside comes out
// with no size, never a negative one.
Rect Camera::pixelRect() const {
    const Vec2 t = targetSize();
    const float x0 = std::clamp(viewportRect.x, 0.0f, 1.0f), y0 = std::clamp(viewportRect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(viewportRect.x + viewportRect.width, 0.0f, 1.0f);
    const float y1 = std::clamp(viewportRect.y + viewportRect.height, 0.0f, 1.0f);
    return {x0 * t.x, y0 * t.y, std::max(0.0f, x1 - x0) * t.x, std::max(0.0f, y1 - y0) * t.y};
}

// Stored as fractions, so after a resize the camera keeps its share of the target, not these
// pixels. Values outside the target are kept as given; pixelRect() clamps them when read.
void Camera::SetPixelRect(Rect pixels) {
    const Vec2 t = targetSize();
    viewportRect = {pixels.x / t.x, pixels.y / t.y, pixels.width / t.x, pixels.height / t.y};
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

// A pixel rectangle without height gives 1 rather than a division by zero.
float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// With orthographicSize 8 and 960 pixels of height this is 960 / 16 = 60. The lower bound keeps a
// size of zero from dividing by zero.
float Camera::pixelsPerUnit() const {
    const float size = std::max(orthographicSize, 1e-4f);
    return pixelRect().height / (2 * size);
}

// On a 540 x 960 target with size 8 this is 9 x 16 units, its lower left corner 4.5 and 8 units
// from the camera's position.
Rect Camera::worldRect() const {
    const Vec3 p = transform().position();
    const float h = 2 * orthographicSize, w = h * aspect();
    return {p.x - w / 2, p.y - h / 2, w, h};
}

// The view's world rectangle fills the pixel rectangle: a set aspect different from the pixel
// rectangle's stretches the picture sideways, as asked.
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Rect w = worldRect();
    const Vec3 p = transform().position();
    return {(world.x - w.x) / w.width, (world.y - w.y) / w.height, world.z - p.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    const Rect w = worldRect();
    const Vec3 p = transform().position();
    return {w.x + v.x * w.width, w.y + v.y * w.height, p.z + v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    const Rect r = pixelRect();
    return {(s.x - r.x) / std::max(r.width, 1e-4f), (s.y - r.y) / std::max(r.height, 1e-4f), s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

// The same mapping as WorldToScreenPoint for x and y, as one scale and offset. At 9 units over 540
// pixels the scale is 60; with the camera at x = 0, tx is 4.5 * 60 = 270, so world x 0 lands
// mid-screen.
Affine2D Camera::WorldToScreenMatrix() const {
    const Rect w = worldRect();
    const Rect r = pixelRect();
    Affine2D m;
    m.a = r.width / std::max(w.width, 1e-6f);
    m.d = r.height / std::max(w.height, 1e-6f);
    m.tx = r.x - w.x * m.a;
    m.ty = r.y - w.y * m.d;
    return m;
}

void Camera::Render() {
    if (RenderSystem* system = RenderSystem::Current()) system->RenderCameraNow(*this);
}

void Camera::Fields(FieldVisitor& f) {
    f("orthographicSize", orthographicSize);
    f("backgroundColor", backgroundColor);
    f("depth", depth);
    f("cullingMask", cullingMask);
    f("clearToBackground", clearToBackground);
    // The rectangle is visited as two Vec2 copies and put together again afterwards, so whatever
    // the visitor left in them takes effect.
    Vec2 origin{viewportRect.x, viewportRect.y}, extent{viewportRect.width, viewportRect.height};
    f("viewportPosition", origin);
    f("viewportSize", extent);
    viewportRect = {origin.x, origin.y, extent.x, extent.y};
}

}  // namespace engine
