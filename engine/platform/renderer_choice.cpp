/*
 * Decides between the graphics card and the software renderer, and puts the reason into words.
 * ProbeGraphics() gathers the facts from the environment, /dev/dri and the X server;
 * ChooseRenderer() works from those facts and the request alone and asks the machine nothing. An
 * explicit request overrides the facts, while for Auto the first check that fails supplies the
 * reason.
 */
#include "engine/platform/renderer_choice.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

// Mesa's settings that send GL to its software drivers.
std::string SoftwareGlSetting() {
    // Unset, empty, "0" and "false" count as off; any other value, even "no", counts as on.
    if (const char* v = std::getenv("LIBGL_ALWAYS_SOFTWARE"); v && *v && std::string(v) != "0" && std::string(v) != "false")
        return std::string("LIBGL_ALWAYS_SOFTWARE=") + v;
    // This variable names a driver rather than switching something on, so only the software
    // drivers' names count.
    if (const char* v = std::getenv("GALLIUM_DRIVER")) {
        const std::string d = v;
        if (d == "llvmpipe" || d == "softpipe" || d == "swr") return "GALLIUM_DRIVER=" + d;
    }
    return "";
}

bool HasRenderNode() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With the error code, a missing directory gives an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) != 0) continue;
        // Opening the node tests permission as well as presence. If renderD128 is refused but
        // renderD129 opens, the answer is still true.
        const int fd = ::open(entry.path().c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;
        ::close(fd);
        return true;
    }
    return false;
}

// An X server without DRI3 or DRI2 (a virtual framebuffer, a remote display) only offers GL drawn
// on the processor, whatever cards the machine has. libX11 is already loaded by SDL's video.
bool X11OffersDirectRendering(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const bool known = SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
    // Doubt counts as direct: false comes only from a server that was asked and has neither
    // extension.
    bool direct = true;
    if (known) {
        using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
        if (void* x11 = SDL_LoadObject("libX11.so.6")) {
            if (auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(x11, "XQueryExtension"))) {
                int opcode = 0, event = 0, error = 0;
                direct = query(info.info.x11.display, "DRI3", &opcode, &event, &error) ||
                         query(info.info.x11.display, "DRI2", &opcode, &event, &error);
            }
            SDL_UnloadObject(x11);
        }
    }
    return direct;
#else
    (void)window;
    return true;
#endif
}

}  // namespace

std::optional<RendererRequest> ParseRendererRequest(const std::string& word) {
    if (word == "auto") return RendererRequest::Auto;
    if (word == "gpu") return RendererRequest::Gpu;
    if (word == "software") return RendererRequest::Software;
    return std::nullopt;
}

RendererChoice ChooseRenderer(RendererRequest request, const GraphicsProbe& probe) {
    if (request == RendererRequest::Gpu) return {true, "--renderer gpu"};
    if (request == RendererRequest::Software) return {false, "--renderer software"};
    const std::string& driver = probe.videoDriver;
    // Only these drivers can lead to the graphics card; "dummy", for example, yields "the video
    // driver dummy has no GPU".
    if (driver != "x11" && driver != "wayland" && driver != "kmsdrm" && driver != "windows" && driver != "cocoa")
        return {false, "the video driver " + (driver.empty() ? std::string("(none)") : driver) + " has no GPU"};
    if (!probe.softwareForcedBy.empty()) return {false, probe.softwareForcedBy + " asks for software GL"};
#if defined(__linux__)
    // /dev/dri is a Linux path, so elsewhere a missing node must not rule out the card.
    if (!probe.renderNode) return {false, "no GPU render node in /dev/dri"};
#endif
    if (!probe.directRendering) return {false, "the display offers no direct rendering (no DRI3 or DRI2)"};
    return {true, "a GPU render node and direct rendering"};
}

GraphicsProbe ProbeGraphics(SDL_Window* window) {
    GraphicsProbe probe;
    // SDL returns null until its video system is started. The name then stays empty and Auto
    // chooses software, so probe after that start.
    if (const char* driver = SDL_GetCurrentVideoDriver()) probe.videoDriver = driver;
    probe.softwareForcedBy = SoftwareGlSetting();
    probe.renderNode = HasRenderNode();
    // The server is queried only under X11 with a usable node; otherwise directRendering keeps its
    // default of true.
    if (probe.videoDriver == "x11" && probe.renderNode) probe.directRendering = X11OffersDirectRendering(window);
    return probe;
}

}  // namespace engine
