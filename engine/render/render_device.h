// The drawing device: SDL's renderer, either for a window or, with no display at all, SDL's
// software renderer drawing into a picture in memory (headless runs and tests). Both draw the
// same pixels. Device copies of textures are made on first use and refreshed after Apply().
#pragma once

#include "engine/core/math.h"
#include "engine/render/sprite.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class Texture;

// How a copy mixes with what is under it.
enum class BlendMode { Blend, Opaque, Add, Multiply };

class RenderDevice {
public:
    // A picture in memory of width x height pixels, drawn by the software renderer.
    static std::unique_ptr<RenderDevice> CreateHeadless(int width, int height, std::string* error);
    // The renderer of a window (accelerated when the machine has one, else software).
    static std::unique_ptr<RenderDevice> CreateForWindow(SDL_Window* window, bool vsync, std::string* error);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // The size of the screen picture in pixels (a window's drawable size, high-DPI included).
    int width() const;
    int height() const;
    // Headless only: a new picture size (windows follow their window).
    void Resize(int width, int height);
    bool isHeadless() const;
    // Whether showing a frame waits for the display.
    bool waitsForDisplay() const;
    std::string rendererName() const;

    // ---- one frame ----
    // Draw into a render-target texture (null: the screen). Copies read target pixels top-down.
    void SetTarget(const Texture* target);
    int targetWidth() const;
    int targetHeight() const;
    void Clear(Color color);
    // Copies a region of a texture to a rectangle (pixels, origin top-left), rotated by degrees
    // clockwise about the rectangle's centre, tinted, blended.
    void Copy(const TextureRegion& region, Rect dest, float angleDegrees, bool flipX, bool flipY, Color tint,
              BlendMode blend = BlendMode::Blend);
    // A textured quad with any affine shape: four corners in target pixels (origin top-left),
    // in the order top-left, top-right, bottom-right, bottom-left of the source region.
    void CopyQuad(const TextureRegion& region, const Vec2 corners[4], Color tint);
    void Fill(Rect dest, Color color, BlendMode blend = BlendMode::Blend);
    void SetClip(const Rect* dest);  // null: no clip
    // Ends a frame: a window shows it; a headless device keeps it for reading.
    void Present();

    // Pixels of the current target (origin top-left), 0xAABBGGRR each; false on failure.
    bool ReadPixels(int x, int y, int width, int height, uint32_t* out);
    // The whole screen picture as last drawn, as a PNG file.
    bool SavePng(const std::string& path, std::string* error);

    // Device copies made since start (for tests of caching).
    uint64_t uploads() const;
    uint64_t copies() const;  // copies and fills since the last Present

    // Keeps a texture's device copy in step with its pixels; returns the device's handle.
    void* Prepare(const Texture& texture);

private:
    struct Impl;
    explicit RenderDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
