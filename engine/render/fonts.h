// The game's typefaces: Andika (made for early readers; Latin and Cyrillic), with DejaVu Sans
// Bold when Andika is not installed. The font files are looked up at run time under the system's
// font folders. Text is rendered into runs that are kept while used and for a while after, so an
// unchanged label costs nothing per frame.
//
// With no font at all, one error line is logged and text is drawn as one box per character.
#pragma once

#include "engine/core/math.h"
#include "engine/render/text_run.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Fonts {
public:
    // The run for this key, rendered now or taken from the cache.
    static std::shared_ptr<const TextRun> Render(const TextRunKey& key);
    // The size in pixels the run for this key has (outline included), without rendering it.
    static Vec2 Measure(const TextRunKey& key);

    // Font files to use instead of the installed ones (tests; an empty list restores the search).
    // Tried in order; the first that opens serves.
    static void SetFontFiles(std::vector<std::string> regular, std::vector<std::string> bold);
    // The first file of this name under the font folders, or "".
    static std::string FindFontFile(const std::string& fileName);
    // The file the style is rendered with, or "" when none opens.
    static std::string FontFileFor(FontStyle style);

    // Runs nobody holds any more are kept for a quick return (a label that comes back, a size a
    // tween passes again) only up to this many bytes of pixels: a text that scales or counts
    // makes a new run every frame, and those must not pile up.
    static constexpr size_t kIdleRunBytes = size_t{4} << 20;
    static size_t cachedRuns();
    // Fonts kept open, one per style, size and outline; the least lately used closes first.
    static constexpr size_t kMaxOpenFonts = 8;
    static size_t openFonts();
    static size_t idleRunBytes();  // pixels of the cached runs no one else holds
    // Drops the cached runs and closes the fonts (runs still held elsewhere stay valid).
    static void Clear();
};

}  // namespace engine
