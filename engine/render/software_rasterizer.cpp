// The pixel loops run every frame in debug builds and tests too; unoptimised they are about
// ten times slower, so this file is always optimised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O2")
#endif

#include "engine/render/software_rasterizer.h"

#include "engine/render/render_device.h"
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Per-pixel helpers are inlined even in builds that inline nothing else.
#if defined(__GNUC__)
#define PIXEL_INLINE inline __attribute__((always_inline))
#else
#define PIXEL_INLINE inline
#endif

namespace engine {
namespace {

// Channel factors out of 256 (256 leaves a channel as it is).
struct Tint {
    uint32_t r, g, b, a;
    bool identity() const { return r == 256 && g == 256 && b == 256 && a == 256; }
};

uint32_t Factor(float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256.0f)); }
Tint ToTint(Color c) { return {Factor(c.r), Factor(c.g), Factor(c.b), Factor(c.a)}; }

PIXEL_INLINE uint32_t Modulate(uint32_t p, const Tint& t) {
    const uint32_t r = ((p & 0xFF) * t.r) >> 8, g = (((p >> 8) & 0xFF) * t.g) >> 8;
    const uint32_t b = (((p >> 16) & 0xFF) * t.b) >> 8, a = ((p >> 24) * t.a) >> 8;
    return r | g << 8 | b << 16 | a << 24;
}

// x / 255 for each 16-bit lane of a packed pair (values up to 255 * 255), rounded.
PIXEL_INLINE uint32_t DivideLanes(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// src over dst, two channels at a time: red with blue, then green with alpha. Taking the
// source's alpha lane as 255 makes the result's alpha a + dstA (1 - a), as it should be.
PIXEL_INLINE uint32_t Over(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24;
    if (a == 0) return dst;
    if (a == 255) return src;
    const uint32_t ia = 255 - a;
    const uint32_t rb = DivideLanes((src & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * ia);
    const uint32_t ga = DivideLanes((((src >> 8) & 0xFFu) | 0x00FF0000u) * a + ((dst >> 8) & 0x00FF00FFu) * ia);
    return rb | ga << 8;
}

PIXEL_INLINE uint32_t Added(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24;
    uint32_t out = dst & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t c = (((src >> shift) & 0xFF) * a * 257 + 0x8080) >> 16;  // x * a / 255
        const uint32_t sum = c + ((dst >> shift) & 0xFF);
        out |= std::min<uint32_t>(sum, 255) << shift;
    }
    return out;
}

PIXEL_INLINE uint32_t Multiplied(uint32_t src, uint32_t dst) {
    uint32_t out = dst & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((src >> shift) & 0xFF) * ((dst >> shift) & 0xFF) * 257 + 0x8080) >> 16) << shift;
    return out;
}

PIXEL_INLINE uint32_t Mix(uint32_t src, uint32_t dst, BlendMode blend) {
    switch (blend) {
        case BlendMode::Blend: return Over(src, dst);
        case BlendMode::Opaque: return src;
        case BlendMode::Add: return Added(src, dst);
        case BlendMode::Multiply: return Multiplied(src, dst);
    }
    return src;
}

struct Source {
    const uint32_t* pixels;
    int width;
    int x0, y0, x1, y1;  // the region's texels, x0 <= x < x1
};

// Blending or adding a pixel of alpha 0 (tinted or not) leaves the target's pixel as it was.
bool ClearChangesNothing(BlendMode blend) { return blend == BlendMode::Blend || blend == BlendMode::Add; }

// For each of h rows of w pixels (`stride` apart), the columns from its first to past its last
// pixel of alpha above 0 (from == to for a row all clear). Each row is looked at from both
// ends, so an opaque picture costs two pixels a row.
void FindClearEnds(const uint32_t* rows, int stride, int w, int h, std::vector<int>& from, std::vector<int>& to) {
    from.resize(static_cast<size_t>(h));
    to.resize(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = rows + static_cast<size_t>(y) * stride;
        int a = 0, b = w;
        while (a + 4 <= b && ((row[a] | row[a + 1] | row[a + 2] | row[a + 3]) >> 24) == 0) a += 4;  // four clear
        while (a < b && (row[a] >> 24) == 0) ++a;
        while (b > a && (row[b - 1] >> 24) == 0) --b;
        from[y] = a, to[y] = b;
    }
}

// The clear ends of a source region's rows (columns from the region's left), for the regions
// last drawn: the same sprites are drawn frame after frame. Keyed by the texture's serial,
// which no other pixels ever share.
struct ClearEnds {
    const uint32_t* pixels = nullptr;
    uint64_t serial = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint64_t used = 0;
    std::vector<int> from, to;
};

const ClearEnds& ClearEndsOf(const Source& s, uint64_t serial) {
    constexpr size_t kKept = 64;
    thread_local std::vector<ClearEnds> kept;
    thread_local uint64_t clock = 0;
    ++clock;
    for (ClearEnds& k : kept) {
        if (k.serial == serial && k.pixels == s.pixels && k.x0 == s.x0 && k.y0 == s.y0 && k.x1 == s.x1 && k.y1 == s.y1) {
            k.used = clock;
            return k;
        }
    }
    if (kept.size() < kKept) kept.emplace_back();
    ClearEnds& slot =
        *std::min_element(kept.begin(), kept.end(), [](const ClearEnds& a, const ClearEnds& b) { return a.used < b.used; });
    slot.pixels = s.pixels, slot.serial = serial, slot.used = clock;
    slot.x0 = s.x0, slot.y0 = s.y0, slot.x1 = s.x1, slot.y1 = s.y1;
    FindClearEnds(s.pixels + static_cast<size_t>(s.y0) * s.width + s.x0, s.width, s.x1 - s.x0, s.y1 - s.y0, slot.from,
                  slot.to);
    return slot;
}

#if defined(__SSE2__)
// Four pixels at once: the tint multiplied in, then src over dst, channels in 16-bit lanes.
PIXEL_INLINE __m128i ModulateHalf(__m128i pixels16, __m128i tint16) {
    return _mm_srli_epi16(_mm_mullo_epi16(pixels16, tint16), 8);
}

PIXEL_INLINE __m128i OverHalf(__m128i src16, __m128i dst16) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src16, 0xFF), 0xFF);
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    // The source's alpha lane counts as 255, so the result's alpha is a + dstA (1 - a).
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i keepColour = _mm_set_epi16(0, 255, 255, 255, 0, 255, 255, 255);
    const __m128i s = _mm_or_si128(_mm_and_si128(src16, keepColour), alphaLane);
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(s, alpha), _mm_mullo_epi16(dst16, inverse));
    // x / 255 rounded as DivideLanes does it: for x + 128 below 65536, (y + (y >> 8)) >> 8 is
    // (y * 257) >> 16, one multiply.
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

PIXEL_INLINE __m128i Over4(__m128i src, __m128i dst, bool tinted, __m128i tint16) {
    const __m128i zero = _mm_setzero_si128();
    __m128i sLo = _mm_unpacklo_epi8(src, zero), sHi = _mm_unpackhi_epi8(src, zero);
    if (tinted) {
        sLo = ModulateHalf(sLo, tint16);
        sHi = ModulateHalf(sHi, tint16);
    }
    const __m128i lo = OverHalf(sLo, _mm_unpacklo_epi8(dst, zero));
    const __m128i hi = OverHalf(sHi, _mm_unpackhi_epi8(dst, zero));
    return _mm_packus_epi16(lo, hi);
}
#endif

// dst[i] = src[i] (tinted) mixed into dst[i], for n pixels.
void BlendRow(uint32_t* dst, const uint32_t* src, int n, const Tint& tint, BlendMode blend) {
    int i = 0;
#if defined(__SSE2__)
    if (blend == BlendMode::Blend) {
        const bool tinted = !tint.identity();
        // A tint that keeps alpha (a balloon's colour) leaves opaque texels opaque: over the
        // target they give the tinted texel itself, whatever lies under it.
        const bool keepsAlpha = tint.a >= 256;
        const auto f = [](uint32_t v) { return static_cast<short>(std::min<uint32_t>(v, 256)); };
        const __m128i tint16 = _mm_set_epi16(f(tint.a), f(tint.b), f(tint.g), f(tint.r), f(tint.a), f(tint.b),
                                             f(tint.g), f(tint.r));
        const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        const __m128i zero = _mm_setzero_si128();
        for (; i + 4 <= n; i += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i alpha = _mm_and_si128(s, alphaBits);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;  // all clear
            if (keepsAlpha && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBits)) == 0xFFFF) {  // all opaque
                const __m128i out = tinted ? _mm_packus_epi16(ModulateHalf(_mm_unpacklo_epi8(s, zero), tint16),
                                                              ModulateHalf(_mm_unpackhi_epi8(s, zero), tint16))
                                           : s;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
                continue;
            }
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Over4(s, d, tinted, tint16));
        }
    }
#endif
    if (tint.identity() && blend == BlendMode::Blend) {
        for (; i < n; ++i) dst[i] = Over(src[i], dst[i]);
    } else {
        for (; i < n; ++i) dst[i] = Mix(Modulate(src[i], tint), dst[i], blend);
    }
}

// Mixes four neighbouring texels by the fractions fx (across) and fy (down), out of 256.
PIXEL_INLINE uint32_t Bilinear(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx, uint32_t fy) {
    // The four weights add up to 256.
    const uint32_t w11 = (fx * fy) >> 8, w10 = fx - w11, w01 = fy - w11, w00 = 256 - fx - fy + w11;
#if defined(__SSE2__)
    // Four channels at once in 16-bit lanes: the top pair and the bottom pair side by side.
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p00)),
                                                             _mm_cvtsi32_si128(static_cast<int>(p10))), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p01)),
                                                                _mm_cvtsi32_si128(static_cast<int>(p11))), zero);
    const __m128i wTop = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(w00)), _mm_set1_epi16(static_cast<short>(w10)));
    const __m128i wBottom =
        _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(w01)), _mm_set1_epi16(static_cast<short>(w11)));
    __m128i sum = _mm_add_epi16(_mm_mullo_epi16(top, wTop), _mm_mullo_epi16(bottom, wBottom));
    sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_si128(sum, 8)), 8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
#else
    const uint32_t rb = (p00 & 0x00FF00FFu) * w00 + (p10 & 0x00FF00FFu) * w10 + (p01 & 0x00FF00FFu) * w01 +
                        (p11 & 0x00FF00FFu) * w11;
    const uint32_t ga = ((p00 >> 8) & 0x00FF00FFu) * w00 + ((p10 >> 8) & 0x00FF00FFu) * w10 +
                        ((p01 >> 8) & 0x00FF00FFu) * w01 + ((p11 >> 8) & 0x00FF00FFu) * w11;
    return ((rb >> 8) & 0x00FF00FFu) | (ga & 0xFF00FF00u);
#endif
}

// Bilinear sample at 16.16 texel coordinates (texel centres at +0.5). Clamped: at the region's
// edges; inside, the four texels are known to lie in the region.
template <bool kClamped>
PIXEL_INLINE uint32_t Sample(const Source& s, int32_t u, int32_t v) {
    const int32_t x = u - 0x8000, y = v - 0x8000;
    int tx = x >> 16, ty = y >> 16;
    const uint32_t fx = (static_cast<uint32_t>(x) >> 8) & 0xFF, fy = (static_cast<uint32_t>(y) >> 8) & 0xFF;
    int tx1 = tx + 1, ty1 = ty + 1;
    if constexpr (kClamped) {
        tx1 = std::clamp(tx1, s.x0, s.x1 - 1), ty1 = std::clamp(ty1, s.y0, s.y1 - 1);
        tx = std::clamp(tx, s.x0, s.x1 - 1), ty = std::clamp(ty, s.y0, s.y1 - 1);
    }
    const uint32_t* row0 = s.pixels + static_cast<size_t>(ty) * s.width;
    const uint32_t* row1 = s.pixels + static_cast<size_t>(ty1) * s.width;
    return Bilinear(row0[tx], row0[tx1], row1[tx], row1[tx1], fx, fy);
}

#if defined(__SSE2__)
// Sample<false> with each texel and its right-hand neighbour read in one load and the weights
// spread with fewer moves: the same sums, so the same pixels.
PIXEL_INLINE uint32_t SampleInside(const Source& s, int32_t u, int32_t v) {
    const int32_t x = u - 0x8000, y = v - 0x8000;
    const int tx = x >> 16, ty = y >> 16;
    const uint32_t fx = (static_cast<uint32_t>(x) >> 8) & 0xFF, fy = (static_cast<uint32_t>(y) >> 8) & 0xFF;
    const uint32_t w11 = (fx * fy) >> 8, w10 = fx - w11, w01 = fy - w11, w00 = 256 - fx - fy + w11;
    const uint32_t* row0 = s.pixels + static_cast<size_t>(ty) * s.width + tx;
    const uint32_t* row1 = row0 + s.width;
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1)), zero);
    // [a four times, b four times] in 16-bit lanes.
    const auto spread = [](uint32_t a, uint32_t b) {
        const __m128i pair = _mm_shufflelo_epi16(_mm_cvtsi32_si128(static_cast<int>(a | b << 16)), 0x50);
        return _mm_unpacklo_epi32(pair, pair);
    };
    __m128i sum = _mm_add_epi16(_mm_mullo_epi16(top, spread(w00, w10)), _mm_mullo_epi16(bottom, spread(w01, w11)));
    sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_si128(sum, 8)), 8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
}
#endif

PixelBox Intersect(PixelBox a, PixelBox b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The steps i (from 0) at which start + step * i lies in [0, 1).
void Span(double start, double step, double& lo, double& hi) {
    if (std::fabs(step) < 1e-12) {
        if (start >= 0 && start < 1) lo = -1e18, hi = 1e18;
        else lo = 1, hi = 0;
        return;
    }
    const double a = -start / step, b = (1 - start) / step;
    lo = std::min(a, b);
    hi = std::max(a, b);
}

// The steps k in [0, n) at which both start + step * k stay at least half a texel (and a
// little more for the fixed-point drift) inside their region, as [from, to).
void InteriorSpan(double u, double du, int ux0, int ux1, double v, double dv, int vy0, int vy1, int n, int& from,
                  int& to) {
    // Fixed-point steps drift by less than 1/65536 of a texel each.
    const double kMargin = 0.5 + (n + 4) / 65536.0;
    double lo = 0, hi = n;
    auto limit = [&](double start, double step, double minimum, double maximum) {
        if (maximum <= minimum) {
            hi = lo;
            return;
        }
        if (std::fabs(step) < 1e-12) {
            if (start < minimum || start >= maximum) hi = lo;
            return;
        }
        const double a = (minimum - start) / step, b = (maximum - start) / step;
        lo = std::max(lo, std::min(a, b));
        hi = std::min(hi, std::max(a, b));
    };
    limit(u, du, ux0 + kMargin, ux1 - kMargin);
    limit(v, dv, vy0 + kMargin, vy1 - kMargin);
    from = std::clamp(static_cast<int>(std::ceil(lo)), 0, n);
    to = std::clamp(static_cast<int>(std::floor(hi)), from, n);
}

bool Whole(float v) { return v == std::floor(v); }

// The common case of a picture drawn at its own size, neither turned nor mirrored.
bool Unscaled(const Source& s, const Parallelogram& p) {
    const int w = s.x1 - s.x0, h = s.y1 - s.y0;
    return p.across == Vec2{static_cast<float>(w), 0} && p.down == Vec2{0, static_cast<float>(h)} && Whole(p.origin.x) &&
           Whole(p.origin.y);
}

bool DrawUnscaled(PixelTarget t, PixelBox clip, const Source& s, uint64_t serial, const Parallelogram& p,
                  const Tint& tint, BlendMode blend, bool skipClearEnds) {
    if (!Unscaled(s, p)) return false;
    const int w = s.x1 - s.x0, h = s.y1 - s.y0;
    const int ox = static_cast<int>(p.origin.x), oy = static_cast<int>(p.origin.y);
    const PixelBox box = Intersect(clip, {ox, oy, ox + w, oy + h});
    if (box.empty()) return true;
    const ClearEnds* ends = skipClearEnds && ClearChangesNothing(blend) ? &ClearEndsOf(s, serial) : nullptr;
    for (int y = box.y0; y < box.y1; ++y) {
        int x0 = box.x0, x1 = box.x1;
        if (ends) {
            x0 = std::max(x0, ox + ends->from[y - oy]);
            x1 = std::min(x1, ox + ends->to[y - oy]);
            if (x1 <= x0) continue;
        }
        const uint32_t* src = s.pixels + static_cast<size_t>(s.y0 + y - oy) * s.width + (s.x0 + x0 - ox);
        uint32_t* dst = t.pixels + static_cast<size_t>(y) * t.width + x0;
        const int n = x1 - x0;
        if (blend == BlendMode::Opaque && tint.identity()) std::memcpy(dst, src, static_cast<size_t>(n) * 4);
        else BlendRow(dst, src, n, tint, blend);
    }
    return true;
}

// Packed mix of two pixels, w out of 256 towards b.
PIXEL_INLINE uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t iw = 256 - w;
    const uint32_t rb = (a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w;
    const uint32_t ga = ((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w;
    return ((rb >> 8) & 0x00FF00FFu) | (ga & 0xFF00FF00u);
}

#if defined(__SSE2__)
// a + (b - a) * w / 256 per channel, in 16-bit lanes (a * (256 - w) + b * w stays below 65536).
PIXEL_INLINE __m128i Lerp16(__m128i a, __m128i b, __m128i w) {
    const __m128i iw = _mm_sub_epi16(_mm_set1_epi16(256), w);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, iw), _mm_mullo_epi16(b, w)), 8);
}

// Lerp of four pixel pairs at once, w (0..256) the same for all.
PIXEL_INLINE __m128i Lerp4(__m128i a, __m128i b, __m128i w) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = Lerp16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), w);
    const __m128i hi = Lerp16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), w);
    return _mm_packus_epi16(lo, hi);
}
#endif

// out[c] = Lerp(r0[c], r1[c], w) for c in [0, n).
void LerpRows(uint32_t* out, const uint32_t* r0, const uint32_t* r1, int n, uint32_t w) {
    if (w == 0) {
        std::memcpy(out, r0, static_cast<size_t>(n) * 4);
        return;
    }
    int c = 0;
#if defined(__SSE2__)
    const __m128i w16 = _mm_set1_epi16(static_cast<short>(w));
    for (; c + 4 <= n; c += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + c));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + c));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c), Lerp4(a, b, w16));
    }
#endif
    for (; c < n; ++c) out[c] = Lerp(r0[c], r1[c], w);
}

// Where each pixel of a target row reads a mixed source row: between texels left[i] and
// left[i] + 1, weight[i] of 256 towards the second.
struct Columns {
    std::vector<int> left;
    std::vector<uint16_t> weight;
#if defined(__SSE2__)
    std::vector<uint64_t> weight4;  // weight[i] in four 16-bit lanes, one lane per channel
#endif
};

// out[i] = Lerp(mixed[left[i]], mixed[left[i] + 1], weight[i]) for i in [from, to).
void LerpColumns(uint32_t* out, const uint32_t* mixed, const Columns& columns, int from, int to) {
    const int* left = columns.left.data();
    const int n = to;
    int i = from;
#if defined(__SSE2__)
    const uint64_t* w4 = columns.weight4.data();
    for (; i + 4 <= n; i += 4) {
        const uint32_t* m0 = mixed + left[i];
        __m128i a, b;
        if (left[i + 1] == left[i] + 1 && left[i + 2] == left[i] + 2 && left[i + 3] == left[i] + 3) {
            // Four texels in a row (art rasterised at about the size it is drawn): two loads.
            a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m0));
            b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m0 + 1));
        } else {
            // Each pixel's texel and the next in one load; two pixels' pairs side by side, then
            // the first texels and the next ones gathered apart.
            const auto pair = [&](int k) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mixed + left[i + k])); };
            const __m128 p01 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(0), pair(1)));
            const __m128 p23 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(2), pair(3)));
            a = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0)));
            b = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1)));
        }
        const __m128i zero = _mm_setzero_si128();
        const __m128i wLo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w4 + i));
        const __m128i wHi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w4 + i + 2));
        const __m128i lo = Lerp16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wLo);
        const __m128i hi = Lerp16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), wHi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    const uint16_t* weight = columns.weight.data();
    for (; i < n; ++i) out[i] = Lerp(mixed[left[i]], mixed[left[i] + 1], weight[i]);
}

// The pixels whose centres lie inside a placement that is neither turned nor sheared.
PixelBox CentresInside(const Parallelogram& p) {
    const float left = std::min(p.origin.x, p.origin.x + p.across.x), right = std::max(p.origin.x, p.origin.x + p.across.x);
    const float top = std::min(p.origin.y, p.origin.y + p.down.y), bottom = std::max(p.origin.y, p.origin.y + p.down.y);
    return {static_cast<int>(std::ceil(left - 0.5f)), static_cast<int>(std::ceil(top - 0.5f)),
            static_cast<int>(std::ceil(right - 0.5f)), static_cast<int>(std::ceil(bottom - 0.5f))};
}

// Neither turned nor sheared (interface pictures, most sprites), row by row: each target row
// mixes the two source rows it lies between (only the columns it reads), then each pixel mixes
// two neighbours of that row, four pixels at a time where the processor can. A pixel's value
// depends on its own position only, not on the clip.
class AxisAlignedRows {
public:
    // False when the placement is turned or sheared. `box` may come out empty.
    bool Prepare(PixelBox clip, const Source& s, const Parallelogram& p) {
        if (p.across.y != 0 || p.down.x != 0 || p.across.x == 0 || p.down.y == 0) return false;
        s_ = &s, p_ = &p;
        box = Intersect(clip, CentresInside(p));
        if (box.empty()) return true;
        const int n = box.x1 - box.x0, regionW = s.x1 - s.x0;
        columns_.left.resize(static_cast<size_t>(n));
        columns_.weight.resize(static_cast<size_t>(n));
        int first = regionW, last = 0;  // the texels the row reads
        for (int i = 0; i < n; ++i) {
            const double u = (box.x0 + i + 0.5 - p.origin.x) / p.across.x * regionW - 0.5;  // in the region
            const double c = std::clamp(u, 0.0, regionW - 1.0);
            const int whole = static_cast<int>(c);
            columns_.left[i] = whole;
            columns_.weight[i] = static_cast<uint16_t>(std::min(255.0, (c - whole) * 256.0));
            first = std::min(first, whole);
            last = std::max(last, whole + 1);
        }
        // A texel past the region's last is read with weight 0 only: it mixes as a copy of the last.
        last = std::min(last, regionW - 1);
        for (int i = 0; i < n; ++i) columns_.left[i] -= first;
#if defined(__SSE2__)
        columns_.weight4.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) columns_.weight4[i] = uint64_t{columns_.weight[i]} * 0x0001000100010001ull;
#endif
        first_ = first;
        span_ = last - first + 1;
        mixed_.resize(static_cast<size_t>(span_) + 1);
        return true;
    }

    // The pixels of target row y from box.x0 to box.x1, before tint and blending.
    void Row(int y, uint32_t* out) {
        MixRows(RowsAt(y));
        MixColumns(out);
    }

    // The source rows (from the region's top) target row y lies between, and the weight
    // (out of 256) towards the lower one.
    struct RowPair {
        int top, bottom;
        uint32_t weight;
    };
    RowPair RowsAt(int y) const {
        const int regionH = s_->y1 - s_->y0;
        const double v = std::clamp((y + 0.5 - p_->origin.y) / p_->down.y * regionH - 0.5, 0.0, regionH - 1.0);
        const int ty = static_cast<int>(v);
        return {ty, std::min(ty + 1, regionH - 1), static_cast<uint32_t>(std::min(255.0, (v - ty) * 256.0))};
    }

    // The two source rows mixed: span() texels, the ones the row reads; or only texels
    // [from, to] of them (to may be span(), the copy of the last).
    const uint32_t* MixRows(RowPair rows) { return MixRows(rows, 0, span_); }
    const uint32_t* MixRows(RowPair rows, int from, int to) {
        const Source& s = *s_;
        const uint32_t* r0 = s.pixels + static_cast<size_t>(s.y0 + rows.top) * s.width + s.x0 + first_;
        const uint32_t* r1 = s.pixels + static_cast<size_t>(s.y0 + rows.bottom) * s.width + s.x0 + first_;
        const int last = std::min(to, span_ - 1);
        LerpRows(mixed_.data() + from, r0 + from, r1 + from, last - from + 1, rows.weight);
        if (to >= span_) mixed_[span_] = mixed_[span_ - 1];
        return mixed_.data();
    }
    int span() const { return span_; }

    // Makes PixelsReading ready for this placement.
    void FindReach() {
        const int* left = columns_.left.data();
        const int n = box.x1 - box.x0;
        increasing_ = left[0] <= left[n - 1];
        reach_.resize(static_cast<size_t>(span_) + 2);
        // Along the row, left rises (or falls, mirrored) step by step: reach_[t] is the first
        // pixel whose left is at least t (below t, mirrored).
        int i = 0;
        for (int t = 0; t <= span_ + 1; ++t) {
            const int at = increasing_ ? t : span_ + 1 - t;
            while (i < n && (increasing_ ? left[i] < at : left[i] >= at)) ++i;
            reach_[static_cast<size_t>(at)] = i;
        }
    }
    // The pixels [from, to) of a row that read a texel in [lo, hi) (columns from the region's
    // left): pixel i mixes texel first + left[i] and the next one.
    void PixelsReading(int lo, int hi, int& from, int& to) const {
        const auto at = [&](int t) { return reach_[static_cast<size_t>(std::clamp(t, 0, span_ + 1))]; };
        const int a = lo - 1 - first_, b = hi - first_;  // pixel i reads [lo, hi) when a <= left[i] < b
        from = increasing_ ? at(a) : at(b);
        to = std::max(from, increasing_ ? at(b) : at(a));
    }
    // The mixed texels pixels [from, to) read, as [lo, hi] (left is monotonic along the row).
    void TexelsRead(int from, int to, int& lo, int& hi) const {
        const int a = columns_.left[static_cast<size_t>(from)], b = columns_.left[static_cast<size_t>(to - 1)];
        lo = std::min(a, b), hi = std::max(a, b) + 1;
    }

    // The row's pixels from the texels the last MixRows mixed (pixels [from, to) only).
    void MixColumns(uint32_t* out) { MixColumns(out, 0, box.x1 - box.x0); }
    void MixColumns(uint32_t* out, int from, int to) { LerpColumns(out, mixed_.data(), columns_, from, to); }

    PixelBox box;

private:
    const Source* s_ = nullptr;
    const Parallelogram* p_ = nullptr;
    Columns columns_;
    std::vector<uint32_t> mixed_;
    int first_ = 0, span_ = 0;
    std::vector<int> reach_;
    bool increasing_ = true;
};

// Whether all n texels have alpha 255.
bool AllOpaque(const uint32_t* texels, int n) {
    uint32_t all = 0xFFFFFFFFu;
    for (int i = 0; i < n; ++i) all &= texels[i];
    return (all >> 24) == 255;
}

bool OneColour(const uint32_t* texels, int n) {
    for (int i = 1; i < n; ++i)
        if (texels[i] != texels[0]) return false;
    return true;
}

// What BlendRow gives for a row of n pixels all of colour c; `scratch` holds such a row when
// the blend needs one.
void BlendOneColour(uint32_t* dst, int n, uint32_t c, const Tint& tint, BlendMode blend, std::vector<uint32_t>& scratch) {
    if (tint.identity() && (blend == BlendMode::Opaque || (blend == BlendMode::Blend && (c >> 24) == 255))) {
        std::fill(dst, dst + n, c);
        return;
    }
    if (tint.identity() && blend == BlendMode::Blend && (c >> 24) == 0) return;
    scratch.assign(static_cast<size_t>(n), c);
    BlendRow(dst, scratch.data(), n, tint, blend);
}

bool DrawAxisAligned(PixelTarget t, PixelBox clip, const Source& s, uint64_t serial, const Parallelogram& p,
                     const Tint& tint, BlendMode blend, const DrawShortcuts& shortcuts) {
    thread_local AxisAlignedRows rows;
    thread_local std::vector<uint32_t> row;
    if (!rows.Prepare(clip, s, p)) return false;
    const PixelBox& box = rows.box;
    if (box.empty()) return true;
    const int n = box.x1 - box.x0;
    row.resize(static_cast<size_t>(n));
    const ClearEnds* ends = shortcuts.skipClearEnds && ClearChangesNothing(blend) ? &ClearEndsOf(s, serial) : nullptr;
    if (ends) rows.FindReach();
    for (int y = box.y0; y < box.y1; ++y) {
        const AxisAlignedRows::RowPair pair = rows.RowsAt(y);
        // The pixels from the first to the last that read a texel of alpha above 0 in either row.
        int i0 = 0, i1 = n;
        if (ends) {
            const int lo = std::min(ends->from[pair.top], ends->from[pair.bottom]);
            const int hi = std::max(ends->to[pair.top], ends->to[pair.bottom]);
            if (lo >= hi) continue;
            rows.PixelsReading(lo, hi, i0, i1);
            if (i0 == i1) continue;
        }
        int j0 = 0, j1 = rows.span();
        rows.TexelsRead(i0, i1, j0, j1);
        const uint32_t* mixed = rows.MixRows(pair, j0, j1);
        uint32_t* dst = t.pixels + static_cast<size_t>(y) * t.width + box.x0;
        // Lerp(c, c, w) is c for every weight: a row read from texels of one colour is that colour.
        // Looked for only where the source is stretched across, so that the look costs little.
        const int texels = std::min(j1, rows.span() - 1) - j0 + 1;
        if (shortcuts.oneColourRows && texels * 2 <= i1 - i0 && OneColour(mixed + j0, texels)) {
            BlendOneColour(dst + i0, i1 - i0, mixed[j0], tint, blend, row);
            continue;
        }
        // Untinted, a row mixed from opaque texels is opaque (a mix of alphas 255 is 255), and
        // each such pixel blended over is itself: mixed straight into the target.
        if (shortcuts.opaqueRowsStraight && tint.identity() &&
            (blend == BlendMode::Opaque || (blend == BlendMode::Blend && AllOpaque(mixed + j0, texels)))) {
            rows.MixColumns(dst, i0, i1);
            continue;
        }
        rows.MixColumns(row.data(), i0, i1);
        BlendRow(dst + i0, row.data() + i0, i1 - i0, tint, blend);
    }
    return true;
}

// Corners moved by at most this much (in pixels) to make a turn exact: a quarter of one step of
// the sampling weights (1/256), so the picture stays within one step per channel.
constexpr float kTurnRounding = 1.0f / 1024;

// The placement made exact about its centre when it is within rounding of a whole quarter turn:
// float cos and sin leave a shear of a hundred-thousandth of a pixel there, which costs the
// general path's per-pixel stepping for nothing.
Parallelogram Squared(const Parallelogram& p) {
    const auto small = [](float v) { return std::fabs(v) <= 2 * kTurnRounding; };
    Vec2 across = p.across, down = p.down;
    if (!small(across.x) && !small(down.y) && small(across.y) && small(down.x))
        across.y = 0, down.x = 0;  // near 0 or 180 degrees
    else if (small(across.x) && small(down.y) && !small(across.y) && !small(down.x))
        across.x = 0, down.y = 0;  // near 90 or 270 degrees
    else
        return p;
    // The same centre: each corner moves by half the change of each side, at most kTurnRounding.
    const Vec2 origin = p.origin + (p.across - across) * 0.5f + (p.down - down) * 0.5f;
    return {origin, across, down};
}

#if defined(__SSE2__)
// SampleInside for the n pixels of a target row that reads along one source row (v the same for
// all, u stepping by du), the way the axis-aligned path works: each sum p00 w00 + p10 w10 +
// p01 w01 + p11 w11 is regrouped as V + w10 H + w11 H1, with V (the two rows mixed by fy) and
// H, H1 (the step to the next texel along the top and the bottom row) worked out once per texel
// column, and where each pixel reads and its fx once per run of rows. The sum is below 65536,
// so 16-bit lanes that wrap give it exactly: the same pixels.
class RowSampler {
public:
    void Sample(const Source& s, int32_t ui, int32_t du, int32_t vi, uint32_t* out, int n) {
        const auto at = [&](int k) {
            return static_cast<int32_t>(static_cast<uint32_t>(ui) + static_cast<uint32_t>(du) * static_cast<uint32_t>(k));
        };
        if (ui != ui_ || du != du_ || n != n_) Place(at, n);
        ui_ = ui, du_ = du, n_ = n;
        if (columns_ > 2 * n) {  // shrunk to less than half: most columns would be worked out for no pixel
            for (int k = 0; k < n; ++k) out[k] = SampleInside(s, at(k), vi);
            return;
        }
        MixColumns(s, vi);
        const int32_t y = vi - 0x8000;
        const __m128i fy = _mm_set1_epi16(static_cast<short>((static_cast<uint32_t>(y) >> 8) & 0xFF));
        const auto pair = [](const uint16_t* lanes, int a, int b) {
            const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lanes + static_cast<size_t>(a) * 4));
            return _mm_castpd_si128(
                _mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double*>(lanes + static_cast<size_t>(b) * 4)));
        };
        const uint16_t *mixed = mixed_.data(), *top = top_.data(), *bottom = bottom_.data(), *fxs = fx_.data();
        const int* column = column_.data();
        // Two pixels a register, four channels each.
        const auto two = [&](int k) {
            const int a = column[k], b = column[k + 1];
            const __m128i fx = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fxs + static_cast<size_t>(k) * 4));
            const __m128i w11 = _mm_srli_epi16(_mm_mullo_epi16(fx, fy), 8);  // fx * fy < 65536
            const __m128i w10 = _mm_sub_epi16(fx, w11);
            const __m128i sum = _mm_add_epi16(_mm_add_epi16(pair(mixed, a, b), _mm_mullo_epi16(w10, pair(top, a, b))),
                                              _mm_mullo_epi16(w11, pair(bottom, a, b)));
            return _mm_srli_epi16(sum, 8);
        };
        int k = 0;
        for (; k + 4 <= n; k += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(two(k), two(k + 2)));
        for (; k < n; ++k) out[k] = SampleInside(s, at(k), vi);
    }

private:
    // Which texel column each pixel reads (from the first one read) and its fx in four lanes.
    template <class At>
    void Place(const At& at, int n) {
        column_.resize(static_cast<size_t>(n) + 1);
        fx_.resize(static_cast<size_t>(n + 1) * 4);
        int lo = (at(0) - 0x8000) >> 16, hi = lo;
        for (int k = 0; k < n; ++k) {
            const int32_t x = at(k) - 0x8000;
            column_[k] = x >> 16;
            lo = std::min(lo, column_[k]), hi = std::max(hi, column_[k]);
            const auto f = static_cast<uint16_t>((static_cast<uint32_t>(x) >> 8) & 0xFF);
            for (int c = 0; c < 4; ++c) fx_[static_cast<size_t>(k) * 4 + c] = f;
        }
        for (int k = 0; k < n; ++k) column_[k] -= lo;
        column_[n] = 0;
        first_ = lo;
        columns_ = hi - lo + 1;
    }

    // V, H and H1 of every column read, for the source rows at vi.
    void MixColumns(const Source& s, int32_t vi) {
        const int32_t y = vi - 0x8000;
        const auto fy = static_cast<short>((static_cast<uint32_t>(y) >> 8) & 0xFF);
        const uint32_t* row0 = s.pixels + static_cast<size_t>(y >> 16) * s.width + first_;
        const uint32_t* row1 = row0 + s.width;
        const size_t lanes = static_cast<size_t>(columns_ + 1) * 4;
        mixed_.resize(lanes), top_.resize(lanes), bottom_.resize(lanes);
        const __m128i zero = _mm_setzero_si128(), wTop = _mm_set1_epi16(static_cast<short>(256 - fy)), wBottom = _mm_set1_epi16(fy);
        const auto load = [](const uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
        uint16_t* const mixed = mixed_.data();
        uint16_t* const top = top_.data();
        uint16_t* const bottom = bottom_.data();
        const auto store = [](uint16_t* to, int j, __m128i v) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + static_cast<size_t>(j) * 4), v);
        };
        // Columns j and j + 1 from texels j to j + 2 (the last column alone reads j and j + 1).
        for (int j = 0; j < columns_; j += 2) {
            const bool two = j + 1 < columns_;
            const __m128i t0 = _mm_unpacklo_epi8(load(row0 + j), zero), t1 = _mm_unpacklo_epi8(load(row1 + j), zero);
            const __m128i n0 = two ? _mm_unpacklo_epi8(load(row0 + j + 1), zero) : _mm_srli_si128(t0, 8);
            const __m128i n1 = two ? _mm_unpacklo_epi8(load(row1 + j + 1), zero) : _mm_srli_si128(t1, 8);
            store(mixed, j, _mm_add_epi16(_mm_mullo_epi16(t0, wTop), _mm_mullo_epi16(t1, wBottom)));
            store(top, j, _mm_sub_epi16(n0, t0));
            store(bottom, j, _mm_sub_epi16(n1, t1));
        }
    }

    int32_t ui_ = 0, du_ = 0;
    int n_ = -1;
    int first_ = 0, columns_ = 0;
    std::vector<int> column_;
    std::vector<uint16_t> fx_, mixed_, top_, bottom_;
};
#endif


// Any parallelogram, pixel by pixel: each target pixel's centre mapped back into the source and
// sampled there. A row that keeps to one source row (no turn, no shear) is sampled four at a time.
void DrawSampled(PixelTarget t, PixelBox clip, const Source& s, const Parallelogram& p, const Tint& tint,
                 BlendMode blend) {
    const double det = static_cast<double>(p.across.x) * p.down.y - static_cast<double>(p.down.x) * p.across.y;
    if (std::fabs(det) < 1e-9) return;
    // Target pixel -> (a, b) in the unit square of the parallelogram.
    const double ia = p.down.y / det, ib = -p.down.x / det, ic = -p.across.y / det, id = p.across.x / det;
    const Vec2 corners[4] = {p.origin, p.origin + p.across, p.origin + p.down, p.origin + p.across + p.down};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    const PixelBox box = Intersect(clip, {static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                                          static_cast<int>(std::ceil(maxX)), static_cast<int>(std::ceil(maxY))});
    if (box.empty()) return;
    const double regionW = s.x1 - s.x0, regionH = s.y1 - s.y0;
    const double duA = ia * regionW * 65536.0, dvA = ic * regionH * 65536.0;
    thread_local std::vector<uint32_t> row;
    for (int y = box.y0; y < box.y1; ++y) {
        const double dx = box.x0 + 0.5 - p.origin.x, dy = y + 0.5 - p.origin.y;
        const double a0 = ia * dx + ib * dy, b0 = ic * dx + id * dy;
        double loA, hiA, loB, hiB;
        Span(a0, ia, loA, hiA);
        Span(b0, ic, loB, hiB);
        const double lo = std::max(loA, loB), hi = std::min(hiA, hiB);
        const int i0 = std::max(0, static_cast<int>(std::ceil(lo - 1e-6)));
        const int i1 = std::min(box.x1 - box.x0, static_cast<int>(std::floor(hi + 1e-6)) + 1);
        if (i1 <= i0) continue;
        const double u = s.x0 + (a0 + ia * i0) * regionW, v = s.y0 + (b0 + ic * i0) * regionH;
        // Inside [j0, j1) all four texels of every sample lie in the region: no clamping there.
        int j0 = i0, j1 = i0;
        InteriorSpan(u, ia * regionW, s.x0, s.x1, v, ic * regionH, s.y0, s.y1, i1 - i0, j0, j1);
        j0 += i0, j1 += i0;
        uint32_t* dst = t.pixels + static_cast<size_t>(y) * t.width + box.x0;
        auto ui = static_cast<int32_t>(u * 65536.0), vi = static_cast<int32_t>(v * 65536.0);
        const auto du = static_cast<int32_t>(duA), dv = static_cast<int32_t>(dvA);
        // Sampled into a row of their own first, then mixed in four at a time.
        row.resize(static_cast<size_t>(i1));
        auto sample = [&](auto clamped, int from, int to) {
            constexpr bool kClamped = decltype(clamped)::value;
            uint32_t* out = row.data();
#if defined(__SSE2__)
            if constexpr (!kClamped) {
                if (dv == 0 && to > from) {  // neither turned nor sheared
                    thread_local RowSampler alongRow;
                    alongRow.Sample(s, ui, du, vi, out + from, to - from);
                    ui = static_cast<int32_t>(static_cast<uint32_t>(ui) + static_cast<uint32_t>(du) * (to - from));
                    return;
                }
                for (int k = from; k < to; ++k, ui += du, vi += dv) out[k] = SampleInside(s, ui, vi);
                return;
            }
#endif
            for (int k = from; k < to; ++k, ui += du, vi += dv) out[k] = Sample<kClamped>(s, ui, vi);
        };
        sample(std::true_type{}, i0, j0);
        sample(std::false_type{}, j0, j1);
        sample(std::true_type{}, j1, i1);
        BlendRow(dst + i0, row.data() + i0, i1 - i0, tint, blend);
    }
}

// Texel (x, y) of the region at (y, x) of `out` (h texels a row), four by four where the
// processor can.
void TurnOverDiagonal(const Source& s, uint32_t* out) {
    const int w = s.x1 - s.x0, h = s.y1 - s.y0;
    const auto at = [&](int x, int y) { return s.pixels + static_cast<size_t>(s.y0 + y) * s.width + s.x0 + x; };
    int w4 = 0, h4 = 0;
#if defined(__SSE2__)
    w4 = w & ~3, h4 = h & ~3;
    const auto load = [](const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    const auto store = [](uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
    for (int y = 0; y < h4; y += 4) {
        for (int x = 0; x < w4; x += 4) {
            const __m128i r0 = load(at(x, y)), r1 = load(at(x, y + 1)), r2 = load(at(x, y + 2)), r3 = load(at(x, y + 3));
            const __m128i a = _mm_unpacklo_epi32(r0, r1), b = _mm_unpacklo_epi32(r2, r3);
            const __m128i c = _mm_unpackhi_epi32(r0, r1), d = _mm_unpackhi_epi32(r2, r3);
            uint32_t* column = out + static_cast<size_t>(x) * h + y;
            store(column, _mm_unpacklo_epi64(a, b));
            store(column + h, _mm_unpackhi_epi64(a, b));
            store(column + 2 * static_cast<size_t>(h), _mm_unpacklo_epi64(c, d));
            store(column + 3 * static_cast<size_t>(h), _mm_unpackhi_epi64(c, d));
        }
    }
#endif
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = at(0, y);
        for (int x = y < h4 ? w4 : 0; x < w; ++x) out[static_cast<size_t>(x) * h + y] = row[x];
    }
}

// The regions last drawn at a quarter turn, turned over their diagonals: the tree's leaves are
// the same few pictures frame after frame.
const uint32_t* TurnedOver(const Source& s, uint64_t serial) {
    struct Kept {
        const uint32_t* pixels;
        uint64_t serial;
        int x0, y0, x1, y1;
        uint64_t used;
        std::vector<uint32_t> texels;
    };
    constexpr size_t kKept = 4, kLargest = size_t{1} << 18;  // 1 MB each at most
    thread_local std::vector<Kept> kept;
    thread_local uint64_t clock = 0;
    ++clock;
    for (Kept& k : kept) {
        if (k.pixels == s.pixels && k.serial == serial && k.x0 == s.x0 && k.y0 == s.y0 && k.x1 == s.x1 && k.y1 == s.y1) {
            k.used = clock;
            return k.texels.data();
        }
    }
    const size_t size = static_cast<size_t>(s.x1 - s.x0) * (s.y1 - s.y0);
    thread_local std::vector<uint32_t> large;
    if (size > kLargest) {  // drawn once and let go
        large.resize(size);
        TurnOverDiagonal(s, large.data());
        return large.data();
    }
    large = {};
    if (kept.size() < kKept) kept.push_back({});
    Kept& slot = *std::min_element(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
    slot = {s.pixels, serial, s.x0, s.y0, s.x1, s.y1, clock, std::move(slot.texels)};
    slot.texels.resize(size);
    TurnOverDiagonal(s, slot.texels.data());
    return slot.texels.data();
}

// An exact quarter turn (90 or 270 degrees, mirrored or not) steps down the source's columns
// along each target row. Drawn from the region turned over its diagonal (texel (x, y) at
// (y, x)) with the sides swapped: the same samples, each row read along one source row.
bool DrawQuarterTurned(PixelTarget t, PixelBox clip, const Source& s, uint64_t serial, const Parallelogram& p,
                       const Tint& tint, BlendMode blend) {
    if (p.across.x != 0 || p.down.y != 0 || p.across.y == 0 || p.down.x == 0) return false;
    const int w = s.x1 - s.x0, h = s.y1 - s.y0;
    DrawSampled(t, clip, {TurnedOver(s, serial), h, 0, 0, h, w}, {p.origin, p.down, p.across}, tint, blend);
    return true;
}

Source SourceOf(const Texture& texture, Rect sr) {
    return {texture.shownPixels().data(), texture.width(),
            std::clamp(static_cast<int>(std::lround(sr.x)), 0, texture.width() - 1),
            std::clamp(static_cast<int>(std::lround(sr.y)), 0, texture.height() - 1),
            std::clamp(static_cast<int>(std::lround(sr.x + sr.width)), 1, texture.width()),
            std::clamp(static_cast<int>(std::lround(sr.y + sr.height)), 1, texture.height())};
}

}  // namespace

void SoftwareRasterizer::Clear(PixelTarget t, uint32_t color) {
    uint32_t* p = t.pixels;
    const size_t n = static_cast<size_t>(t.width) * t.height;
    for (size_t i = 0; i < n; ++i) p[i] = color;
}

bool SoftwareRasterizer::FillChangesNothing(Color color, BlendMode blend) {
    return (PackColor(color) >> 24) == 0 && (blend == BlendMode::Blend || blend == BlendMode::Add);
}

bool SoftwareRasterizer::DrawChangesNothing(Color tint, BlendMode blend) {
    return ToTint(tint).a == 0 && blend != BlendMode::Opaque;
}

void SoftwareRasterizer::Fill(PixelTarget t, PixelBox clip, Rect d, Color color, BlendMode blend) {
    const PixelBox box = Intersect(clip, {static_cast<int>(std::lround(d.x)), static_cast<int>(std::lround(d.y)),
                                          static_cast<int>(std::lround(d.x + d.width)),
                                          static_cast<int>(std::lround(d.y + d.height))});
    if (FillChangesNothing(color, blend)) return;
    const uint32_t c = PackColor(color);
    const bool replace = blend == BlendMode::Opaque || (blend == BlendMode::Blend && (c >> 24) == 255);
    for (int y = box.y0; y < box.y1; ++y) {
        uint32_t* row = t.pixels + static_cast<size_t>(y) * t.width;
        if (replace) {
            for (int x = box.x0; x < box.x1; ++x) row[x] = c;
        } else {
            for (int x = box.x0; x < box.x1; ++x) row[x] = Mix(c, row[x], blend);
        }
    }
}

bool SoftwareRasterizer::Resample(PixelBox bounds, const Texture& texture, Rect sourceRect, const Parallelogram& place,
                                  Resampled& out) {
    const Source s = SourceOf(texture, sourceRect);
    if (bounds.empty() || s.x1 <= s.x0 || s.y1 <= s.y0 || Unscaled(s, place)) return false;
    thread_local AxisAlignedRows rows;
    if (!rows.Prepare(bounds, s, place)) return false;
    out.box = rows.box;
    const int n = std::max(0, out.box.x1 - out.box.x0);
    out.pixels.resize(static_cast<size_t>(n) * std::max(0, out.box.y1 - out.box.y0));
    for (int y = out.box.y0; y < out.box.y1; ++y) rows.Row(y, out.pixels.data() + static_cast<size_t>(y - out.box.y0) * n);
    FindClearEnds(out.pixels.data(), n, n, std::max(0, out.box.y1 - out.box.y0), out.from, out.to);
    return true;
}

void SoftwareRasterizer::DrawResampled(PixelTarget t, PixelBox clip, const Resampled& picture, Color tintColor,
                                       BlendMode blend, const DrawShortcuts& shortcuts) {
    const Tint tint = ToTint(tintColor);
    if (DrawChangesNothing(tintColor, blend)) return;
    const PixelBox box = Intersect(Intersect(clip, {0, 0, t.width, t.height}), picture.box);
    const int w = picture.box.x1 - picture.box.x0;
    const bool trim = shortcuts.skipClearEnds && ClearChangesNothing(blend) &&
                      picture.from.size() == static_cast<size_t>(std::max(0, picture.box.y1 - picture.box.y0));
    for (int y = box.y0; y < box.y1; ++y) {
        int x0 = box.x0, x1 = box.x1;
        if (trim) {
            const size_t r = static_cast<size_t>(y - picture.box.y0);
            x0 = std::max(x0, picture.box.x0 + picture.from[r]);
            x1 = std::min(x1, picture.box.x0 + picture.to[r]);
            if (x1 <= x0) continue;
        }
        const uint32_t* src = picture.pixels.data() + static_cast<size_t>(y - picture.box.y0) * w + (x0 - picture.box.x0);
        BlendRow(t.pixels + static_cast<size_t>(y) * t.width + x0, src, x1 - x0, tint, blend);
    }
}

Parallelogram SoftwareRasterizer::Turned(Rect d, float angleDegrees, bool flipX, bool flipY) {
    const float r = angleDegrees * 0.017453292f;
    const float c = std::cos(r), s = std::sin(r);
    Vec2 across{c * d.width, s * d.width}, down{-s * d.height, c * d.height};
    const Vec2 centre{d.x + d.width / 2, d.y + d.height / 2};
    Vec2 origin = centre - across * 0.5f - down * 0.5f;
    if (flipX) origin += across, across = -across;
    if (flipY) origin += down, down = -down;
    return {origin, across, down};
}

bool SoftwareRasterizer::OpaqueRegion(const Texture& texture, Rect sr) {
    const Source s = SourceOf(texture, sr);
    for (int y = s.y0; y < s.y1; ++y) {
        const uint32_t* row = s.pixels + static_cast<size_t>(y) * s.width;
        uint32_t all = 0xFFFFFFFFu;
        for (int x = s.x0; x < s.x1; ++x) all &= row[x];
        if ((all >> 24) != 255) return false;
    }
    return true;
}

bool SoftwareRasterizer::HidesWholeTarget(PixelTarget t, PixelBox clip, const Texture& texture, Rect sr,
                                          const Parallelogram& p, Color tint, BlendMode blend, bool sourceOpaque) {
    // Opaque writes the tinted texel; over blending with an alpha of 255 gives the texel itself.
    if (!(blend == BlendMode::Opaque || (blend == BlendMode::Blend && sourceOpaque && ToTint(tint).a == 256))) return false;
    const PixelBox whole{0, 0, t.width, t.height};
    const Source s = SourceOf(texture, sr);
    if (whole.empty() || s.x1 <= s.x0 || s.y1 <= s.y0 || DrawChangesNothing(tint, blend)) return false;
    clip = Intersect(clip, whole);
    PixelBox box;
    if (Unscaled(s, p)) {
        const int ox = static_cast<int>(p.origin.x), oy = static_cast<int>(p.origin.y);
        box = Intersect(clip, {ox, oy, ox + s.x1 - s.x0, oy + s.y1 - s.y0});
    } else if (p.across.y == 0 && p.down.x == 0 && p.across.x != 0 && p.down.y != 0) {
        box = Intersect(clip, CentresInside(p));
    } else {
        return false;  // turned: the screen is seldom covered so, and its edges are not exact
    }
    return box.x0 == 0 && box.y0 == 0 && box.x1 == t.width && box.y1 == t.height;
}

void SoftwareRasterizer::Draw(PixelTarget t, PixelBox clip, const Texture& texture, Rect sr, const Parallelogram& p,
                              Color tintColor, BlendMode blend, const DrawShortcuts& shortcuts) {
    clip = Intersect(clip, {0, 0, t.width, t.height});
    const Source s = SourceOf(texture, sr);
    const Tint tint = ToTint(tintColor);
    if (clip.empty() || s.x1 <= s.x0 || s.y1 <= s.y0 || DrawChangesNothing(tintColor, blend)) return;
    if (DrawUnscaled(t, clip, s, texture.serial(), p, tint, blend, shortcuts.skipClearEnds)) return;
    if (DrawAxisAligned(t, clip, s, texture.serial(), p, tint, blend, shortcuts)) return;

    if (shortcuts.squareTurns) {
        const Parallelogram exact = Squared(p);
        if (DrawQuarterTurned(t, clip, s, texture.serial(), exact, tint, blend)) return;
        DrawSampled(t, clip, s, exact, tint, blend);
        return;
    }
    DrawSampled(t, clip, s, p, tint, blend);
}

}  // namespace engine
