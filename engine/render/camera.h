// An orthographic view of the world.
//
// The camera shows 2 x orthographicSize world units from the bottom to the top of its pixel
// rectangle, and aspect times as much across, centred on its position. So on a wider screen it
// shows more world at the sides, never less at the top and bottom.
//
// Screen points are pixels of the window (or of the target texture) with the origin at the
// bottom-left corner and y up, the convention of touches and mouse positions. A screen point's z
// is the distance in front of the camera; a world point's z does not change its screen place.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Camera final : public Component {
    ENGINE_COMPONENT(Camera)
public:
    float orthographicSize = 8;
    Color backgroundColor{0.43f, 0.78f, 1.0f, 1.0f};
    // Cameras draw in order of depth, the lowest first.
    float depth = 0;
    // Game-object layers this camera draws (bit n = layer n); all by default.
    int32_t cullingMask = -1;
    // Clear the picture with backgroundColor before drawing (off: draw over what is there).
    bool clearToBackground = true;
    // Where the camera draws, as a part of the screen or target (0..1); the whole by default.
    Rect viewportRect{0, 0, 1, 1};

    // Draw into this texture instead of the screen (its own size then sets the pixel rectangle).
    std::shared_ptr<Texture> targetTexture;

    Camera();
    ~Camera() override;

    // The active, enabled camera tagged "MainCamera", else the one named "Main Camera"; or null.
    static Camera* main();
    // Every camera of the running game, switched on or not.
    static const std::vector<Camera*>& allCameras();
    static int allCamerasCount();

    // The pixel rectangle on the screen or target (from viewportRect).
    Rect pixelRect() const;
    // Sets viewportRect so that the camera draws into these pixels of the current screen.
    void SetPixelRect(Rect pixels);
    int pixelWidth() const;
    int pixelHeight() const;

    // Width over height of the view; the pixel rectangle's unless set.
    float aspect() const;
    void SetAspect(float aspect) { aspectOverride_ = aspect > 0 ? aspect : 0; }
    void ResetAspect() { aspectOverride_ = 0; }

    // Screen pixels per world unit (vertically).
    float pixelsPerUnit() const;
    // The world rectangle the camera shows.
    Rect worldRect() const;

    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Viewport points run from (0, 0) at the bottom-left of the pixel rectangle to (1, 1).
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;

    // World -> screen pixels (origin bottom-left), and back.
    Affine2D WorldToScreenMatrix() const;

    // Draws the camera's view now (into targetTexture, whose pixels can then be read); without a
    // render system or target this does nothing.
    void Render();

    void Fields(FieldVisitor& f) override;

private:
    Vec2 targetSize() const;
    float aspectOverride_ = 0;
};

}  // namespace engine
