#include "engine/render/software_render_device.h"

#include "engine/render/texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__GNUC__)
#define PIXEL_SWAP_INLINE inline __attribute__((always_inline))
#else
#define PIXEL_SWAP_INLINE inline
#endif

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
    repeated_.clear();
    repeatedPixels_ = 0;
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
    if (DrawRepeated(region, p, tint, blend)) return;
    SoftwareRasterizer::Draw(Current(), clip_, *region.texture, region.source, p, tint, blend);
}

bool SoftwareRenderDevice::DrawKey::operator==(const DrawKey& o) const {
    return texture == o.texture && version == o.version && source.x == o.source.x && source.y == o.source.y &&
           source.width == o.source.width && source.height == o.source.height && place.origin == o.place.origin &&
           place.across == o.place.across && place.down == o.place.down;
}

// A screen draw the last frame made just so is blended from its kept resampled pixels; one made
// for the second frame running is resampled and kept. The texels are compared too: a texture
// made anew may take the place (and the address) of one that went.
bool SoftwareRenderDevice::DrawRepeated(const TextureRegion& region, const Parallelogram& place, Color tint,
                                        BlendMode blend) {
    if (target_ || place.across.y != 0 || place.down.x != 0) return false;
    const DrawKey key{region.texture, region.texture->version(), region.source, place};
    for (size_t i = 0; i < repeated_.size(); ++i) {
        RepeatedDraw& kept = repeated_[i];
        if (!(kept.key == key)) continue;
        if (!SoftwareRasterizer::StillCurrent(kept.picture, *region.texture, region.source)) {
            repeatedPixels_ -= kept.picture.pixels.size() + kept.picture.texels.size();
            repeated_.erase(repeated_.begin() + static_cast<std::ptrdiff_t>(i));
            return false;
        }
        kept.used = true;
        SoftwareRasterizer::DrawResampled(Current(), clip_, kept.picture, tint, blend);
        return true;
    }
    if (std::find(drawnLastFrame_.begin(), drawnLastFrame_.end(), key) == drawnLastFrame_.end()) {
        if (drawnThisFrame_.size() < 256) drawnThisFrame_.push_back(key);
        return false;
    }
    const double estimate = (std::fabs(place.across.x) + 2.0) * (std::fabs(place.down.y) + 2.0) +
                            static_cast<double>(region.source.width) * region.source.height;
    if (static_cast<double>(repeatedPixels_) + estimate > static_cast<double>(kRepeatedPixelBudget)) return false;
    RepeatedDraw fresh{key, {}, true};
    if (!SoftwareRasterizer::Resample(WholeTarget(), *region.texture, region.source, place, fresh.picture)) return false;
    const size_t size = fresh.picture.pixels.size() + fresh.picture.texels.size();
    if (repeatedPixels_ + size > kRepeatedPixelBudget) return false;
    repeatedPixels_ += size;
    repeated_.push_back(std::move(fresh));
    SoftwareRasterizer::DrawResampled(Current(), clip_, repeated_.back().picture, tint, blend);
    return true;
}

void SoftwareRenderDevice::ForgetUnrepeatedDraws() {
    for (size_t i = repeated_.size(); i-- > 0;) {
        if (repeated_[i].used) {
            repeated_[i].used = false;
            continue;
        }
        repeatedPixels_ -= repeated_[i].picture.pixels.size() + repeated_[i].picture.texels.size();
        repeated_.erase(repeated_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    drawnLastFrame_.swap(drawnThisFrame_);
    drawnThisFrame_.clear();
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

namespace {

// The window surface layouts the frame is written into directly (the frame is ABGR8888).
bool WritableLayout(uint32_t format, bool* swapRedBlue) {
    switch (format) {
        case SDL_PIXELFORMAT_ABGR8888:
        case SDL_PIXELFORMAT_XBGR8888: *swapRedBlue = false; return true;
        case SDL_PIXELFORMAT_ARGB8888:
        case SDL_PIXELFORMAT_XRGB8888: *swapRedBlue = true; return true;
        default: return false;
    }
}

}  // namespace

void SoftwareRenderDevice::Present() {
    copies_ = 0;
    shownAreas_.clear();
    ForgetUnrepeatedDraws();
    if (!window_) return;
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen) return;
    if (screen->w != width_ || screen->h != height_) {
        // Between a resize and the drawing at the new size.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(frame_.data(), width_, height_, 32, width_ * 4,
                                                                  SDL_PIXELFORMAT_RGBA32);
        if (!picture) return;
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(picture, nullptr, screen, nullptr);
        SDL_FreeSurface(picture);
        SDL_UpdateWindowSurface(window_);
        showAll_ = true;
        return;
    }
    const std::vector<Span>* touched = showAll_ || touchedAll_ ? nullptr : &touched_;
    bool swap = false;
    if (WritableLayout(screen->format->format, &swap) && screen->pitch % 4 == 0) {
        // Straight into the window's pixels: compared with them and changed where they differ.
        shown_ = {};
        if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return;
        const ShownPicture shown{static_cast<uint32_t*>(screen->pixels), screen->pitch / 4, swap};
        shownAreas_ = ShowChanges(frame_.data(), width_, height_, shown, showAll_, touched);
        if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    } else {
        // Any other layout: a copy of what was sent finds the changes, SDL converts them.
        const bool fresh = shown_.size() != frame_.size();
        if (fresh) shown_.resize(frame_.size());
        const ShownPicture shown{shown_.data(), width_, false};
        shownAreas_ = ShowChanges(frame_.data(), width_, height_, shown, showAll_ || fresh, fresh ? nullptr : touched);
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(frame_.data(), width_, height_, 32, width_ * 4,
                                                                  SDL_PIXELFORMAT_RGBA32);
        if (!picture) return;
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
        for (const PixelBox& b : shownAreas_) {
            SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
            SDL_BlitSurface(picture, &r, screen, &r);
        }
        SDL_FreeSurface(picture);
    }
    showAll_ = false;
    touchedAll_ = false;
    touched_.assign(touched_.size(), {width_, 0});
    std::vector<SDL_Rect> rects;
    rects.reserve(shownAreas_.size());
    for (const PixelBox& b : shownAreas_) rects.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void SoftwareRenderDevice::ShowAllAgain() { showAll_ = true; }

namespace {

PIXEL_SWAP_INLINE uint32_t SwapRedBlue(uint32_t p) {
    return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

// Writes frame[x] (red and blue swapped if asked) into shown[x] for x in [from, to) where they
// differ, or everywhere when `all`; widens [first, last] to the columns that changed.
template <bool kSwap>
void ShowRow(const uint32_t* frame, uint32_t* shown, int from, int to, bool all, int& first, int& last) {
    int x = from;
#if defined(__SSE2__)
    const __m128i greenAlpha = _mm_set1_epi32(static_cast<int>(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
    for (; x + 4 <= to; x += 4) {
        __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frame + x));
        if constexpr (kSwap) {
            now = _mm_or_si128(_mm_and_si128(now, greenAlpha),
                               _mm_or_si128(_mm_and_si128(_mm_srli_epi32(now, 16), low),
                                            _mm_slli_epi32(_mm_and_si128(now, low), 16)));
        }
        const __m128i was = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shown + x));
        const int same = _mm_movemask_epi8(_mm_cmpeq_epi32(now, was));
        if (same == 0xFFFF && !all) continue;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(shown + x), now);
        const unsigned differ = all ? 0xFFFFu : ~static_cast<unsigned>(same) & 0xFFFFu;
        first = std::min(first, x + __builtin_ctz(differ) / 4);
        last = std::max(last, x + (31 - __builtin_clz(differ)) / 4);
    }
#endif
    for (; x < to; ++x) {
        const uint32_t now = kSwap ? SwapRedBlue(frame[x]) : frame[x];
        if (now == shown[x] && !all) continue;
        shown[x] = now;
        first = std::min(first, x);
        last = std::max(last, x);
    }
}

}  // namespace

// Bands of kBandRows rows; in each, the columns from the first to the last pixel that differed
// from what was shown. Only the columns `touched` gives for a band are looked at (all of them
// without it).
std::vector<PixelBox> SoftwareRenderDevice::ShowChanges(const uint32_t* frame, int width, int height,
                                                        const ShownPicture& shown, bool everything,
                                                        const std::vector<Span>* touched) {
    if (everything) touched = nullptr;
    std::vector<PixelBox> bands;
    for (int y0 = 0, band = 0; y0 < height; y0 += kBandRows, ++band) {
        const int y1 = std::min(height, y0 + kBandRows);
        Span look{0, width};
        if (touched) look = static_cast<size_t>(band) < touched->size() ? (*touched)[band] : Span{width, 0};
        look.first = std::max(look.first, 0), look.second = std::min(look.second, width);
        if (look.second <= look.first) continue;
        int first = width, last = -1;
        for (int y = y0; y < y1; ++y) {
            const uint32_t* now = frame + static_cast<size_t>(y) * width;
            uint32_t* was = shown.pixels + static_cast<size_t>(y) * shown.pitch;
            if (shown.swapRedBlue) ShowRow<true>(now, was, look.first, look.second, everything, first, last);
            else ShowRow<false>(now, was, look.first, look.second, everything, first, last);
        }
        if (last >= first) bands.push_back({first, y0, last + 1, y1});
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
