// The device that draws with SDL's renderer of a window (a graphics card's). The frame is drawn
// into a picture of its own and copied to the window when shown, so it can still be read after.
#pragma once

#include "engine/render/render_device.h"

#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlRenderDevice final : public RenderDevice {
public:
    // Takes the renderer; fails when the frame picture cannot be made.
    static Result<std::unique_ptr<SdlRenderDevice>> Create(SDL_Window* window, SDL_Renderer* renderer);
    // Draws into a picture in memory with SDL's software renderer.
    static Result<std::unique_ptr<SdlRenderDevice>> CreateInMemory(int width, int height);
    ~SdlRenderDevice() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    void Resize(int width, int height) override;
    bool isHeadless() const override { return false; }
    bool waitsForDisplay() const override;
    std::string rendererName() const override;
    bool drawsIntoTexturePixels() const override { return false; }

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
    SdlRenderDevice(SDL_Window* window, SDL_Renderer* renderer);
    Status MakeFrame();
    // Keeps a texture's device copy in step with its pixels.
    SDL_Texture* Prepare(const Texture& texture);

    [[maybe_unused]] SDL_Window* window_;  // the window it draws into (none for an in-memory device)
    SDL_Renderer* renderer_;
    SDL_Surface* memory_ = nullptr;  // the picture SDL's software renderer draws into
    SDL_Texture* frame_ = nullptr;
    int width_ = 1, height_ = 1;
    uint64_t id_;
    std::vector<uint32_t> scratch_;
};

}  // namespace engine
