// Which renderer draws a window. A machine without a graphics card still offers OpenGL, drawn on
// the processor by a software GL driver: it loads a large library stack, starts many threads and
// is slower than the engine's own rasteriser drawing into the window's surface. So the window is
// drawn with the graphics card only when there plainly is one, and the choice says why.
#pragma once

#include <optional>
#include <string>

struct SDL_Window;

namespace engine {

enum class RendererRequest { Auto, Gpu, Software };

// "auto", "gpu" or "software"; nothing for any other word.
std::optional<RendererRequest> ParseRendererRequest(const std::string& word);

// What the machine shows of its graphics, gathered before any renderer is made.
struct GraphicsProbe {
    std::string videoDriver;      // SDL's video driver ("x11", "wayland", "dummy" ...)
    std::string softwareForcedBy; // an environment setting that forces software GL, e.g. "LIBGL_ALWAYS_SOFTWARE=1"
    bool renderNode = false;      // a GPU render node (/dev/dri/renderD*) that can be opened
    bool directRendering = true;  // the display server lets clients reach the GPU (X11: DRI3 or DRI2)
};

struct RendererChoice {
    bool gpu = false;
    std::string why;  // for the log line: "no GPU render node in /dev/dri", "--renderer software" ...
};

RendererChoice ChooseRenderer(RendererRequest request, const GraphicsProbe& probe);

// Looks at this machine and the display of `window`.
GraphicsProbe ProbeGraphics(SDL_Window* window);

}  // namespace engine
