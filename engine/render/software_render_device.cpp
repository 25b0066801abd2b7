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
    showAll_ = true;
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
    if (!target_) touchedAll_ = true;
    SoftwareRasterizer::Clear(Current(), PackColor(color));
}

void SoftwareRenderDevice::Copy(const TextureRegion& region, Rect dest, float angleDegrees, bool flipX, bool flipY,
                                Color tint, BlendMode blend) {
    if (!region.texture || dest.width <= 0 || dest.height <= 0) return;
    ++copies_;
    const Parallelogram p = SoftwareRasterizer::Turned(dest, angleDegrees, flipX, flipY);
    const Vec2 corners[4] = {p.origin, p.origin + p.across, p.origin + p.down, p.origin + p.across + p.down};
    NoteDrawn(corners, 4);
    Touch(corners);
    SoftwareRasterizer::Draw(Current(), clip_, *region.texture, region.source, p, tint, blend);
}

void SoftwareRenderDevice::CopyQuad(const TextureRegion& region, const Vec2 corners[4], Color tint) {
    if (!region.texture) return;
    ++copies_;
    NoteDrawn(corners, 4);
    Touch(corners);
    const Parallelogram p{corners[0], corners[1] - corners[0], corners[3] - corners[0]};
    SoftwareRasterizer::Draw(Current(), clip_, *region.texture, region.source, p, tint, BlendMode::Blend);
}

void SoftwareRenderDevice::Fill(Rect dest, Color color, BlendMode blend) {
    ++copies_;
    NoteDrawn(dest);
    const Vec2 corners[4] = {{dest.x, dest.y}, {dest.x + dest.width, dest.y}, {dest.x, dest.y + dest.height},
                             {dest.x + dest.width, dest.y + dest.height}};
    Touch(corners);
    SoftwareRasterizer::Fill(Current(), clip_, dest, color, blend);
}

// Which columns of which bands of the screen picture the frame's draws may have changed, so that
// showing it compares only those with what the window shows.
void SoftwareRenderDevice::Touch(const Vec2 corners[4]) {
    if (target_ || !window_ || touchedAll_) return;
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, corners[i].x), x1 = std::max(x1, corners[i].x);
        y0 = std::min(y0, corners[i].y), y1 = std::max(y1, corners[i].y);
    }
    const int bands = (height_ + kBandRows - 1) / kBandRows;
    touched_.resize(static_cast<size_t>(bands), {width_, 0});
    // A pixel more each way: smoothed edges reach past the shape's own box.
    const int px0 = std::clamp(static_cast<int>(std::floor(x0)) - 1, 0, width_);
    const int px1 = std::clamp(static_cast<int>(std::ceil(x1)) + 1, 0, width_);
    const int b0 = std::clamp((static_cast<int>(std::floor(y0)) - 1) / kBandRows, 0, bands - 1);
    const int b1 = std::clamp((static_cast<int>(std::ceil(y1)) + 1) / kBandRows, 0, bands - 1);
    if (px1 <= px0 || y1 < 0 || y0 > height_) return;
    for (int b = b0; b <= b1; ++b) {
        touched_[b].first = std::min(touched_[b].first, px0);
        touched_[b].second = std::max(touched_[b].second, px1);
    }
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
    shownAreas_.clear();
    if (!window_) return;
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen) return;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(frame_.data(), width_, height_, 32, width_ * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!picture) return;
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    if (screen->w != width_ || screen->h != height_) {
        // Between a resize and the drawing at the new size.
        SDL_BlitScaled(picture, nullptr, screen, nullptr);
        SDL_FreeSurface(picture);
        SDL_UpdateWindowSurface(window_);
        showAll_ = true;
        return;
    }
    if (showAll_) shown_.clear();  // the window lost its picture: everything goes
    shownAreas_ = ChangedBands(frame_, shown_, width_, height_, showAll_ || touchedAll_ ? nullptr : &touched_);
    showAll_ = false;
    touchedAll_ = false;
    touched_.assign(touched_.size(), {width_, 0});
    std::vector<SDL_Rect> rects;
    for (const PixelBox& b : shownAreas_) {
        SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
        SDL_BlitSurface(picture, &r, screen, &r);
        rects.push_back(r);
    }
    SDL_FreeSurface(picture);
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void SoftwareRenderDevice::ShowAllAgain() { showAll_ = true; }

// Bands of kBandRows rows; in each, the columns from the first to the last pixel that differs
// from what is shown. Only the columns `touched` gives for a band are looked at (all of them
// without it). `shown` is brought up to date.
std::vector<PixelBox> SoftwareRenderDevice::ChangedBands(const std::vector<uint32_t>& frame, std::vector<uint32_t>& shown,
                                                         int width, int height, const std::vector<Span>* touched) {
    const size_t count = static_cast<size_t>(width) * height;
    if (shown.size() != count) {
        shown.assign(count, 0);
        touched = nullptr;
        for (size_t i = 0; i < count; ++i) shown[i] = ~frame[i];  // differs everywhere
    }
    std::vector<PixelBox> bands;
    for (int y0 = 0, band = 0; y0 < height; y0 += kBandRows, ++band) {
        const int y1 = std::min(height, y0 + kBandRows);
        Span look{0, width};
        if (touched) look = static_cast<size_t>(band) < touched->size() ? (*touched)[band] : Span{width, 0};
        if (look.second <= look.first) continue;
        int x0 = width, x1 = 0;
        for (int y = y0; y < y1; ++y) {
            const uint32_t* now = frame.data() + static_cast<size_t>(y) * width;
            const uint32_t* was = shown.data() + static_cast<size_t>(y) * width;
            const size_t bytes = static_cast<size_t>(look.second - look.first) * 4;
            if (std::memcmp(now + look.first, was + look.first, bytes) == 0) continue;
            int first = look.first, last = look.second - 1;
            while (now[first] == was[first]) ++first;
            while (now[last] == was[last]) --last;
            x0 = std::min(x0, first);
            x1 = std::max(x1, last + 1);
        }
        if (x1 <= x0) continue;
        for (int y = y0; y < y1; ++y) {
            const size_t at = static_cast<size_t>(y) * width + x0;
            std::memcpy(shown.data() + at, frame.data() + at, static_cast<size_t>(x1 - x0) * 4);
        }
        bands.push_back({x0, y0, x1, y1});
    }
    return bands;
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
