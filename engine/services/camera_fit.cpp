/*
 * Derives edge points and a width scale from the rectangle the main camera shows. WorldPoint and
 * ChangedScale both ask VisibleWorld afresh on each call, so they follow a change of camera or
 * screen; without a camera they work from an assumed view.
 */
#include "engine/services/camera_fit.h"

#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"

namespace engine {
namespace {
constexpr float kFallbackOrthographicSize = 8;
}  // namespace

Rect CameraFit::VisibleWorld() {
    if (const Camera* camera = Camera::main()) return camera->worldRect();
    static bool warned = false;
    if (!warned) Log::Warning("camera fit: there is no main camera; assuming one at the origin");
    warned = true;
    // The orthographic size is half the height, so 8 gives 16 units; a 1080 by 1920 screen then
    // gives a width of 9.
    const float h = 2 * kFallbackOrthographicSize;
    const float w = h * static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    return {-w / 2, -h / 2, w, h};
}

Vec3 CameraFit::WorldPoint(Anchor anchor) {
    const Rect r = VisibleWorld();
    const float left = r.x, right = r.x + r.width, bottom = r.y, top = r.y + r.height;
    const float midX = r.x + r.width / 2, midY = r.y + r.height / 2;
    switch (anchor) {
        case Anchor::TopLeft: return {left, top, 0};
        case Anchor::Top: return {midX, top, 0};
        case Anchor::TopRight: return {right, top, 0};
        case Anchor::Left: return {left, midY, 0};
        case Anchor::Center: return {midX, midY, 0};
        case Anchor::Right: return {right, midY, 0};
        case Anchor::BottomLeft: return {left, bottom, 0};
        case Anchor::Bottom: return {midX, bottom, 0};
        case Anchor::BottomRight: return {right, bottom, 0};
    }
    return {midX, midY, 0};
}

Vec3 CameraFit::ChangedScale() {
    const Rect r = VisibleWorld();
    // Avoids dividing by zero for an empty view.
    if (r.height <= 0) return Vec3::One();
    // A view 12 wide and 16 high gives 12 / (16 * 0.5625) = 1.33; a 9:16 view gives 1. Height is
    // the reference, hence y stays 1.
    return {r.width / (r.height * kReferenceAspect), 1, 1};
}

}  // namespace engine
