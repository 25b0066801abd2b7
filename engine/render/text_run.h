// A piece of text rendered once: a white fill picture and, when outlined, a white outline
// picture of the same size, so that colour and alpha changes only tint them at draw time.
#pragma once

#include "engine/render/texture.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

enum class TextAlignment : int32_t { Left = 0, Center = 1, Right = 2 };

enum class FontStyle : int32_t { Regular = 0, Bold = 1 };

// What a run is made from; equal keys share one run.
struct TextRunKey {
    std::string text;           // UTF-8; '\n' breaks lines
    int pixelSize = 32;         // the font's size in pixels
    int outlinePixels = 0;      // 0: no outline
    FontStyle style = FontStyle::Regular;
    TextAlignment alignment = TextAlignment::Left;
    bool operator==(const TextRunKey&) const = default;
};

struct TextRunKeyHash {
    size_t operator()(const TextRunKey& k) const;
};

class TextRun {
public:
    TextRunKey key;
    std::shared_ptr<Texture> fill;     // null for empty text
    std::shared_ptr<Texture> outline;  // null without outline
    int width = 0;                     // pixels, outline included
    int height = 0;
    int lineHeight = 0;  // pixels from one line's top to the next
    int lines = 0;
    bool boxes = false;  // drawn as boxes because no font could be opened
};

}  // namespace engine
