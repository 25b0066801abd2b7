// The drawing device. Two kinds:
//  - the software device draws on the processor into pixel memory: the headless picture (tests,
//    --headless, screenshots with no display) and windows of machines without a graphics card;
//  - the SDL device uses SDL's renderer of a window with a graphics card.
// Both take the same calls and give the same picture within rounding.
//
// Positions are target pixels with the origin at the top-left corner (the painter converts from
// the engine's bottom-left screen points).
#pragma once

#include "engine/base/status.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

class Texture;

// How a copy mixes with what is under it.
enum class BlendMode { Blend, Opaque, Add, Multiply };

class RenderDevice {
public:
    // A picture in memory of width x height pixels (this cannot fail).
    static std::unique_ptr<RenderDevice> CreateHeadless(int width, int height);
    // Draws into a window: with SDL's accelerated renderer when `gpu` (falling back to the
    // processor when there is none, with the reason in *fallback), else on the processor into
    // the window's surface.
    static Result<std::unique_ptr<RenderDevice>> CreateForWindow(SDL_Window* window, bool gpu, bool vsync,
                                                                 std::string* fallback = nullptr);
    // SDL's renderer drawing into memory with SDL's own software renderer: the window device's
    // code path without a window, to compare the two devices' pictures.
    static Result<std::unique_ptr<RenderDevice>> CreateSdlInMemory(int width, int height);
    virtual ~RenderDevice() = default;

    // The size of the screen picture in pixels (a window's drawable size, high-DPI included).
    virtual int width() const = 0;
    virtual int height() const = 0;
    // A new picture size (headless: as given; a window: its drawable size now).
    virtual void Resize(int width, int height) = 0;
    virtual bool isHeadless() const = 0;
    // Whether showing a frame waits for the display.
    virtual bool waitsForDisplay() const { return false; }
    virtual std::string rendererName() const = 0;
    // Whether drawing into a render-target texture writes its pixels directly (no read-back).
    virtual bool drawsIntoTexturePixels() const = 0;

    // ---- one frame ----
    // Draw into a render-target texture (null: the screen picture).
    virtual void SetTarget(const Texture* target) = 0;
    int targetWidth() const;
    int targetHeight() const;
    virtual void Clear(Color color) = 0;
    // Copies a region of a texture to a rectangle, turned clockwise by degrees about the
    // rectangle's centre, mirrored as asked, tinted, blended.
    virtual void Copy(const TextureRegion& region, Rect dest, float angleDegrees, bool flipX, bool flipY, Color tint,
                      BlendMode blend = BlendMode::Blend) = 0;
    // A textured quad of any affine shape: the corners of the source region's top-left,
    // top-right, bottom-right and bottom-left in target pixels.
    virtual void CopyQuad(const TextureRegion& region, const Vec2 corners[4], Color tint) = 0;
    virtual void Fill(Rect dest, Color color, BlendMode blend = BlendMode::Blend) = 0;
    virtual void SetClip(const Rect* dest) = 0;  // null: no clip
    // Ends a frame: a window shows it; the headless picture keeps it for reading.
    virtual void Present() = 0;
    // The window lost what it showed (it was covered or hidden): the next Present shows it all.
    virtual void ShowAllAgain() {}
    // Screen draws until the next Present may be put off and drawn only where they change the
    // picture (a device that cannot keeps drawing them at once). EndDeferring, before the
    // Present: false when they were dropped instead and must be made again.
    virtual void DeferScreenDraws() {}
    virtual bool EndDeferring() { return true; }

    // Pixels of the current target, 0xAABBGGRR each; false on failure.
    virtual bool ReadPixels(int x, int y, int width, int height, uint32_t* out) = 0;
    // The whole screen picture as last drawn, as a PNG file.
    Status SavePng(const std::string& path);

    // Counters for tests: device copies of textures made, draw calls since the last Present.
    uint64_t uploads() const { return uploads_; }
    uint64_t copies() const { return copies_; }

    // The areas of the screen picture drawn since the last call (target pixels, boxes around
    // each draw). *everything is set when the whole picture may have changed (a clear, a resize,
    // more draws than are worth keeping apart).
    std::vector<Rect> TakeDrawnAreas(bool* everything);
    // The same into a list the caller keeps from frame to frame, so that no list is made anew.
    void TakeDrawnAreas(bool* everything, std::vector<Rect>& into);

protected:
    RenderDevice() = default;
    // Every draw reports the box it touched; only draws into the screen picture are kept.
    void NoteDrawn(Rect box);
    void NoteDrawn(const Vec2* corners, int count);
    void NoteAllDrawn();

    const Texture* target_ = nullptr;
    std::vector<Rect> drawn_;
    bool drawnAll_ = true;
    uint64_t uploads_ = 0;
    uint64_t copies_ = 0;
};

}  // namespace engine
