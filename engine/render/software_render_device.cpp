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
    touched_.Resize(width_, height_);
    sinceKept_.Resize(width_, height_);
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
    touched_.Resize(width_, height_);
    sinceKept_.Resize(width_, height_);
    kept_ = {};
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
    if (!target_) touched_.MarkAll(), sinceKept_.MarkAll();
    SoftwareRasterizer::Clear(Current(), PackColor(color));
}

void SoftwareRenderDevice::Copy(const TextureRegion& region, Rect dest, float angleDegrees, bool flipX, bool flipY,
                                Color tint, BlendMode blend) {
    if (!region.texture || dest.width <= 0 || dest.height <= 0) return;
    ++copies_;
    if (SoftwareRasterizer::DrawChangesNothing(tint, blend)) return;  // drawn areas stay small
    const Parallelogram p = SoftwareRasterizer::Turned(dest, angleDegrees, flipX, flipY);
    const Vec2 corners[4] = {p.origin, p.origin + p.across, p.origin + p.down, p.origin + p.across + p.down};
    NoteDrawn(corners, 4);
    if (CopyKept(region, p, tint, blend)) return;
    Touch(corners);
    if (DrawRepeated(region, p, tint, blend)) return;
    SoftwareRasterizer::Draw(Current(), clip_, *region.texture, region.source, p, tint, blend);
}

bool SoftwareRenderDevice::KeptCopy::operator==(const KeptCopy& o) const {
    return texture == o.texture && serial == o.serial && source == o.source && box.x0 == o.box.x0 &&
           box.y0 == o.box.y0 && box.x1 == o.box.x1 && box.y1 == o.box.y1;
}

// An opaque, untinted copy of texels at their own size onto the screen writes each pixel of its
// box with one texel. Made again from the same pixels (the same serial) to the same place, it
// would change only what was drawn over it since, so only those tiles are copied again.
bool SoftwareRenderDevice::CopyKept(const TextureRegion& region, const Parallelogram& place, Color tint,
                                    BlendMode blend) {
    const Texture& texture = *region.texture;
    const Rect& s = region.source;
    const bool whole = s.x == std::floor(s.x) && s.y == std::floor(s.y) && s.width == std::floor(s.width) &&
                       s.height == std::floor(s.height) && s.x >= 0 && s.y >= 0 && s.width >= 1 && s.height >= 1 &&
                       s.x + s.width <= static_cast<float>(texture.width()) &&
                       s.y + s.height <= static_cast<float>(texture.height());
    if (target_ || blend != BlendMode::Opaque || !(tint == Color::White()) || !whole ||
        place.origin.x != std::floor(place.origin.x) || place.origin.y != std::floor(place.origin.y) ||
        !(place.across == Vec2{s.width, 0}) || !(place.down == Vec2{0, s.height}))
        return false;
    const int x0 = static_cast<int>(place.origin.x), y0 = static_cast<int>(place.origin.y);
    const PixelBox box = {std::max({x0, clip_.x0, 0}), std::max({y0, clip_.y0, 0}),
                          std::min({x0 + static_cast<int>(s.width), clip_.x1, width_}),
                          std::min({y0 + static_cast<int>(s.height), clip_.y1, height_})};
    const KeptCopy copy{&texture, texture.serial(), s, box};
    if (box.empty()) return true;
    if (!(copy == kept_) || sinceKept_.all()) {
        kept_ = copy;
        touched_.Mark(box);
        SoftwareRasterizer::Draw(Current(), box, texture, s, place, tint, blend);
        sinceKept_.Clear();
        return true;
    }
    const int b0 = box.y0 / kBandRows, b1 = (box.y1 - 1) / kBandRows;
    for (int b = b0; b <= b1; ++b) {
        sinceKept_.ForEachRun(b, [&](int from, int to) {
            const PixelBox part{std::max(from, box.x0), std::max(b * kBandRows, box.y0), std::min(to, box.x1),
                                std::min((b + 1) * kBandRows, box.y1)};
            if (!part.empty()) SoftwareRasterizer::Draw(Current(), part, texture, s, place, tint, blend);
        });
    }
    touched_.MarkWithin(sinceKept_, box);
    sinceKept_.Clear();
    return true;
}

bool SoftwareRenderDevice::DrawKey::operator==(const DrawKey& o) const {
    return texture == o.texture && serial == o.serial && source.x == o.source.x && source.y == o.source.y &&
           source.width == o.source.width && source.height == o.source.height && place.origin == o.place.origin &&
           place.across == o.place.across && place.down == o.place.down;
}

// A screen draw the last frame made just so is blended from its kept resampled pixels; one made
// for the second frame running is resampled and kept. The texture's serial says its pixels are
// the same ones (an address and a version can come back with other pixels).
bool SoftwareRenderDevice::DrawRepeated(const TextureRegion& region, const Parallelogram& place, Color tint,
                                        BlendMode blend) {
    if (target_ || place.across.y != 0 || place.down.x != 0) return false;
    const DrawKey key{region.texture, region.texture->serial(), region.source, place};
    for (RepeatedDraw& kept : repeated_) {
        if (!(kept.key == key)) continue;
        kept.used = true;
        SoftwareRasterizer::DrawResampled(Current(), clip_, kept.picture, tint, blend);
        return true;
    }
    if (std::find(drawnLastFrame_.begin(), drawnLastFrame_.end(), key) == drawnLastFrame_.end()) {
        if (drawnThisFrame_.size() < 256) drawnThisFrame_.push_back(key);
        return false;
    }
    const double estimate = (std::fabs(place.across.x) + 2.0) * (std::fabs(place.down.y) + 2.0);
    if (static_cast<double>(repeatedPixels_) + estimate > static_cast<double>(kRepeatedPixelBudget)) return false;
    RepeatedDraw fresh{key, {}, true};
    if (!SoftwareRasterizer::Resample(WholeTarget(), *region.texture, region.source, place, fresh.picture)) return false;
    const size_t size = fresh.picture.pixels.size();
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
        repeatedPixels_ -= repeated_[i].picture.pixels.size();
        repeated_.erase(repeated_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    drawnLastFrame_.swap(drawnThisFrame_);
    drawnThisFrame_.clear();
}

void SoftwareRenderDevice::CopyQuad(const TextureRegion& region, const Vec2 corners[4], Color tint) {
    if (!region.texture) return;
    ++copies_;
    if (SoftwareRasterizer::DrawChangesNothing(tint, BlendMode::Blend)) return;
    NoteDrawn(corners, 4);
    Touch(corners);
    const Parallelogram p{corners[0], corners[1] - corners[0], corners[3] - corners[0]};
    SoftwareRasterizer::Draw(Current(), clip_, *region.texture, region.source, p, tint, BlendMode::Blend);
}

void SoftwareRenderDevice::Fill(Rect dest, Color color, BlendMode blend) {
    ++copies_;
    // A clear cover over the whole screen (a fade at its end) would otherwise count as drawn.
    if (SoftwareRasterizer::FillChangesNothing(color, blend)) return;
    NoteDrawn(dest);
    const Vec2 corners[4] = {{dest.x, dest.y}, {dest.x + dest.width, dest.y}, {dest.x, dest.y + dest.height},
                             {dest.x + dest.width, dest.y + dest.height}};
    Touch(corners);
    SoftwareRasterizer::Fill(Current(), clip_, dest, color, blend);
}

// Which tiles of the screen picture the frame's draws may have changed, so that showing it
// compares only those with what the window shows, and copying the kept picture again restores
// only those.
void SoftwareRenderDevice::Touch(const Vec2 corners[4]) {
    if (target_) return;
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, corners[i].x), x1 = std::max(x1, corners[i].x);
        y0 = std::min(y0, corners[i].y), y1 = std::max(y1, corners[i].y);
    }
    if (!(x0 < static_cast<float>(width_) + 2 && x1 > -2 && y0 < static_cast<float>(height_) + 2 && y1 > -2)) return;
    // A pixel more each way: smoothed edges reach past the shape's own box.
    const auto lo = [](float v, int limit) { return static_cast<int>(std::max(std::floor(v) - 1, -1.0f - limit)); };
    const auto hi = [](float v, int limit) { return static_cast<int>(std::min(std::ceil(v) + 1, 1.0f + limit)); };
    const PixelBox box{lo(x0, width_), lo(y0, height_), hi(x1, width_), hi(y1, height_)};
    touched_.Mark(box);
    sinceKept_.Mark(box);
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
    const DirtyTiles* touched = showAll_ ? nullptr : &touched_;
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
    touched_.Clear();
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

#if defined(__SSE2__)
PIXEL_SWAP_INLINE __m128i SwapRedBlue4(__m128i p) {
    const __m128i greenAlpha = _mm_set1_epi32(static_cast<int>(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
    return _mm_or_si128(_mm_and_si128(p, greenAlpha),
                        _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 16), low), _mm_slli_epi32(_mm_and_si128(p, low), 16)));
}
#endif

// Writes frame[x] (red and blue swapped if asked) into shown[x] for x in [from, to) where they
// differ, or everywhere when `all`; widens [first, last] to the columns that changed. Sixteen
// pixels a step: most of what is compared is the same.
template <bool kSwap>
void ShowRow(const uint32_t* frame, uint32_t* shown, int from, int to, bool all, int& first, int& last) {
    int x = from;
#if defined(__SSE2__)
    const auto load = [](const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    const auto now4 = [&](int at) {
        const __m128i p = load(frame + at);
        if constexpr (kSwap) return SwapRedBlue4(p);
        else return p;
    };
    // Four pixels from `at` that differ (or all of them): written, and the changed columns noted.
    const auto write4 = [&](int at, __m128i now, int same) {
        if (same == 0xFFFF && !all) return;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(shown + at), now);
        const unsigned differ = all ? 0xFFFFu : ~static_cast<unsigned>(same) & 0xFFFFu;
        first = std::min(first, at + __builtin_ctz(differ) / 4);
        last = std::max(last, at + (31 - __builtin_clz(differ)) / 4);
    };
    for (; x + 16 <= to; x += 16) {
        const __m128i n0 = now4(x), n1 = now4(x + 4), n2 = now4(x + 8), n3 = now4(x + 12);
        const __m128i e0 = _mm_cmpeq_epi32(n0, load(shown + x)), e1 = _mm_cmpeq_epi32(n1, load(shown + x + 4));
        const __m128i e2 = _mm_cmpeq_epi32(n2, load(shown + x + 8)), e3 = _mm_cmpeq_epi32(n3, load(shown + x + 12));
        if (!all && _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(e0, e1), _mm_and_si128(e2, e3))) == 0xFFFF) continue;
        write4(x, n0, _mm_movemask_epi8(e0));
        write4(x + 4, n1, _mm_movemask_epi8(e1));
        write4(x + 8, n2, _mm_movemask_epi8(e2));
        write4(x + 12, n3, _mm_movemask_epi8(e3));
    }
    for (; x + 4 <= to; x += 4) {
        const __m128i now = now4(x);
        write4(x, now, _mm_movemask_epi8(_mm_cmpeq_epi32(now, load(shown + x))));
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
// from what was shown. Only the tiles `touched` marks are looked at (all of them without it).
std::vector<PixelBox> SoftwareRenderDevice::ShowChanges(const uint32_t* frame, int width, int height,
                                                        const ShownPicture& shown, bool everything,
                                                        const DirtyTiles* touched) {
    if (everything || (touched && (touched->width() != width || touched->height() != height))) touched = nullptr;
    std::vector<PixelBox> bands;
    for (int y0 = 0, band = 0; y0 < height; y0 += kBandRows, ++band) {
        const int y1 = std::min(height, y0 + kBandRows);
        int first = width, last = -1;
        const auto compare = [&](int from, int to) {
            for (int y = y0; y < y1; ++y) {
                const uint32_t* now = frame + static_cast<size_t>(y) * width;
                uint32_t* was = shown.pixels + static_cast<size_t>(y) * shown.pitch;
                if (shown.swapRedBlue) ShowRow<true>(now, was, from, to, everything, first, last);
                else ShowRow<false>(now, was, from, to, everything, first, last);
            }
        };
        if (touched) touched->ForEachRun(band, compare);
        else compare(0, width);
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
