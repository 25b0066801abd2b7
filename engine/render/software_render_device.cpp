#include "engine/render/software_render_device.h"

#include "engine/render/texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

SoftwareRenderDevice::SoftwareRenderDevice(int width, int height, SDL_Window* window)
    : width_(std::max(1, width)), height_(std::max(1, height)), window_(window),
      frame_(static_cast<size_t>(width_) * height_, 0xFF000000u) {
    clip_ = WholeTarget();
}

void SoftwareRenderDevice::Resize(int width, int height) {
    if (window_) SDL_GetWindowSizeInPixels(window_, &width, &height);
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    frame_.assign(static_cast<size_t>(width_) * height_, 0xFF000000u);
    if (!target_) clip_ = WholeTarget();
    NoteAllDrawn();
}

PixelTarget SoftwareRenderDevice::Current() {
    if (target_) {
        // A render target's pixels are the picture drawn into it.
        auto& pixels = const_cast<Texture*>(target_)->raw();
        return {pixels.data(), target_->width(), target_->height()};
    }
    return {frame_.data(), width_, height_};
}

PixelBox SoftwareRenderDevice::WholeTarget() const { return {0, 0, targetWidth(), targetHeight()}; }

void SoftwareRenderDevice::SetTarget(const Texture* target) {
    target_ = target;
    clip_ = WholeTarget();
}

void SoftwareRenderDevice::Clear(Color color) {
    NoteAllDrawn();
    SoftwareRasterizer::Clear(Current(), PackColor(color));
}

void SoftwareRenderDevice::Copy(const TextureRegion& region, Rect dest, float angleDegrees, bool flipX, bool flipY,
                                Color tint, BlendMode blend) {
    if (!region.texture || dest.width <= 0 || dest.height <= 0) return;
    ++copies_;
    const Parallelogram p = SoftwareRasterizer::Turned(dest, angleDegrees, flipX, flipY);
    const Vec2 corners[4] = {p.origin, p.origin + p.across, p.origin + p.down, p.origin + p.across + p.down};
    NoteDrawn(corners, 4);
    SoftwareRasterizer::Draw(Current(), clip_, *region.texture, region.source, p, tint, blend);
}

void SoftwareRenderDevice::CopyQuad(const TextureRegion& region, const Vec2 corners[4], Color tint) {
    if (!region.texture) return;
    ++copies_;
    NoteDrawn(corners, 4);
    const Parallelogram p{corners[0], corners[1] - corners[0], corners[3] - corners[0]};
    SoftwareRasterizer::Draw(Current(), clip_, *region.texture, region.source, p, tint, BlendMode::Blend);
}

void SoftwareRenderDevice::Fill(Rect dest, Color color, BlendMode blend) {
    ++copies_;
    NoteDrawn(dest);
    SoftwareRasterizer::Fill(Current(), clip_, dest, color, blend);
}

void SoftwareRenderDevice::SetClip(const Rect* dest) {
    if (!dest) {
        clip_ = WholeTarget();
        return;
    }
    clip_ = {static_cast<int>(std::lround(dest->x)), static_cast<int>(std::lround(dest->y)),
             static_cast<int>(std::lround(dest->x + dest->width)), static_cast<int>(std::lround(dest->y + dest->height))};
}

void SoftwareRenderDevice::Present() {
    copies_ = 0;
    if (!window_) return;
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen) return;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(frame_.data(), width_, height_, 32, width_ * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (picture) {
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
        if (screen->w == width_ && screen->h == height_) SDL_BlitSurface(picture, nullptr, screen, nullptr);
        else SDL_BlitScaled(picture, nullptr, screen, nullptr);
        SDL_FreeSurface(picture);
    }
    SDL_UpdateWindowSurface(window_);
}

bool SoftwareRenderDevice::ReadPixels(int x, int y, int width, int height, uint32_t* out) {
    const PixelTarget t = Current();
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > t.width || y + height > t.height) return false;
    for (int row = 0; row < height; ++row) {
        const uint32_t* src = t.pixels + static_cast<size_t>(y + row) * t.width + x;
        uint32_t* dst = out + static_cast<size_t>(row) * width;
        if (src != dst) std::memmove(dst, src, static_cast<size_t>(width) * 4);
    }
    return true;
}

}  // namespace engine
