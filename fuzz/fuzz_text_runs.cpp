// The font cache: each input is a series of texts to render, each with a size and an outline
// drawn from the input, as labels that grow, shrink and change outline make them. Many sizes
// with outlines make the cache close and reopen fonts while runs are being made.
#include "engine/render/fonts.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::SetUp();
    size_t at = 0;
    while (at + 3 <= size) {
        engine::TextRunKey key;
        key.pixelSize = 2 + data[at] % 160;
        key.outlinePixels = data[at + 1] % 6;
        key.style = data[at + 2] & 1 ? engine::FontStyle::Bold : engine::FontStyle::Regular;
        key.alignment = static_cast<engine::TextAlignment>((data[at + 2] >> 1) % 3);
        const size_t length = std::min<size_t>((data[at + 2] >> 3) % 24, size - at - 3);
        key.text = fuzzing::AsText(data + at + 3, length);
        at += 3 + length;
        (void)engine::Fonts::Render(key);
        (void)engine::Fonts::Measure(key);
    }
    return 0;
}
