/*
 * Turns text into pictures of white pixels, with an optional outline picture, and caches them by
 * key. Render() looks for a finished run first; on a miss it splits the text into lines, opens a
 * font through OpenFont() and stamps each line into the textures, or draws boxes if no font opens.
 * Two caches share the one FontState: open fonts, limited by count, and finished runs, limited by
 * count and by the bytes of those no caller holds. Nothing here takes a lock, so calls must not
 * overlap between threads.
 */
#include "engine/render/fonts.h"

#include "engine/core/log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>
#include <unordered_map>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A limit for trimming, not a hard one: runs that callers still hold can push the cache above it.
constexpr size_t kMaxCachedRuns = 512;

// Tried in order, and the first file that opens is used.
const std::vector<std::string> kRegularFiles = {"Andika-Regular.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans.ttf"};
const std::vector<std::string> kBoldFiles = {"Andika-Bold.ttf", "DejaVuSans-Bold.ttf", "Andika-Regular.ttf"};

// When the cache's pointer is the only one left the run counts as idle and may be dropped. The
// byte size is stored on insertion, so trimming need not look at the textures.
struct CachedRun {
    std::shared_ptr<const TextRun> run;
    uint64_t lastUse = 0;
    size_t bytes = 0;
};

// Either texture may be null: blank text has none, and text without an outline has only the fill.
size_t PixelBytes(const TextRun& run) {
    size_t bytes = 0;
    for (const Texture* t : {run.fill.get(), run.outline.get()})
        if (t) bytes += static_cast<size_t>(t->width()) * static_cast<size_t>(t->height()) * sizeof(uint32_t);
    return bytes;
}

// An open font, closed when the last holder lets go: the cache may drop it while a run that is
// being made still uses it.
using FontHandle = std::shared_ptr<TTF_Font>;

FontHandle HoldFont(TTF_Font* font) {
    return FontHandle(font, [](TTF_Font* f) {
        if (TTF_WasInit()) TTF_CloseFont(f);  // after the font library has shut down, nothing to close
    });
}

// In the arrays index 0 is regular and 1 is bold, as StyleIndex() gives them. The two counters
// serve as clocks for the two caches: each request moves one on, and a smaller lastUse means an
// older entry.
struct FontState {
    bool overridden = false;
    std::vector<std::string> overrideFiles[2];
    bool resolved[2] = {false, false};
    std::string files[2];
    bool reportedMissing = false;
    struct OpenedFont {
        FontHandle font;
        uint64_t lastUse = 0;
    };
    // Keyed by style index, pixel size and outline width. The outline belongs in the key because
    // it is a setting of the opened font, so fill and outline need a font each.
    std::map<std::tuple<int, int, int>, OpenedFont> open;  // closed with the program at the latest
    uint64_t fontUses = 0;
    std::unordered_map<TextRunKey, CachedRun, TextRunKeyHash> runs;
    std::map<std::string, std::string> found;
    uint64_t uses = 0;
};

FontState& State() {
    static FontState state;
    return state;
}

bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    return TTF_Init() == 0;
}

// The user's own folders come first, so a copy there is chosen over one of the same name installed
// for the whole system.
std::vector<fs::path> FontFolders() {
    std::vector<fs::path> folders;
    if (const char* home = std::getenv("HOME")) {
        folders.emplace_back(fs::path(home) / ".local/share/fonts");
        folders.emplace_back(fs::path(home) / ".fonts");
    }
    folders.emplace_back("/usr/local/share/fonts");
    folders.emplace_back("/usr/share/fonts");
    return folders;
}

int StyleIndex(FontStyle style) { return style == FontStyle::Bold ? 1 : 0; }

// Opens the file at an arbitrary size just to learn whether the font library can read it, then
// closes it again.
bool Opens(const std::string& file) {
    if (file.empty() || !EnsureTtf()) return false;
    TTF_Font* f = TTF_OpenFont(file.c_str(), 12);
    if (!f) return false;
    TTF_CloseFont(f);
    return true;
}

// Fonts still held by a caller stay open until it lets go.
void CloseFonts(FontState& s) { s.open.clear(); }

// Returns null when no file is known or it will not open. A failure is not stored here, so the
// next call tries the opening again.
FontHandle OpenFont(FontStyle style, int size, int outline) {
    FontState& s = State();
    const auto key = std::make_tuple(StyleIndex(style), size, outline);
    ++s.fontUses;
    if (auto it = s.open.find(key); it != s.open.end()) {
        it->second.lastUse = s.fontUses;
        return it->second.font;
    }
    const std::string file = Fonts::FontFileFor(style);
    if (file.empty()) return nullptr;
    // Each open size holds its own face, shaping tables and glyph cache (about a quarter of a
    // megabyte): a text that scales or fits its box tries many sizes, and only the last few are
    // asked for again.
    if (s.open.size() >= Fonts::kMaxOpenFonts) {
        // A plain scan for the smallest lastUse; the map is small. Erasing gives up only the
        // cache's share, so a font a caller holds stays open.
        auto oldest = s.open.begin();
        for (auto it = s.open.begin(); it != s.open.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        s.open.erase(oldest);
    }
    TTF_Font* opened = TTF_OpenFont(file.c_str(), size);
    if (!opened) return nullptr;
    FontHandle font = HoldFont(opened);
    // Set once, before the font is shared, so nobody who gets it from the cache has to change its
    // settings.
    TTF_SetFontOutline(opened, outline);
    TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
    s.open[key] = {font, s.fontUses};
    return font;
}

// Gives at least one line, even for empty text, and "a\n" gives two, the second empty. Carriage
// returns are dropped, so Windows line ends work as well.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') lines.emplace_back();
        else if (c != '\r') lines.back() += c;
    }
    return lines;
}

// ---- boxes, when no font opens ----

int CodePoints(const std::string& line, int* visible) {
    // A character of several bytes counts once: "é" is two bytes, the second of which is skipped
    // as a continuation. Spaces and tabs are counted in the result but not in *visible.
    int n = 0;
    *visible = 0;
    for (unsigned char c : line) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        ++n;
        if (c != ' ' && c != '\t') ++*visible;
    }
    return n;
}

int BoxAdvance(int size) { return std::max(2, size * 6 / 10); }
int BoxLineSkip(int size) { return std::max(2, size * 12 / 10); }

void DrawBox(Texture& t, int x, int y, int w, int h) {
    const uint32_t white = 0xFFFFFFFFu;
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            // Only a frame two pixels thick is drawn. Pixels outside the texture are skipped, so a
            // box may hang over its edge.
            const bool edge = i < 2 || j < 2 || i >= w - 2 || j >= h - 2;
            const int px = x + i, py = y + j;
            if (edge && px >= 0 && py >= 0 && px < t.width() && py < t.height())
                t.raw()[static_cast<size_t>(py) * t.width() + px] = white;
        }
    }
}

// Lays text out with one frame for each visible character. It takes no account of the outline
// width and makes no outline texture.
std::shared_ptr<TextRun> BoxRun(const TextRunKey& key, const std::vector<std::string>& lines) {
    auto run = std::make_shared<TextRun>();
    run->key = key;
    run->boxes = true;
    run->lines = static_cast<int>(lines.size());
    run->lineHeight = BoxLineSkip(key.pixelSize);
    int widest = 0, anyVisible = 0;
    for (const std::string& line : lines) {
        int visible = 0;
        widest = std::max(widest, CodePoints(line, &visible) * BoxAdvance(key.pixelSize));
        anyVisible += visible;
    }
    // The size is set before the early return, so blank text still takes up its room in a layout
    // although it has no texture.
    run->width = widest;
    run->height = run->lineHeight * run->lines;
    if (!anyVisible) return run;
    run->fill = Texture::Create(std::max(1, widest), std::max(1, run->height));
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = 0, visible = 0;
        const int lineWidth = CodePoints(lines[i], &visible) * BoxAdvance(key.pixelSize);
        if (key.alignment == TextAlignment::Center) x = (widest - lineWidth) / 2;
        if (key.alignment == TextAlignment::Right) x = widest - lineWidth;
        // At size 20 each box is 10 wide and 14 high, starting 1 pixel in and 4 down within its 12
        // x 24 cell. Blanks draw nothing but still move x on.
        for (unsigned char c : lines[i]) {
            if ((c & 0xC0) == 0x80) continue;
            if (c != ' ' && c != '\t')
                DrawBox(*run->fill, x + 1, static_cast<int>(i) * run->lineHeight + key.pixelSize / 5,
                        BoxAdvance(key.pixelSize) - 2, key.pixelSize * 7 / 10);
            x += BoxAdvance(key.pixelSize);
        }
    }
    run->fill->Apply();
    return run;
}

// ---- glyphs ----

SDL_Surface* RenderLine(TTF_Font* font, const std::string& line) {
    // The caller owns the surface and must free it. Null means an empty line or a failed
    // rendering, and callers treat both as a line without a picture.
    if (!font || line.empty()) return nullptr;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    // Puts the bytes in the order red, green, blue, alpha, so that on a little-endian machine
    // alpha is the top byte, where Stamp() reads it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    return rgba;
}

// Writes a white line picture into t at (x, y), keeping the stronger coverage where lines meet.
void Stamp(Texture& t, SDL_Surface* s, int x, int y) {
    if (!s) return;
    SDL_LockSurface(s);
    for (int j = 0; j < s->h; ++j) {
        // Rows are found by pitch, since SDL may pad them beyond the width.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + j * s->pitch);
        const int py = y + j;
        if (py < 0 || py >= t.height()) continue;
        for (int i = 0; i < s->w; ++i) {
            const int px = x + i;
            if (px < 0 || px >= t.width()) continue;
            uint32_t& dst = t.raw()[static_cast<size_t>(py) * t.width() + px];
            // Takes the larger alpha instead of adding or overwriting, so the clear border of one
            // line cannot wipe out a descender of the line above. Coverage 0x40 over 0x80 leaves
            // 0x80; the colour stays white throughout.
            const uint32_t a = std::max(row[i] >> 24, dst >> 24);
            dst = 0x00FFFFFFu | (a << 24);
        }
    }
    SDL_UnlockSurface(s);
}

int LineWidth(TTF_Font* font, const std::string& line) {
    int w = 0, h = 0;
    if (font && !line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
    return w;
}

// Renders all lines first, because the widest one sets the texture's width and the alignment of
// the others. The fill font must not be null; without an outline font the outline width counts as
// 0 and no outline texture is made.
std::shared_ptr<TextRun> GlyphRun(const TextRunKey& key, const std::vector<std::string>& lines, TTF_Font* fill,
                                  TTF_Font* outline) {
    auto run = std::make_shared<TextRun>();
    run->key = key;
    run->lines = static_cast<int>(lines.size());
    run->lineHeight = TTF_FontLineSkip(fill);
    const int o = outline ? key.outlinePixels : 0;
    std::vector<SDL_Surface*> fills, outlines;
    int widest = 0;
    for (const std::string& line : lines) {
        fills.push_back(RenderLine(fill, line));
        outlines.push_back(outline ? RenderLine(outline, line) : nullptr);
        // An outline of o pixels adds o on each side: a fill 100 wide with o = 3 takes 106. A line
        // without a surface adds no width but keeps its row in the height.
        widest = std::max(widest, fills.back() ? fills.back()->w + 2 * o : 0);
    }
    run->width = widest;
    run->height = run->lineHeight * run->lines + 2 * o;
    if (widest > 0) {
        run->fill = Texture::Create(widest, run->height);
        if (outline) run->outline = Texture::Create(widest, run->height);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!fills[i]) continue;
            const int lineWidth = fills[i]->w + 2 * o;
            int x = 0;
            if (key.alignment == TextAlignment::Center) x = (widest - lineWidth) / 2;
            if (key.alignment == TextAlignment::Right) x = widest - lineWidth;
            const int y = static_cast<int>(i) * run->lineHeight;
            // The outline picture starts o pixels further left and up than the letters it
            // surrounds, so moving the fill in by o lines the two up.
            Stamp(*run->fill, fills[i], x + o, y + o);
            if (run->outline) Stamp(*run->outline, outlines[i], x, y);
        }
        run->fill->Apply();
        if (run->outline) run->outline->Apply();
    }
    // Empty lines left null entries in these lists, which SDL_FreeSurface accepts.
    for (SDL_Surface* s : fills) SDL_FreeSurface(s);
    for (SDL_Surface* s : outlines) SDL_FreeSurface(s);
    return run;
}

// Drops the runs no one holds, oldest first, until at most kMaxCachedRuns are cached and the
// idle ones take at most Fonts::kIdleRunBytes. Runs still held are never dropped (they stay shared).
void TrimCache(FontState& s) {
    // Pointers to the keys are enough while sorting, as nothing is erased from the map until the
    // last loop.
    std::vector<std::pair<uint64_t, const TextRunKey*>> idle;
    size_t idleBytes = 0;
    for (auto& [key, entry] : s.runs) {
        // A count of 1 is the cache's own share. Anything higher means a caller still holds the
        // run, and dropping it would free no memory.
        if (entry.run.use_count() != 1) continue;
        idle.emplace_back(entry.lastUse, &key);
        idleBytes += entry.bytes;
    }
    if (s.runs.size() <= kMaxCachedRuns && idleBytes <= Fonts::kIdleRunBytes) return;
    std::sort(idle.begin(), idle.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // Over the count, down to three quarters of it, so that trimming is not done on every miss.
    size_t count = s.runs.size();
    // With 513 runs the goal is 384. When only the bytes are over their limit the goal is the
    // present count, so the loop below stops as soon as the bytes fit.
    const size_t countGoal = count > kMaxCachedRuns ? kMaxCachedRuns * 3 / 4 : count;
    // Keys are copied so that erase() is not handed a reference to the very key it destroys.
    std::vector<TextRunKey> victims;
    for (const auto& [lastUse, key] : idle) {
        if (count <= countGoal && idleBytes <= Fonts::kIdleRunBytes) break;
        idleBytes -= s.runs.at(*key).bytes;
        --count;
        victims.push_back(*key);
    }
    for (const TextRunKey& k : victims) s.runs.erase(k);
}

// Logs once, not for every text drawn; SetFontFiles() allows the message again.
void ReportMissing(FontState& s) {
    if (s.reportedMissing) return;
    s.reportedMissing = true;
    Log::Error("no font could be opened (looked for Andika and DejaVu Sans Bold under the system's font folders); "
               "text is drawn as boxes");
}

}  // namespace

size_t TextRunKeyHash::operator()(const TextRunKey& k) const {
    size_t h = std::hash<std::string>{}(k.text);
    // Each step mixes in the hash so far, so the order of the fields matters: size 20 with outline
    // 2 normally hashes differently from size 2 with outline 20.
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(static_cast<size_t>(k.pixelSize));
    mix(static_cast<size_t>(k.outlinePixels));
    mix(static_cast<size_t>(k.style));
    mix(static_cast<size_t>(k.alignment));
    return h;
}

// Walks the folders recursively, which is slow, so each answer is remembered, a failure too, as an
// empty string. Clear() does not empty this memory, so a font installed later under a name already
// looked for is not noticed while the program runs.
std::string Fonts::FindFontFile(const std::string& fileName) {
    FontState& s = State();
    if (auto it = s.found.find(fileName); it != s.found.end()) return it->second;
    std::string result;
    for (const fs::path& folder : FontFolders()) {
        // The error-code forms keep the walk from throwing. An error ends the search of this
        // folder, and the next one is tried.
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            if (it->path().filename() == fileName) {
                result = it->path().string();
                break;
            }
        }
        if (!result.empty()) break;
    }
    s.found[fileName] = result;
    return result;
}

// Settles the file for a style once and returns the stored answer until Clear(), even if that
// answer is empty.
std::string Fonts::FontFileFor(FontStyle style) {
    FontState& s = State();
    const int i = StyleIndex(style);
    if (s.resolved[i]) return s.files[i];
    s.resolved[i] = true;
    s.files[i].clear();
    // With files set by the caller the system's fonts are not searched for either style. If only
    // bold files were given, regular has none and its text is drawn as boxes.
    if (s.overridden) {
        for (const std::string& file : s.overrideFiles[i]) {
            if (Opens(file)) return s.files[i] = file;
        }
    } else {
        for (const std::string& name : i ? kBoldFiles : kRegularFiles) {
            const std::string file = FindFontFile(name);
            if (Opens(file)) return s.files[i] = file;
        }
    }
    // A missing bold face falls back to the regular one.
    if (i == 1) s.files[i] = FontFileFor(FontStyle::Regular);
    return s.files[i];
}

// Clearing comes first because the cached runs, open fonts and settled files all stem from the old
// lists. Two empty lists bring back the search for system fonts.
void Fonts::SetFontFiles(std::vector<std::string> regular, std::vector<std::string> bold) {
    Clear();
    FontState& s = State();
    s.overridden = !regular.empty() || !bold.empty();
    s.overrideFiles[0] = std::move(regular);
    s.overrideFiles[1] = std::move(bold);
    s.reportedMissing = false;
}

// Runs that callers hold stay valid; only the cache's share goes. The files set by SetFontFiles()
// are kept and tried again on the next use.
void Fonts::Clear() {
    FontState& s = State();
    s.runs.clear();
    CloseFonts(s);
    s.resolved[0] = s.resolved[1] = false;
}

size_t Fonts::cachedRuns() { return State().runs.size(); }

size_t Fonts::openFonts() { return State().open.size(); }

// Walks the whole cache on each call, as a run becomes idle when its last holder lets go, without
// the cache being told.
size_t Fonts::idleRunBytes() {
    size_t bytes = 0;
    for (const auto& [key, entry] : State().runs)
        if (entry.run.use_count() == 1) bytes += entry.bytes;
    return bytes;
}

// Never returns null: if no font opens the run is made of boxes. A hit only renews lastUse, so
// trimming takes the run later.
std::shared_ptr<const TextRun> Fonts::Render(const TextRunKey& key) {
    FontState& s = State();
    ++s.uses;
    if (auto it = s.runs.find(key); it != s.runs.end()) {
        it->second.lastUse = s.uses;
        return it->second.run;
    }
    TextRunKey clean = key;
    // Out-of-range requests are drawn at the nearest allowed size: 5000 becomes 1024, and an
    // outline can be no wider than the text size.
    clean.pixelSize = std::clamp(key.pixelSize, 2, 1024);
    clean.outlinePixels = std::clamp(key.outlinePixels, 0, clean.pixelSize);
    const std::vector<std::string> lines = SplitLines(clean.text);
    std::shared_ptr<const TextRun> run;
    // Both fonts are held until the run is made: opening the outline may close the fill font's
    // cache entry.
    const FontHandle fill = OpenFont(clean.style, clean.pixelSize, 0);
    if (!fill) {
        ReportMissing(s);
        run = BoxRun(clean, lines);
    } else {
        const FontHandle outline =
            clean.outlinePixels > 0 ? OpenFont(clean.style, clean.pixelSize, clean.outlinePixels) : nullptr;
        run = GlyphRun(clean, lines, fill.get(), outline.get());
    }
    TrimCache(s);  // before the new run is added: it is held by the caller, never idle
    // Stored under the key as it was asked for, not the clamped one, so the same odd request is
    // found next time. The run's own key holds the clamped values.
    s.runs[key] = {run, s.uses, PixelBytes(*run)};
    return run;
}

// Sizes the text without drawing it or adding a run, using the same clamps and line splitting as
// Render(). The font it opens stays in the font cache, ready for a Render() at that size.
Vec2 Fonts::Measure(const TextRunKey& key) {
    const int size = std::clamp(key.pixelSize, 2, 1024);
    const int o = std::clamp(key.outlinePixels, 0, size);
    const std::vector<std::string> lines = SplitLines(key.text);
    const FontHandle held = OpenFont(key.style, size, 0);
    TTF_Font* fill = held.get();
    int widest = 0;
    if (!fill) {
        ReportMissing(State());
        for (const std::string& line : lines) {
            int visible = 0;
            widest = std::max(widest, CodePoints(line, &visible) * BoxAdvance(size));
        }
        // No outline is added here, to agree with BoxRun().
        return {static_cast<float>(widest), static_cast<float>(BoxLineSkip(size) * static_cast<int>(lines.size()))};
    }
    for (const std::string& line : lines) widest = std::max(widest, LineWidth(fill, line));
    const int height = TTF_FontLineSkip(fill) * static_cast<int>(lines.size());
    // Two lines with a line skip of 24 and an outline of 2 give a height of 52. Text without width
    // gets no outline across but keeps its height.
    return {static_cast<float>(widest > 0 ? widest + 2 * o : 0), static_cast<float>(height + 2 * o)};
}

}  // namespace engine
