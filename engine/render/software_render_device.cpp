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
namespace {

// Mixes one more value into a summary that is never 0 (0 stands for "not known").
uint64_t Then(uint64_t summary, uint64_t value) {
    uint64_t x = (summary ^ value) + 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return (x ^ (x >> 31)) | 1u;
}

uint64_t Bits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

uint64_t Summary(std::initializer_list<uint64_t> values) {
    uint64_t h = 1;
    for (uint64_t v : values) h = Then(h, v);
    return h;
}

}  // namespace

SoftwareRenderDevice::SoftwareRenderDevice(int width, int height, SDL_Window* window)
    : width_(std::max(1, width)), height_(std::max(1, height)), window_(window),
      frame_(static_cast<size_t>(width_) * height_, 0xFF000000u) {
    clip_ = WholeTarget();
    touched_.Resize(width_, height_);
    overLayer_.Resize(width_, height_);
    made_.assign(static_cast<size_t>(touched_.bands()) * 64, 0);
    shownMade_ = frameMade_ = made_;
    live_.assign(static_cast<size_t>(touched_.bands()), 0);
    putBackBits_ = deferredBits_ = live_;
    putBack_.assign(made_.size(), {});
}

SoftwareRenderDevice::~SoftwareRenderDevice() = default;

void SoftwareRenderDevice::Resize(int width, int height) {
    if (window_) SDL_GetWindowSizeInPixels(window_, &width, &height);
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    frame_.assign(static_cast<size_t>(width_) * height_, 0xFF000000u);
    clearPending_ = false;  // a clear before the resize was never seen on the old frame either
    repeated_.clear();
    repeatedPixels_ = 0;
    if (!target_) clip_ = WholeTarget();
    NoteAllDrawn();
    showAll_ = true;
    touched_.Resize(width_, height_);
    overLayer_.Resize(width_, height_);
    layer_ = {};
    made_.assign(static_cast<size_t>(touched_.bands()) * 64, 0);
    shownMade_ = frameMade_ = made_;
    // Nothing put off survives: the frame is new.
    live_.assign(static_cast<size_t>(touched_.bands()), 0);
    putBackBits_ = deferredBits_ = live_;
    putBack_.assign(made_.size(), {});
    anyPutBack_ = allLive_ = deferring_ = false;
    deferred_.clear();
}

PixelTarget SoftwareRenderDevice::Current() {
    if (target_) {
        // A render target's pixels are the picture drawn into it.
        auto& pixels = const_cast<Texture*>(target_)->raw();
        return {pixels.data(), target_->width(), target_->height()};
    }
    ClearNowIfPending();
    return {frame_.data(), width_, height_};
}

void SoftwareRenderDevice::ClearNowIfPending() {
    if (!clearPending_) return;
    clearPending_ = false;
    SoftwareRasterizer::Clear({frame_.data(), width_, height_}, pendingClearColor_);
}

// Whether this screen draw writes every pixel of the screen with the source's own pixels.
bool SoftwareRenderDevice::HidesWholeScreen(const TextureRegion& region, const Parallelogram& place, Color tint,
                                            BlendMode blend) {
    const Texture& texture = *region.texture;
    const PixelTarget screen{frame_.data(), width_, height_};
    // The shape first: the scan of the texels is only for a draw that covers the screen.
    if (!SoftwareRasterizer::HidesWholeTarget(screen, clip_, texture, region.source, place, tint, blend, true))
        return false;
    if (blend == BlendMode::Opaque) return true;
    const auto known = std::find_if(opaqueRegions_.begin(), opaqueRegions_.end(), [&](const OpaqueRegion& r) {
        return r.texture == &texture && r.serial == texture.serial() && r.source.x == region.source.x &&
               r.source.y == region.source.y && r.source.width == region.source.width &&
               r.source.height == region.source.height;
    });
    if (known != opaqueRegions_.end()) return known->opaque;
    const bool opaque = SoftwareRasterizer::OpaqueRegion(texture, region.source);
    if (opaqueRegions_.size() >= 8) opaqueRegions_.erase(opaqueRegions_.begin());
    opaqueRegions_.push_back({&texture, texture.serial(), region.source, opaque});
    return opaque;
}

PixelBox SoftwareRenderDevice::WholeTarget() const { return {0, 0, targetWidth(), targetHeight()}; }

void SoftwareRenderDevice::SetTarget(const Texture* target) {
    if (target && deferring_) {
        // A texture drawn into while screen draws are put off: they come first, in case they
        // read it (or, when they cannot be drawn, are dropped, and EndDeferring says so).
        lostDeferred_ = !EndDeferring();
        DrawDeferred();
    }
    if (target && anyPutBack_ && target == putBackFrom_.texture) PutBackAllNow();
    target_ = target;
    clip_ = WholeTarget();
}

void SoftwareRenderDevice::Clear(Color color) {
    NoteAllDrawn();
    if (!target_) {
        // Whatever was put off or is still to be put back would be cleared away.
        deferred_.clear();
        std::fill(putBackBits_.begin(), putBackBits_.end(), 0);
        anyPutBack_ = false;
        allLive_ = true;
        touched_.MarkAll(), overLayer_.MarkAll();
        std::fill(made_.begin(), made_.end(), Summary({0xC1EA4u, Bits(color.r), Bits(color.g), Bits(color.b), Bits(color.a)}));
        clearPending_ = true;
        pendingClearColor_ = PackColor(color);
        return;
    }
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
    if (clearPending_ && !target_ && HidesWholeScreen(region, p, tint, blend)) clearPending_ = false;
    if (CopyKept(region, p, tint, blend)) return;
    const Vec2 placed[3] = {p.origin, p.across, p.down};
    const PixelBox box = Touch(corners, DrawSummary(region.texture, region.source, placed, 3, tint, blend));
    const bool turned = p.across.y != 0 || p.down.x != 0;
    if (deferring_ && !target_) {
        if (box.empty()) return;
        const int repeated = turned ? -1 : FindRepeated(region, p);
        Defer({repeated >= 0 ? Deferred::Kind::Resampled : Deferred::Kind::Draw, turned, blend, region.texture,
               static_cast<size_t>(std::max(repeated, 0)), region.source, p, tint, clip_, box});
        return;
    }
    if (!turned && !target_) {
        const int repeated = FindRepeated(region, p);
        if (repeated >= 0) {
            SoftwareRasterizer::DrawResampled(Current(), clip_, repeated_[static_cast<size_t>(repeated)].picture, tint,
                                              blend);
            return;
        }
    }
    SoftwareRasterizer::Draw(Current(), clip_, *region.texture, region.source, p, tint, blend);
}

// An opaque, untinted copy of texels at their own size onto the screen writes each pixel of its
// box with one texel. The tiles that hold that picture's pixels at that place already (nothing
// was drawn over them since they were copied) are left as they are.
bool SoftwareRenderDevice::CopyKept(const TextureRegion& region, const Parallelogram& place, Color tint,
                                    BlendMode blend) {
    const Texture& texture = *region.texture;
    const Rect& s = region.source;
    const bool whole = s.x == std::floor(s.x) && s.y == std::floor(s.y) && s.width == std::floor(s.width) &&
                       s.height == std::floor(s.height) && s.x >= 0 && s.y >= 0 && s.width >= 1 && s.height >= 1 &&
                       s.x + s.width <= static_cast<float>(texture.width()) &&
                       s.y + s.height <= static_cast<float>(texture.height());
    if (target_ || deferring_ || blend != BlendMode::Opaque || !(tint == Color::White()) || !whole ||
        place.origin.x != std::floor(place.origin.x) || place.origin.y != std::floor(place.origin.y) ||
        !(place.across == Vec2{s.width, 0}) || !(place.down == Vec2{0, s.height}))
        return false;
    const int x0 = static_cast<int>(place.origin.x), y0 = static_cast<int>(place.origin.y);
    const PixelBox box = {std::max({x0, clip_.x0, 0}), std::max({y0, clip_.y0, 0}),
                          std::min({x0 + static_cast<int>(s.width), clip_.x1, width_}),
                          std::min({y0 + static_cast<int>(s.height), clip_.y1, height_})};
    if (box.empty()) return true;
    const Layer layer{&texture, texture.serial(), x0 - static_cast<int>(s.x), y0 - static_cast<int>(s.y)};
    if (!(layer == layer_)) {
        layer_ = layer;
        overLayer_.MarkAll();
    }
    // How a tile the copy covers whole comes to be, whatever was there before.
    const uint64_t covered = Summary({0x1A4E5u, reinterpret_cast<uintptr_t>(&texture), layer.serial,
                                      static_cast<uint32_t>(layer.dx), static_cast<uint32_t>(layer.dy)});
    // What was drawn over the picture since it was copied there is put back tile by tile, when
    // the tile is next drawn on or shown (and not at all when it comes out as it was).
    const PutBackFrom from{&texture, layer.dx, layer.dy};
    if (anyPutBack_ && !(putBackFrom_.texture == from.texture && putBackFrom_.dx == from.dx && putBackFrom_.dy == from.dy))
        PutBackAllNow();
    putBackFrom_ = from;
    const int tw = overLayer_.tileWidth();
    for (int b = box.y0 / kBandRows; b <= (box.y1 - 1) / kBandRows; ++b) {
        for (int t = box.x0 / tw; t <= (box.x1 - 1) / tw; ++t) {
            const PixelBox over = overLayer_.MarkedBox(b, t);
            const PixelBox part{std::max(over.x0, box.x0), std::max(over.y0, box.y0), std::min(over.x1, box.x1),
                                std::min(over.y1, box.y1)};
            if (part.empty()) continue;
            uint64_t& made = made_[static_cast<size_t>(b) * 64 + t];
            if (part.x0 == over.x0 && part.y0 == over.y0 && part.x1 == over.x1 && part.y1 == over.y1) {
                // All of it that was drawn over is put back: the tile is the picture's alone.
                overLayer_.UnmarkTile(b, t);
                made = covered;
            } else if (made) {
                made = Then(made, Summary({covered, static_cast<uint32_t>(part.x0), static_cast<uint32_t>(part.y0),
                                           static_cast<uint32_t>(part.x1), static_cast<uint32_t>(part.y1)}));
            }
            // Parts of one copy in one tile go back as the box around them: whatever lies
            // between them was either drawn over (and is put back) or is the picture's already.
            const uint64_t bit = uint64_t{1} << t;
            PixelBox& back = putBack_[tileIndex(b, t)];
            if (putBackBits_[b] & bit) {
                back = {std::min(back.x0, part.x0), std::min(back.y0, part.y0), std::max(back.x1, part.x1),
                        std::max(back.y1, part.y1)};
            } else {
                back = part;
                putBackBits_[b] |= bit;
            }
            anyPutBack_ = true;
            touched_.Mark(part);
        }
    }
    return true;
}

// The kept picture is copied opaque at its own size: each row of a part is a plain copy of texels.
// Neighbouring tiles whose parts span the same rows go back a row at a time together.
void SoftwareRenderDevice::PutBackNow(int band, uint64_t tiles) {
    tiles &= putBackBits_[band];
    if (!tiles) return;
    putBackBits_[band] &= ~tiles;
    live_[band] |= tiles;
    ClearNowIfPending();
    const Texture& texture = *putBackFrom_.texture;
    const std::vector<uint32_t>& texels = texture.shownPixels();
    const int tw = texture.width(), dx = putBackFrom_.dx, dy = putBackFrom_.dy;
    const auto copy = [&](PixelBox part) {
        for (int y = part.y0; y < part.y1; ++y) {
            std::memcpy(frame_.data() + static_cast<size_t>(y) * width_ + part.x0,
                        texels.data() + static_cast<size_t>(y - dy) * tw + (part.x0 - dx),
                        static_cast<size_t>(part.x1 - part.x0) * 4);
        }
    };
    PixelBox run{0, 0, 0, 0};
    while (tiles) {
        const int t = __builtin_ctzll(tiles);
        tiles &= tiles - 1;
        const PixelBox part = putBack_[tileIndex(band, t)];
        if (!run.empty() && run.x1 == part.x0 && run.y0 == part.y0 && run.y1 == part.y1) {
            run.x1 = part.x1;
            continue;
        }
        if (!run.empty()) copy(run);
        run = part;
    }
    if (!run.empty()) copy(run);
}

void SoftwareRenderDevice::PutBackAllNow() {
    for (size_t b = 0; b < putBackBits_.size(); ++b) PutBackNow(static_cast<int>(b), ~uint64_t{0});
    anyPutBack_ = false;
}

SoftwareRenderDevice::DrawKey SoftwareRenderDevice::KeyOf(const TextureRegion& region, const Parallelogram& place) {
    const uint64_t serial = region.texture->serial();
    const Rect& s = region.source;
    const uint64_t hash =
        Summary({reinterpret_cast<uintptr_t>(region.texture), serial, Bits(s.x), Bits(s.y), Bits(s.width), Bits(s.height),
                 Bits(place.origin.x), Bits(place.origin.y), Bits(place.across.x), Bits(place.across.y),
                 Bits(place.down.x), Bits(place.down.y)});
    return {region.texture, serial, s, place, hash};
}

bool SoftwareRenderDevice::DrawKey::operator==(const DrawKey& o) const {
    return hash == o.hash && texture == o.texture && serial == o.serial && source.x == o.source.x && source.y == o.source.y &&
           source.width == o.source.width && source.height == o.source.height && place.origin == o.place.origin &&
           place.across == o.place.across && place.down == o.place.down;
}

// A screen draw the last frame made just so is blended from its kept resampled pixels; one made
// for the second frame running is resampled and kept. The texture's serial says its pixels are
// the same ones (an address and a version can come back with other pixels).
// The index of the kept pixels to draw it from, or -1 to draw it afresh.
int SoftwareRenderDevice::FindRepeated(const TextureRegion& region, const Parallelogram& place) {
    const DrawKey key = KeyOf(region, place);
    for (size_t i = 0; i < repeated_.size(); ++i) {
        if (!(repeated_[i].key == key)) continue;
        repeated_[i].used = true;
        return static_cast<int>(i);
    }
    const auto byHash = [](const DrawKey& k, uint64_t hash) { return k.hash < hash; };
    auto last = std::lower_bound(drawnLastFrame_.begin(), drawnLastFrame_.end(), key.hash, byHash);
    while (last != drawnLastFrame_.end() && last->hash == key.hash && !(*last == key)) ++last;
    if (last == drawnLastFrame_.end() || !(*last == key)) {
        if (drawnThisFrame_.size() < kDrawsRemembered) drawnThisFrame_.push_back(key);
        return -1;
    }
    const double estimate = (std::fabs(place.across.x) + 2.0) * (std::fabs(place.down.y) + 2.0);
    if (static_cast<double>(repeatedPixels_) + estimate > static_cast<double>(kRepeatedPixelBudget)) return -1;
    RepeatedDraw fresh{key, {}, true};
    if (!SoftwareRasterizer::Resample(WholeTarget(), *region.texture, region.source, place, fresh.picture)) return -1;
    const size_t size = fresh.picture.pixels.size();
    if (repeatedPixels_ + size > kRepeatedPixelBudget) return -1;
    repeatedPixels_ += size;
    repeated_.push_back(std::move(fresh));
    return static_cast<int>(repeated_.size() - 1);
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
    std::sort(drawnLastFrame_.begin(), drawnLastFrame_.end(),
              [](const DrawKey& a, const DrawKey& b) { return a.hash < b.hash; });
}

void SoftwareRenderDevice::CopyQuad(const TextureRegion& region, const Vec2 corners[4], Color tint) {
    if (!region.texture) return;
    ++copies_;
    if (SoftwareRasterizer::DrawChangesNothing(tint, BlendMode::Blend)) return;
    NoteDrawn(corners, 4);
    const PixelBox box = Touch(corners, DrawSummary(region.texture, region.source, corners, 4, tint, BlendMode::Blend));
    const Parallelogram p{corners[0], corners[1] - corners[0], corners[3] - corners[0]};
    if (deferring_ && !target_) {
        if (!box.empty())
            Defer({Deferred::Kind::Draw, true, BlendMode::Blend, region.texture, 0, region.source, p, tint, clip_, box});
        return;
    }
    SoftwareRasterizer::Draw(Current(), clip_, *region.texture, region.source, p, tint, BlendMode::Blend);
}

void SoftwareRenderDevice::Fill(Rect dest, Color color, BlendMode blend) {
    ++copies_;
    // A clear cover over the whole screen (a fade at its end) would otherwise count as drawn.
    if (SoftwareRasterizer::FillChangesNothing(color, blend)) return;
    NoteDrawn(dest);
    const Vec2 corners[4] = {{dest.x, dest.y}, {dest.x + dest.width, dest.y}, {dest.x, dest.y + dest.height},
                             {dest.x + dest.width, dest.y + dest.height}};
    const PixelBox box = Touch(corners, DrawSummary(nullptr, dest, nullptr, 0, color, blend));
    if (deferring_ && !target_) {
        if (!box.empty()) Defer({Deferred::Kind::Fill, false, blend, nullptr, 0, dest, {}, color, clip_, box});
        return;
    }
    SoftwareRasterizer::Fill(Current(), clip_, dest, color, blend);
}

// Everything a draw's pixels depend on besides the pixels under it.
uint64_t SoftwareRenderDevice::DrawSummary(const Texture* texture, Rect source, const Vec2* points, int count, Color tint,
                                           BlendMode blend) const {
    uint64_t h = Summary({reinterpret_cast<uintptr_t>(texture), texture ? texture->serial() : 0, Bits(source.x),
                          Bits(source.y), Bits(source.width), Bits(source.height), Bits(tint.r), Bits(tint.g),
                          Bits(tint.b), Bits(tint.a), static_cast<uint64_t>(blend), static_cast<uint32_t>(clip_.x0),
                          static_cast<uint32_t>(clip_.y0), static_cast<uint32_t>(clip_.x1), static_cast<uint32_t>(clip_.y1)});
    for (int i = 0; i < count; ++i) h = Then(Then(h, Bits(points[i].x)), Bits(points[i].y));
    return h;
}

// Which tiles of the screen picture the frame's draws may have changed, so that showing it
// compares only those with what the window shows (and only those whose pixels were made
// otherwise than last time), and copying the kept picture again restores only those.
PixelBox SoftwareRenderDevice::Touch(const Vec2 corners[4], uint64_t draw) {
    if (target_) return {};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, corners[i].x), x1 = std::max(x1, corners[i].x);
        y0 = std::min(y0, corners[i].y), y1 = std::max(y1, corners[i].y);
    }
    if (!(x0 < static_cast<float>(width_) + 2 && x1 > -2 && y0 < static_cast<float>(height_) + 2 && y1 > -2)) return {};
    // A pixel more each way: smoothed edges reach past the shape's own box.
    const auto lo = [](float v, int limit) { return static_cast<int>(std::max(std::floor(v) - 1, -1.0f - limit)); };
    const auto hi = [](float v, int limit) { return static_cast<int>(std::min(std::ceil(v) + 1, 1.0f + limit)); };
    return Touch(PixelBox{lo(x0, width_), lo(y0, height_), hi(x1, width_), hi(y1, height_)}, draw);
}

PixelBox SoftwareRenderDevice::Touch(PixelBox box, uint64_t draw) {
    box = {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, width_), std::min(box.y1, height_)};
    if (box.empty()) return {};
    // One walk of the tiles for the three maps (a particle rain touches thousands of boxes a frame).
    const int tw = touched_.tileWidth(), t0 = box.x0 / tw, t1 = (box.x1 - 1) / tw;
    const uint64_t columns = (t1 - t0 >= 63 ? ~uint64_t{0} : (uint64_t{1} << (t1 - t0 + 1)) - 1) << t0;
    for (int b = box.y0 / kBandRows; b <= (box.y1 - 1) / kBandRows; ++b) {
        const int top = b * kBandRows, y0 = std::max(box.y0 - top, 0), y1 = std::min(box.y1 - top, kBandRows);
        for (int t = t0; t <= t1; ++t) {
            const int left = t * tw, x0 = t == t0 ? box.x0 - left : 0, x1 = t == t1 ? box.x1 - left : tw;
            touched_.MarkInTile(b, t, x0, y0, x1, y1);
            overLayer_.MarkInTile(b, t, x0, y0, x1, y1);
            uint64_t& made = made_[static_cast<size_t>(b) * 64 + t];
            if (made) made = Then(made, draw);
            // A draw made now needs what is to be put back under it first.
            const uint64_t bit = uint64_t{1} << t;
            if (deferring_) deferredBits_[b] |= bit;
            else live_[b] |= bit;
        }
        if (!deferring_ && (putBackBits_[b] & columns)) PutBackNow(b, columns);
    }
    return box;
}

// Tiles made just as they were when last shown hold the same pixels: nothing to compare there.
void SoftwareRenderDevice::ForgetUnchangedTiles() {
    for (int b = 0; b < touched_.bands(); ++b) {
        for (uint64_t bits = touched_.BandBits(b); bits; bits &= bits - 1) {
            const int t = __builtin_ctzll(bits);
            const size_t i = static_cast<size_t>(b) * 64 + t;
            if (made_[i] && made_[i] == shownMade_[i]) touched_.UnmarkTile(b, t);
        }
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

// ---- putting screen draws off ----------------------------------------------------------------

// Every texture made takes the next serial: two probes with nothing made between them differ by one.
uint64_t SoftwareRenderDevice::Probe() { return Texture::Create(1, 1)->serial(); }

void SoftwareRenderDevice::DeferScreenDraws() {
    if (deferring_) return;
    deferring_ = true;
    lostDeferred_ = false;
    madeBeforeDeferring_ = made_;
    probe_ = Probe();
}

// A texture made since the draws were put off may have been made by a cache that dropped
// another to make room, one a put-off draw names: then none of them is drawn, and what they
// did to the tiles' summaries is undone (they are to be drawn again, at once).
bool SoftwareRenderDevice::EndDeferring() {
    if (!deferring_) {
        const bool lost = lostDeferred_;
        lostDeferred_ = false;
        return !lost;
    }
    deferring_ = false;
    if (deferred_.empty() || Probe() == probe_ + 1) return true;
    deferred_.clear();
    std::fill(deferredBits_.begin(), deferredBits_.end(), 0);
    made_ = madeBeforeDeferring_;
    return false;
}

void SoftwareRenderDevice::Defer(Deferred draw) {
    draw.clip = {std::max(draw.clip.x0, 0), std::max(draw.clip.y0, 0), std::min(draw.clip.x1, width_),
                 std::min(draw.clip.y1, height_)};
    if (draw.clip.empty()) return;
    deferred_.push_back(draw);
}

void SoftwareRenderDevice::DrawPart(const Deferred& d, PixelBox clip) {
    clip = {std::max(clip.x0, d.clip.x0), std::max(clip.y0, d.clip.y0), std::min(clip.x1, d.clip.x1),
            std::min(clip.y1, d.clip.y1)};
    if (clip.empty()) return;
    const PixelTarget screen{frame_.data(), width_, height_};
    switch (d.kind) {
        case Deferred::Kind::Draw:
            SoftwareRasterizer::Draw(screen, clip, *d.texture, d.source, d.place, d.tint, d.blend);
            break;
        case Deferred::Kind::Resampled:
            SoftwareRasterizer::DrawResampled(screen, clip, repeated_[d.repeated].picture, d.tint, d.blend);
            break;
        case Deferred::Kind::Fill: SoftwareRasterizer::Fill(screen, clip, d.source, d.tint, d.blend); break;
    }
}

// Brings the frame up to date: in each tile that something put off reaches (a part to put back,
// a put-off draw) and that does not come out as the frame holds it already, what is to be put
// back goes back and the put-off draws are made, clipped to such tiles. A turned draw is made
// whole or not at all: where its clip starts changes its pixels, so every tile it reaches is
// drawn once any is.
void SoftwareRenderDevice::DrawDeferred() {
    ClearNowIfPending();
    deferring_ = false;
    const int bands = touched_.bands(), tw = touched_.tileWidth();
    if (anyPutBack_ || !deferred_.empty()) {
        replay_.assign(static_cast<size_t>(bands), 0);
        for (int b = 0; b < bands; ++b) {
            const uint64_t reached = putBackBits_[b] | deferredBits_[b];
            uint64_t r = allLive_ ? reached : reached & live_[b];
            for (uint64_t bits = reached & ~r; bits; bits &= bits - 1) {
                const int t = __builtin_ctzll(bits);
                const size_t i = tileIndex(b, t);
                if (!made_[i] || made_[i] != frameMade_[i]) r |= uint64_t{1} << t;
            }
            replay_[b] = r;
        }
        const auto columns = [&](const Deferred& d) {
            const int t0 = d.box.x0 / tw, t1 = (d.box.x1 - 1) / tw;
            return (t1 - t0 >= 63 ? ~uint64_t{0} : ((uint64_t{1} << (t1 - t0 + 1)) - 1)) << t0;
        };
        for (bool grew = true; grew;) {
            grew = false;
            for (const Deferred& d : deferred_) {
                if (!d.turned) continue;
                const uint64_t mask = columns(d);
                const int b0 = d.box.y0 / kBandRows, b1 = (d.box.y1 - 1) / kBandRows;
                bool any = false, all = true;
                for (int b = b0; b <= b1; ++b) any |= (replay_[b] & mask) != 0, all &= (replay_[b] & mask) == mask;
                if (!any || all) continue;
                for (int b = b0; b <= b1; ++b) replay_[b] |= mask;
                grew = true;
            }
        }
        for (int b = 0; b < bands; ++b) {
            PutBackNow(b, replay_[b]);
            putBackBits_[b] = 0;
            replayedTiles_ += __builtin_popcountll(replay_[b]);
        }
        anyPutBack_ = false;
        for (const Deferred& d : deferred_) {
            const uint64_t mask = columns(d);
            const int b0 = d.box.y0 / kBandRows, b1 = (d.box.y1 - 1) / kBandRows;
            bool all = true;
            for (int b = b0; b <= b1 && all; ++b) all = (replay_[b] & mask) == mask;
            if (all) {
                DrawPart(d, d.clip);
                continue;
            }
            if (d.turned) continue;  // none of its tiles is drawn
            // Runs of tiles band by band; a run with the same columns as one in the band above
            // goes on from it.
            open_.clear();
            for (int b = b0; b <= b1; ++b) {
                next_.clear();
                const int top = b * kBandRows, bottom = std::min(height_, top + kBandRows);
                uint64_t bits = replay_[b] & mask;
                while (bits) {
                    const int first = __builtin_ctzll(bits);
                    int end = first;
                    while (end < 64 && (bits >> end & 1u)) ++end;
                    bits &= end >= 64 ? 0 : ~uint64_t{0} << end;
                    const PixelBox run{first * tw, top, std::min(end * tw, width_), bottom};
                    const auto above = std::find_if(open_.begin(), open_.end(), [&](const PixelBox& o) {
                        return o.x0 == run.x0 && o.x1 == run.x1 && o.y1 == top;
                    });
                    if (above != open_.end()) {
                        next_.push_back({run.x0, above->y0, run.x1, bottom});
                        above->y1 = -1;  // taken over
                    } else {
                        next_.push_back(run);
                    }
                }
                for (const PixelBox& o : open_) {
                    if (o.y1 != -1) DrawPart(d, o);
                }
                open_.swap(next_);
            }
            for (const PixelBox& o : open_) DrawPart(d, o);
        }
    }
    deferred_.clear();
    frameMade_ = made_;
    std::fill(live_.begin(), live_.end(), 0);
    std::fill(deferredBits_.begin(), deferredBits_.end(), 0);
    allLive_ = false;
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
    replayedTiles_ = 0;
    DrawDeferred();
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
    ForgetUnchangedTiles();
    const DirtyTiles* touched = showAll_ ? nullptr : &touched_;
    bool swap = false;
    if (WritableLayout(screen->format->format, &swap) && screen->pitch % 4 == 0) {
        // Straight into the window's pixels: compared with them and changed where they differ.
        shown_ = {};
        if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return;
        const ShownPicture shown{static_cast<uint32_t*>(screen->pixels), screen->pitch / 4, swap};
        ShowChanges(frame_.data(), width_, height_, shown, showAll_, touched, shownAreas_);
        if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    } else {
        // Any other layout: a copy of what was sent finds the changes, SDL converts them.
        const bool fresh = shown_.size() != frame_.size();
        if (fresh) shown_.resize(frame_.size());
        const ShownPicture shown{shown_.data(), width_, false};
        ShowChanges(frame_.data(), width_, height_, shown, showAll_ || fresh, fresh ? nullptr : touched, shownAreas_);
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
    shownMade_ = made_;
    std::vector<SDL_Rect>& rects = shownRects_;
    rects.clear();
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
    std::vector<PixelBox> bands;
    ShowChanges(frame, width, height, shown, everything, touched, bands);
    return bands;
}

void SoftwareRenderDevice::ShowChanges(const uint32_t* frame, int width, int height, const ShownPicture& shown,
                                       bool everything, const DirtyTiles* touched, std::vector<PixelBox>& bands) {
    if (everything || (touched && (touched->width() != width || touched->height() != height))) touched = nullptr;
    bands.clear();
    for (int y0 = 0, band = 0; y0 < height; y0 += kBandRows, ++band) {
        const int y1 = std::min(height, y0 + kBandRows);
        int first = width, last = -1;
        // The window's pixels were last read a frame ago and are seldom still in the cache:
        // asked for a couple of rows ahead, they come while this row is compared.
        constexpr int kAhead = 2;
        const auto compare = [&](PixelBox box) {
            for (int y = box.y0; y < box.y1; ++y) {
                const uint32_t* now = frame + static_cast<size_t>(y) * width;
                uint32_t* was = shown.pixels + static_cast<size_t>(y) * shown.pitch;
#if defined(__SSE2__)
                if (y + kAhead < box.y1) {
                    for (int x = box.x0; x < box.x1; x += 16) {
                        _mm_prefetch(reinterpret_cast<const char*>(now + kAhead * width + x), _MM_HINT_T0);
                        _mm_prefetch(reinterpret_cast<const char*>(was + kAhead * shown.pitch + x), _MM_HINT_T0);
                    }
                }
#endif
                if (shown.swapRedBlue) ShowRow<true>(now, was, box.x0, box.x1, everything, first, last);
                else ShowRow<false>(now, was, box.x0, box.x1, everything, first, last);
            }
        };
        if (touched) touched->ForEachBox(band, compare);
        else compare({0, y0, width, y1});
        if (last >= first) bands.push_back({first, y0, last + 1, y1});
    }
}

bool SoftwareRenderDevice::ReadPixels(int x, int y, int width, int height, uint32_t* out) {
    if (!target_) DrawDeferred();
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
