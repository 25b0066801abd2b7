#include "engine/render/texture.h"

#include "engine/core/log.h"
#include "engine/render/work_ahead.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>
#include <system_error>
#include <thread>

namespace engine {
namespace {

// Big enough for any sprite on a 1080 x 1920 screen; a 2048 x 2048 raster is 16 MB.
constexpr int kMaxRasterSide = 2048;
constexpr size_t kMaxRasters = 24;
// Rasters of vector art come in steps of a quarter octave: a sprite that grows or shrinks a
// little is scaled, not rasterised again every frame.
constexpr float kRasterStepsPerOctave = 4;

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool EndsWith(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    return std::equal(tail.rbegin(), tail.rend(), s.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// Gives fully transparent pixels the colour of their visible neighbours (their alpha stays 0),
// so that smooth scaling does not pull a dark fringe into the edges of the art. Done in place:
// only clear pixels change and they stay clear, so the visible neighbours read are the originals.
void BleedIntoClearPixels(std::vector<uint32_t>& pixels, int w, int h) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (pixels[static_cast<size_t>(y) * w + x] >> 24) continue;
            uint32_t r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const uint32_t p = pixels[static_cast<size_t>(ny) * w + nx];
                    if (!(p >> 24)) continue;
                    r += p & 0xFF, g += (p >> 8) & 0xFF, b += (p >> 16) & 0xFF, ++n;
                }
            }
            if (n) pixels[static_cast<size_t>(y) * w + x] = r / n | (g / n) << 8 | (b / n) << 16;
        }
    }
}

// Converts an SDL surface (any format) into RGBA pixels, top row first, straight into `out`
// (no converted copy of the whole surface on the side unless it has a palette).
bool ConvertSurface(SDL_Surface* surface, uint32_t* out) {
    if (SDL_ISPIXELFORMAT_INDEXED(surface->format->format)) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        if (!rgba) return false;
        const bool converted = ConvertSurface(rgba, out);
        SDL_FreeSurface(rgba);
        return converted;
    }
    SDL_LockSurface(surface);
    const int converted = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                            surface->pitch, SDL_PIXELFORMAT_RGBA32, out, surface->w * 4);
    SDL_UnlockSurface(surface);
    return converted == 0;
}

// The surface's pixels as a texture keeps them (see BleedIntoClearPixels).
bool CopySurface(SDL_Surface* surface, std::vector<uint32_t>& out) {
    out.resize(static_cast<size_t>(surface->w) * surface->h);
    if (!ConvertSurface(surface, out.data())) return false;
    BleedIntoClearPixels(out, surface->w, surface->h);
    return true;
}

SDL_Surface* RasteriseSvg(const std::string& svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);  // the loader leaves its input open
    return surface;
}

// Where one attribute of an element's opening tag is: from the space before its name to just
// after its closing quote, and its value. False when the tag has no such attribute.
bool FindAttribute(const std::string& tag, const std::string& name, size_t* from, size_t* to, std::string* value) {
    for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const size_t end = tag.find(tag[i], i + 1);
        if (end == std::string::npos) return false;
        *from = at - 1;
        *to = end + 1;
        *value = tag.substr(i + 1, end - i - 1);
        return true;
    }
    return false;
}

// The value of one attribute of an element's opening tag, or "".
std::string AttributeOf(const std::string& tag, const std::string& name) {
    size_t from = 0, to = 0;
    std::string value;
    return FindAttribute(tag, name, &from, &to, &value) ? value : "";
}

// The root <svg ...> opening tag: from its '<' to just before its '>'.
bool FindRootTag(const std::string& svg, size_t* open, size_t* close) {
    size_t at = svg.find("<svg");
    while (at != std::string::npos && at + 4 < svg.size() && !std::isspace(static_cast<unsigned char>(svg[at + 4])))
        at = svg.find("<svg", at + 4);
    if (at == std::string::npos) return false;
    const size_t end = svg.find('>', at);
    if (end == std::string::npos) return false;
    *open = at;
    *close = end;
    return true;
}

// A length in pixels: a plain number, or one in px. Anything else (other units, percentages)
// is left to the rasteriser.
bool PixelLength(const std::string& text, float* out) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    float value = 0;
    if (!(in >> value) || !(value > 0) || !std::isfinite(value)) return false;
    std::string rest;
    in >> rest;
    if (!rest.empty() && rest != "px") return false;
    *out = value;
    return true;
}

// The width and height the art's root tag gives it in pixels.
bool PixelSizeOf(const std::string& svg, float* width, float* height) {
    size_t open = 0, close = 0;
    if (!FindRootTag(svg, &open, &close)) return false;
    const std::string tag = svg.substr(open, close - open);
    return PixelLength(AttributeOf(tag, "width"), width) && PixelLength(AttributeOf(tag, "height"), height) &&
           *width <= 1 << 15 && *height <= 1 << 15;
}

// The size the art's own width and height give it, as the rasteriser makes it at scale 1.
bool NaturalSvgSize(const std::string& svg, int* width, int* height) {
    float w = 0, h = 0;
    if (!PixelSizeOf(svg, &w, &h)) return false;
    *width = static_cast<int>(std::ceil(w));
    *height = static_cast<int>(std::ceil(h));
    return true;
}

// Serials of texture states, shared by every thread that makes textures.
uint64_t NextSerial() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::string Number(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(10);
    out << value;
    return out.str();
}

// The four numbers of a viewBox (separated by spaces and/or commas).
bool ParseViewBox(const std::string& text, double box[4]) {
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), ',', ' ');
    std::istringstream in(spaced);
    in.imbue(std::locale::classic());
    for (int i = 0; i < 4; ++i)
        if (!(in >> box[i]) || !std::isfinite(box[i])) return false;
    return box[2] > 0 && box[3] > 0;
}

// Rows [top, bottom) of the art made exactly width x height pixels big, stretched if its
// proportions differ: its root tag gets the band's size and a view of the band's part of the
// art, and is told not to keep its proportions. Art without a viewBox gets its own size in
// pixels as one, which is what its drawing coordinates were. Only for art that says its size
// in pixels (PixelSizeOf); "" when the root tag cannot be read.
std::string StretchedSvg(const std::string& svg, int width, int height, int top, int bottom) {
    size_t open = 0, close = 0;
    float ownWidth = 0, ownHeight = 0;
    if (!FindRootTag(svg, &open, &close) || !PixelSizeOf(svg, &ownWidth, &ownHeight)) return "";
    std::string tag = svg.substr(open, close - open);
    double box[4] = {0, 0, ownWidth, ownHeight};
    const std::string given = AttributeOf(tag, "viewBox");
    if (!given.empty() && !ParseViewBox(given, box)) return "";
    const bool selfClosing = !tag.empty() && tag.back() == '/';
    if (selfClosing) tag.pop_back();
    for (const char* name : {"width", "height", "preserveAspectRatio", "viewBox"}) {
        size_t from = 0, to = 0;
        std::string value;
        while (FindAttribute(tag, name, &from, &to, &value)) tag.erase(from, to - from);
    }
    const double unitsPerRow = box[3] / height;
    tag += " viewBox=\"" + Number(box[0]) + " " + Number(box[1] + top * unitsPerRow) + " " + Number(box[2]) + " " +
           Number((bottom - top) * unitsPerRow) + "\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(bottom - top) + "\" preserveAspectRatio=\"none\"";
    if (selfClosing) tag += '/';
    return svg.substr(0, open) + tag + svg.substr(close);
}

// The rasteriser takes 20-30 ns a pixel on one core, so a big raster (a sky filling a tall window
// is 640,000 pixels, 15-20 ms) is drawn in bands of rows at once: one per core, up to four, of at
// least 65,536 pixels each (each band reads the art again, which costs a little).
constexpr size_t kPixelsPerBand = size_t{1} << 16;
constexpr unsigned kMaxBands = 4;

int BandsFor(int width, int height) {
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t wanted = std::min<size_t>({pixels / kPixelsPerBand, cores, kMaxBands, static_cast<size_t>(height)});
    return static_cast<int>(std::max<size_t>(1, wanted));
}

// Stretchable art rasterised at exactly width x height into `out`, in bands side by side when
// it is big (each band on a thread of its own, or here when no thread can be started).
bool RasteriseStretched(const std::string& svg, int width, int height, std::vector<uint32_t>& out) {
    const int bands = BandsFor(width, height);
    out.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    std::vector<char> drawn(static_cast<size_t>(bands), 0);
    auto draw = [&](int band) {
        const int top = height * band / bands, bottom = height * (band + 1) / bands;
        const std::string part = StretchedSvg(svg, width, height, top, bottom);
        SDL_Surface* surface = part.empty() ? nullptr : RasteriseSvg(part, 0, 0);
        if (!surface) return;
        if (surface->w == width && surface->h == bottom - top)
            drawn[static_cast<size_t>(band)] = ConvertSurface(surface, out.data() + static_cast<size_t>(top) * width);
        SDL_FreeSurface(surface);
    };
    std::vector<std::thread> helpers;
    for (int band = 1; band < bands; ++band) {
        if (!WorkAhead::CanStartThreads()) {
            draw(band);
            continue;
        }
        try {
            helpers.emplace_back(draw, band);
        } catch (const std::system_error&) {
            draw(band);  // no thread to be had just now
        }
    }
    draw(0);
    for (std::thread& helper : helpers) helper.join();
    if (std::find(drawn.begin(), drawn.end(), 0) != drawn.end()) return false;
    BleedIntoClearPixels(out, width, height);
    return true;
}

// True when every row of the w x h pixels is one colour (across), or every column (up).
bool OneColourAlong(const std::vector<uint32_t>& pixels, int w, int h, bool across) {
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * w + x]; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (at(x, y) != (across ? at(0, y) : at(x, 0))) return false;
        }
    }
    return true;
}

// Art drawn stretched along one side may have no detail at all along it: a sky that changes
// only from top to bottom is one colour along every row, and drawing resamples a row of one
// colour exactly from a single texel. Whether the art has detail along that side is read from
// the art itself: a raster as wide as the art's own pixels along it (the finest detail it was
// drawn with). It is only looked at where the art is drawn at least this much more stretched
// along that side than along the other, and the raster would be at least this many times its
// own size along it, so the look costs at most half of what it can save.
constexpr int kStretchedAtLeast = 2;

// Stretchable art ownWidth x ownHeight rasterised at *width x *height into `out`; along a side
// the art has no detail on (see above) the raster is one texel thick, and *width or *height says so.
bool RasteriseStretchedArt(const std::string& svg, int ownWidth, int ownHeight, int* width, int* height,
                           std::vector<uint32_t>& out) {
    const float across = static_cast<float>(*width) / static_cast<float>(ownWidth);
    const float up = static_cast<float>(*height) / static_cast<float>(ownHeight);
    for (const bool alongRows : {true, false}) {
        const float along = alongRows ? across : up, other = alongRows ? up : across;
        const int side = alongRows ? *width : *height, own = alongRows ? ownWidth : ownHeight;
        if (along < kStretchedAtLeast * other || side < kStretchedAtLeast * own) continue;
        const int lookW = alongRows ? ownWidth : *width, lookH = alongRows ? *height : ownHeight;
        if (!RasteriseStretched(svg, lookW, lookH, out)) return false;
        if (!OneColourAlong(out, lookW, lookH, alongRows)) break;
        if (alongRows) {
            for (int y = 0; y < lookH; ++y) out[static_cast<size_t>(y)] = out[static_cast<size_t>(y) * lookW];
            *width = 1;
        } else {
            *height = 1;
        }
        out.resize(static_cast<size_t>(*width) * static_cast<size_t>(*height));
        out.shrink_to_fit();
        return true;
    }
    return RasteriseStretched(svg, *width, *height, out);
}

// The last step RasterStep gives along a side of `side` pixels.
int LargestStep(int side) {
    const float largest = static_cast<float>(kMaxRasterSide) / static_cast<float>(side);
    return static_cast<int>(std::floor(std::log2(largest) * kRasterStepsPerOctave));
}

// The size step of a raster for drawing `scale` times the natural size along a side of `side`
// pixels: the first step at least that big, but no bigger than the largest raster side.
int RasterStep(float scale, int side) {
    return std::min(LargestStep(side), static_cast<int>(std::ceil(std::log2(scale) * kRasterStepsPerOctave - 0.01f)));
}

float StepScale(int step) { return std::exp2(static_cast<float>(step) / kRasterStepsPerOctave); }

// A raster's size at the given steps of art ownWidth x ownHeight.
std::pair<int, int> RasterSize(int ownWidth, int ownHeight, int stepAcross, int stepUp) {
    return {std::max(1, static_cast<int>(std::lround(static_cast<float>(ownWidth) * StepScale(stepAcross)))),
            std::max(1, static_cast<int>(std::lround(static_cast<float>(ownHeight) * StepScale(stepUp))))};
}

// A raster's pixels, made from the art alone (so on any thread).
struct MadeRaster {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool made = false;
};

MadeRaster MakeRaster(const std::string& svg, bool stretchable, int ownWidth, int ownHeight, int width, int height) {
    MadeRaster out;
    if (stretchable) {
        out.width = width, out.height = height;
        out.made = RasteriseStretchedArt(svg, ownWidth, ownHeight, &out.width, &out.height, out.pixels);
        return out;
    }
    SDL_Surface* surface = RasteriseSvg(svg, width, height);
    if (!surface) return out;
    out.width = surface->w, out.height = surface->h;
    out.made = CopySurface(surface, out.pixels);
    SDL_FreeSurface(surface);
    return out;
}

// Rasters made ahead wait in memory beside the budget of those in use, up to this much.
constexpr size_t kAheadBytes = size_t{8} << 20;
// Smaller rasters take well under a millisecond to make when they are needed: not worth the
// guess (a small sprite that swells and settles again would have one made for nothing each time).
constexpr size_t kSmallestAheadBytes = size_t{8192} * 4;

bool ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return static_cast<bool>(in) || in.eof();
}

}  // namespace

// The rasters of all vector art alive share one budget of pixel bytes: past it, the raster
// used longest ago (of any art) is dropped, so art that scales through many sizes, or that a
// scene left behind, does not keep a picture at every size it was ever drawn.
struct Texture::VectorArt {
    std::string svg;
    bool stretchable = false;  // it says its size in pixels, so StretchedSvg can resize it
    struct Raster {
        int stepAcross, stepUp;
        std::shared_ptr<Texture> texture;
        uint64_t lastUse;
        size_t bytes;
    };
    std::vector<Raster> rasters;
    // Art whose drawn size changes by a steady factor from one draw to the next (a camera
    // zooming, a sprite growing) and will cross into another size step within a few draws at
    // that rate has that step's raster started on the helper thread, so that the draw that
    // crosses finds it made instead of rasterising there and then (all of a zooming scene's art
    // crosses steps at about the same moment).
    float lastAcross = 0, lastUp = 0;      // the scales last asked for
    float growthAcross = 1, growthUp = 1;  // and how they changed from the draw before
    struct Next {
        int stepAcross = 0, stepUp = 0;
        size_t bytes = 0;  // as estimated
        std::shared_ptr<WorkAhead::Job> job;
        std::shared_ptr<MadeRaster> made;
    };
    Next next;
    void DropNext() {
        book().aheadBytes -= next.bytes;
        next = {};
    }
    // The raster at these steps, from ahead when it was started there, else made now.
    MadeRaster Make(int stepAcross, int stepUp, int ownWidth, int ownHeight) {
        MadeRaster made;
        if (next.job && next.stepAcross == stepAcross && next.stepUp == stepUp) {
            next.job->Take();
            made = std::move(*next.made);
            ++book().madeAhead;
        } else {
            const auto [w, h] = RasterSize(ownWidth, ownHeight, stepAcross, stepUp);
            made = MakeRaster(svg, stretchable, ownWidth, ownHeight, w, h);
        }
        DropNext();
        return made;
    }
    // Called with every size the art is asked for (as scales and their steps).
    void Watch(float across, float up, int stepAcross, int stepUp, int ownWidth, int ownHeight) {
        const float byAcross = lastAcross > 0 ? across / lastAcross : 1, byUp = lastUp > 0 ? up / lastUp : 1;
        const bool steady = Steady(byAcross, growthAcross) && Steady(byUp, growthUp) &&
                            (byAcross - 1) * (byUp - 1) >= 0 && (Moves(byAcross) || Moves(byUp));
        lastAcross = across, lastUp = up, growthAcross = byAcross, growthUp = byUp;
        if (!steady) return;
        // A side at its largest step stays there (RasterStep) however big it is drawn.
        int nextAcross = std::min(LargestStep(ownWidth), stepAcross + StepsSoon(across, byAcross, stepAcross));
        int nextUp = std::min(LargestStep(ownHeight), stepUp + StepsSoon(up, byUp, stepUp));
        if (!stretchable) nextAcross = nextUp = std::min(nextAcross, nextUp);  // as RasterFor keeps them
        if (nextAcross == stepAcross && nextUp == stepUp) return;
        if (next.job && next.stepAcross == nextAcross && next.stepUp == nextUp) return;
        StartAhead(nextAcross, nextUp, ownWidth, ownHeight);
    }
    static bool Moves(float by) { return std::abs(by - 1) > 1e-5f; }
    // One side's change is steady when it stays put, or changes a little, by about the change
    // before (two sprites of one art drawn at different sizes alternate between two changes).
    static bool Steady(float by, float before) {
        if (!Moves(by)) return !Moves(before);
        if (by < 0.8f || by > 1.25f || (by - 1) * (before - 1) <= 0) return false;
        return std::abs(by - before) <= 0.25f * std::abs(before - 1);
    }
    // 1 (or -1) when a side at `scale`, changing by `by` a draw, leaves `step` upwards (or
    // downwards) within kLeadDraws draws; else 0.
    static int StepsSoon(float scale, float by, int step) {
        constexpr float kLeadDraws = 20;  // a third of a second at 60 frames a second
        if (!Moves(by)) return 0;
        // Step k holds the scales from 2^((k - 1 + 0.01) / 4) up to 2^((k + 0.01) / 4) (RasterStep).
        const int edge = by > 1 ? step : step - 1;
        const float bound = std::exp2((static_cast<float>(edge) + 0.01f) / kRasterStepsPerOctave);
        const float draws = std::log(bound / scale) / std::log(by);
        return draws <= kLeadDraws ? (by > 1 ? 1 : -1) : 0;
    }
    void StartAhead(int stepAcross, int stepUp, int ownWidth, int ownHeight) {
        if ((stepAcross == 0 && stepUp == 0) || stepAcross > LargestStep(ownWidth) || stepUp > LargestStep(ownHeight))
            return;
        for (const Raster& r : rasters)
            if (r.stepAcross == stepAcross && r.stepUp == stepUp) return;
        DropNext();  // a step the art is no longer heading for
        const auto [w, h] = RasterSize(ownWidth, ownHeight, stepAcross, stepUp);
        const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        if (bytes < kSmallestAheadBytes || book().aheadBytes + bytes > kAheadBytes) return;
        auto result = std::make_shared<MadeRaster>();
        auto job = WorkAhead::Start([result, svg = svg, stretchable = stretchable, ownWidth, ownHeight, w = w, h = h] {
            *result = MakeRaster(svg, stretchable, ownWidth, ownHeight, w, h);
        });
        next = {stepAcross, stepUp, bytes, std::move(job), std::move(result)};
        book().aheadBytes += bytes;
        ++book().startedAhead;
    }

    struct Book {
        std::vector<VectorArt*> arts;
        size_t bytes = 0;
        size_t budget = Texture::kRasterBudgetBytes;
        uint64_t uses = 0;
        size_t aheadBytes = 0;  // of the rasters being made ahead
        uint64_t madeAhead = 0, startedAhead = 0;
    };
    // Never destroyed: art held by other statics (the asset cache) may go after it at exit.
    static Book& book() {
        static Book* const b = new Book;
        return *b;
    }
    VectorArt() { book().arts.push_back(this); }
    ~VectorArt() {
        Book& b = book();
        DropNext();
        for (const Raster& r : rasters) b.bytes -= r.bytes;
        b.arts.erase(std::find(b.arts.begin(), b.arts.end(), this));
    }
    VectorArt(const VectorArt&) = delete;
    VectorArt& operator=(const VectorArt&) = delete;

    void Drop(std::vector<Raster>::iterator raster) {
        book().bytes -= raster->bytes;
        rasters.erase(raster);
    }
    // Drops the least recently used rasters of any art while over the budget, never `keep`.
    static void KeepWithinBudget(const Texture* keep) {
        Book& b = book();
        while (b.bytes > b.budget) {
            VectorArt* owner = nullptr;
            std::vector<Raster>::iterator oldest;
            for (VectorArt* art : b.arts) {
                for (auto it = art->rasters.begin(); it != art->rasters.end(); ++it) {
                    if (it->texture.get() == keep) continue;
                    if (!owner || it->lastUse < oldest->lastUse) owner = art, oldest = it;
                }
            }
            if (!owner) return;
            owner->Drop(oldest);
        }
    }
};

uint32_t PackColor(Color c) {
    return static_cast<uint32_t>(ToByte(c.r)) | static_cast<uint32_t>(ToByte(c.g)) << 8 |
           static_cast<uint32_t>(ToByte(c.b)) << 16 | static_cast<uint32_t>(ToByte(c.a)) << 24;
}

Color UnpackColor(uint32_t p) {
    return {static_cast<float>(p & 0xFF) / 255.0f, static_cast<float>((p >> 8) & 0xFF) / 255.0f,
            static_cast<float>((p >> 16) & 0xFF) / 255.0f, static_cast<float>(p >> 24) / 255.0f};
}

Texture::Texture(int width, int height, std::string name, bool withPixels)
    : width_(std::max(1, width)), height_(std::max(1, height)), name_(std::move(name)), serial_(NextSerial()) {
    if (!withPixels) return;
    pixels_ = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(width_) * height_, 0);
    Publish();
}

std::vector<uint32_t>& Texture::Pixels() const {
    if (!pixels_) {
        // Vector art whose pixels were never needed: the art at its natural size.
        auto pixels = std::make_shared<std::vector<uint32_t>>();
        SDL_Surface* surface = RasteriseSvg(vector_->svg, 0, 0);
        const bool fits = surface && surface->w == width_ && surface->h == height_ && CopySurface(surface, *pixels);
        if (surface) SDL_FreeSurface(surface);
        if (!fits) {
            Log::Warning("the vector art " + name_ + " could not be drawn at its own size; it shows clear");
            pixels->assign(static_cast<size_t>(width_) * height_, 0);
        }
        pixels_ = std::move(pixels);
        shown_ = pixels_;
    }
    return *pixels_;
}

std::vector<uint32_t>& Texture::raw() {
    Pixels();
    if (renderTarget_) serial_ = NextSerial();  // what is drawn from it changes with these pixels
    else if (shown_.get() == pixels_.get()) pixels_ = std::make_shared<std::vector<uint32_t>>(*pixels_);
    return *pixels_;
}

Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::Create(int width, int height, Color fill) {
    std::shared_ptr<Texture> t(new Texture(width, height, "(made in code)"));
    std::fill(t->pixels_->begin(), t->pixels_->end(), PackColor(fill));
    return t;
}

std::shared_ptr<Texture> Texture::CreateRenderTarget(int width, int height) {
    std::shared_ptr<Texture> t(new Texture(width, height, "(render target)"));
    t->renderTarget_ = true;
    return t;
}

Result<std::shared_ptr<Texture>> Texture::LoadFile(const std::string& fullPath) {
    if (EndsWith(fullPath, ".svg")) {
        std::string svg;
        if (!ReadWholeFile(fullPath, svg)) return Status::Error("cannot read " + fullPath);
        return FromSvg(std::move(svg), fullPath);
    }
    SDL_Surface* surface = IMG_Load(fullPath.c_str());
    if (!surface) return Status::Error("cannot load " + fullPath + ": " + IMG_GetError());
    std::shared_ptr<Texture> t(new Texture(surface->w, surface->h, fullPath));
    const bool copied = CopySurface(surface, *t->pixels_);
    SDL_FreeSurface(surface);
    if (!copied) return Status::Error("cannot convert " + fullPath + ": " + SDL_GetError());
    return t;
}

Result<std::shared_ptr<Texture>> Texture::FromSvg(std::string svg, std::string name) {
    // The rasteriser draws whatever it understood of a cut-off file; better to say it is broken.
    if (svg.find("</svg") == std::string::npos)
        return Status::Error(name + " is not complete vector art (no closing </svg>)");
    // Art that says its size in pixels is only checked now (drawn a few pixels big) and drawn at
    // its natural size when those pixels are first needed; other art is drawn now to learn its size.
    int width = 0, height = 0;
    const bool sized = NaturalSvgSize(svg, &width, &height);
    SDL_Surface* surface = sized ? RasteriseSvg(svg, 8, 8) : RasteriseSvg(svg, 0, 0);
    if (!surface || surface->w < 1 || surface->h < 1) {
        if (surface) SDL_FreeSurface(surface);
        return Status::Error("cannot read the vector art " + name + ": " + IMG_GetError());
    }
    std::shared_ptr<Texture> t;
    if (sized) {
        SDL_FreeSurface(surface);
        t.reset(new Texture(width, height, std::move(name), false));
    } else {
        t.reset(new Texture(surface->w, surface->h, std::move(name)));
        const bool copied = CopySurface(surface, *t->pixels_);
        SDL_FreeSurface(surface);
        if (!copied) return Status::Error("cannot convert the vector art " + t->name_);
    }
    t->vector_ = std::make_shared<VectorArt>();
    t->vector_->svg = std::move(svg);
    t->vector_->stretchable = sized;
    return t;
}

std::shared_ptr<Texture> Texture::Placeholder(std::string name) {
    constexpr int kSide = 64;
    std::shared_ptr<Texture> t(new Texture(kSide, kSide, std::move(name)));
    t->placeholder_ = true;
    const uint32_t magenta = PackColor({1, 0, 1, 1});
    const uint32_t dark = PackColor({0.118f, 0.165f, 0.22f, 1});
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool edge = x < 3 || y < 3 || x >= kSide - 3 || y >= kSide - 3;
            (*t->pixels_)[static_cast<size_t>(y) * kSide + x] = edge ? dark : magenta;
        }
    }
    return t;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    return UnpackColor(Pixels()[static_cast<size_t>(height_ - 1 - y) * width_ + x]);
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    raw()[static_cast<size_t>(height_ - 1 - y) * width_ + x] = PackColor(color);
}

std::vector<Color> Texture::GetPixels() const {
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) out.push_back(GetPixel(x, y));
    }
    return out;
}

void Texture::SetPixels(const std::vector<Color>& colors) {
    const size_t count = static_cast<size_t>(width_) * height_;
    if (colors.size() != count) {
        Log::Warning("SetPixels on " + name_ + ": " + std::to_string(colors.size()) + " colours for " +
                     std::to_string(count) + " pixels; nothing changed");
        return;
    }
    size_t i = 0;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) SetPixel(x, y, colors[i++]);
    }
}

void Texture::CopyPixels(const Texture& source, int srcX, int srcY, int width, int height, int destX, int destY) {
    std::vector<uint32_t>& out = raw();
    const std::vector<uint32_t>& in = source.raw();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx = srcX + x, sy = srcY + y, dx = destX + x, dy = destY + y;
            if (sx < 0 || sy < 0 || sx >= source.width_ || sy >= source.height_) continue;
            if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
            out[static_cast<size_t>(height_ - 1 - dy) * width_ + dx] =
                in[static_cast<size_t>(source.height_ - 1 - sy) * source.width_ + sx];
        }
    }
}

void Texture::Apply() {
    Pixels();
    Publish();
    ++version_;
    serial_ = NextSerial();
}

size_t Texture::rasterCount() const { return vector_ ? vector_->rasters.size() : 0; }

size_t Texture::rasterBytes() { return VectorArt::book().bytes; }

uint64_t Texture::rasterUses() { return VectorArt::book().uses; }

uint64_t Texture::rastersMadeAhead() { return VectorArt::book().madeAhead; }

uint64_t Texture::rastersStartedAhead() { return VectorArt::book().startedAhead; }

void Texture::DropRastersUnusedSince(uint64_t uses) {
    for (VectorArt* art : VectorArt::book().arts) {
        art->DropNext();
        for (auto it = art->rasters.begin(); it != art->rasters.end();) {
            if (it->lastUse <= uses) {
                VectorArt::book().bytes -= it->bytes;
                it = art->rasters.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void Texture::SetRasterBudget(size_t bytes) {
    VectorArt::book().budget = bytes;
    VectorArt::KeepWithinBudget(nullptr);
}

const Texture& Texture::RasterFor(float widthPx, float heightPx) const {
    if (!vector_) return *this;
    const auto usable = [](float s) { return s > 0 && std::isfinite(s); };
    float across = widthPx / static_cast<float>(width_), up = heightPx / static_cast<float>(height_);
    if (!usable(across) && !usable(up)) return *this;
    if (!usable(across)) across = up;
    if (!usable(up)) up = across;
    VectorArt& art = *vector_;
    // Art drawn stretched is rasterised stretched, each side near the size it is drawn, so that
    // a wide strip drawn short is not rasterised as tall as it is wide; art that cannot be
    // resized that way keeps its proportions and takes the larger of the two scales.
    if (!art.stretchable) across = up = std::max(across, up);
    int stepAcross = RasterStep(across, width_), stepUp = RasterStep(up, height_);
    if (!art.stretchable) stepAcross = stepUp = std::min(stepAcross, stepUp);
    const Texture& raster = RasterAt(stepAcross, stepUp);
    // Watched once the raster asked for is there: the step after it may be started ahead.
    art.Watch(across, up, stepAcross, stepUp, width_, height_);
    return raster;
}

const Texture& Texture::RasterAt(int stepAcross, int stepUp) const {
    VectorArt& art = *vector_;
    if (stepAcross == 0 && stepUp == 0) return *this;
    const uint64_t use = ++VectorArt::book().uses;
    for (auto& raster : art.rasters) {
        if (raster.stepAcross == stepAcross && raster.stepUp == stepUp) {
            raster.lastUse = use;
            return *raster.texture;
        }
    }
    MadeRaster made = art.Make(stepAcross, stepUp, width_, height_);
    if (!made.made) return *this;
    std::shared_ptr<Texture> raster(new Texture(made.width, made.height, name_, false));
    raster->pixels_ = std::make_shared<std::vector<uint32_t>>(std::move(made.pixels));
    raster->Publish();
    raster->rasterScale_ = {static_cast<float>(raster->width_) / static_cast<float>(width_),
                            static_cast<float>(raster->height_) / static_cast<float>(height_)};
    if (art.rasters.size() >= kMaxRasters) {
        art.Drop(std::min_element(art.rasters.begin(), art.rasters.end(),
                                  [](auto& a, auto& b) { return a.lastUse < b.lastUse; }));
    }
    const size_t bytes = static_cast<size_t>(raster->width_) * static_cast<size_t>(raster->height_) * 4;
    art.rasters.push_back({stepAcross, stepUp, raster, use, bytes});
    VectorArt::book().bytes += bytes;
    VectorArt::KeepWithinBudget(raster.get());
    return *raster;
}

}  // namespace engine
