// The device that draws on the processor (software_rasterizer.h) into its own frame memory,
// shown in a window's surface when it has one.
#pragma once

#include "engine/render/render_device.h"
#include "engine/render/software_rasterizer.h"

#include <vector>

namespace engine {

class SoftwareRenderDevice final : public RenderDevice {
public:
    SoftwareRenderDevice(int width, int height, SDL_Window* window = nullptr);

    int width() const override { return width_; }
    int height() const override { return height_; }
    void Resize(int width, int height) override;
    bool isHeadless() const override { return window_ == nullptr; }
    std::string rendererName() const override { return "software"; }
    bool drawsIntoTexturePixels() const override { return true; }

    void SetTarget(const Texture* target) override;
    void Clear(Color color) override;
    void Copy(const TextureRegion& region, Rect dest, float angleDegrees, bool flipX, bool flipY, Color tint,
              BlendMode blend) override;
    void CopyQuad(const TextureRegion& region, const Vec2 corners[4], Color tint) override;
    void Fill(Rect dest, Color color, BlendMode blend) override;
    void SetClip(const Rect* dest) override;
    void Present() override;
    bool ReadPixels(int x, int y, int width, int height, uint32_t* out) override;

private:
    PixelTarget Current();
    PixelBox WholeTarget() const;

    int width_, height_;
    SDL_Window* window_;
    std::vector<uint32_t> frame_;
    PixelBox clip_;
};

}  // namespace engine
