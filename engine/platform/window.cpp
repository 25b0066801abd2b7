#include "engine/platform/window.h"

#include "engine/platform/bare_x11.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

// The game reads no typed text, so while SDL starts its video the input method need not parse
// the locale's table of compose sequences (thousands of lines: about half of SDL's start under
// X). It is pointed at an empty file for that moment, unless the player chose a table, and the
// setting is put back afterwards, so that programs the game opens later keep the player's own.
class NoComposeTableWhileStarting {
public:
    NoComposeTableWhileStarting() {
        if (const char* chosen = std::getenv(kVariable)) before_ = chosen;
        else setenv(kVariable, "/dev/null", 1);
    }
    ~NoComposeTableWhileStarting() {
        if (!before_) unsetenv(kVariable);
    }
    NoComposeTableWhileStarting(const NoComposeTableWhileStarting&) = delete;
    NoComposeTableWhileStarting& operator=(const NoComposeTableWhileStarting&) = delete;

private:
    static constexpr const char* kVariable = "XCOMPOSEFILE";
    std::optional<std::string> before_;
};

}  // namespace

Result<std::unique_ptr<Window>> Window::Open(const WindowSettings& settings) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Touches are fed as fingers; the mouse events SDL makes up from them would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    {
        const NoComposeTableWhileStarting quick;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            return Status::Error(std::string("cannot start the video system: ") + SDL_GetError());
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          settings.width, settings.height, flags);
    if (!window) return Status::Error(std::string("cannot open the window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window, 180, 180);
    // Full screen once the window exists, the way F11 does it: it then also covers a display that
    // has no window manager, and leaving it comes back to the size asked for.
    std::unique_ptr<Window> opened(new Window(window, false, settings.width, settings.height));
    if (settings.fullscreen) opened->SetFullscreen(true);
    return opened;
}

Window::~Window() {
    if (window_) SDL_DestroyWindow(window_);
}

Status Window::SetIcon(const std::string& imageFile) {
    SDL_Surface* icon = IMG_Load(imageFile.c_str());
    if (!icon) return Status::Error("cannot read the window icon " + imageFile + ": " + IMG_GetError());
    SDL_SetWindowIcon(window_, icon);  // SDL keeps its own copy
    SDL_FreeSurface(icon);
    return Status::Ok();
}

uint32_t Window::id() const { return SDL_GetWindowID(window_); }

void Window::SetFullscreen(bool on) {
    if (on == fullscreen_) return;
    if (on) {
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        coveredByHand_ = BareX11::LacksWindowManager(window_);
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    fullscreen_ = on;
    if (on) {
        // Nobody else will make the X window as large as the picture SDL now lays out.
        SDL_Rect display{0, 0, 0, 0};
        if (coveredByHand_ && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0)
            BareX11::Place(window_, display.x, display.y, display.w, display.h);
        return;
    }
    // Without a window manager nobody gives the window its old size back (nor its place).
    if (windowedWidth_ > 0 && windowedHeight_ > 0) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    if (coveredByHand_) SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    coveredByHand_ = false;
}

Vec2 Window::pointSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::pixelScale() const {
    const Vec2 points = pointSize(), pixels = drawableSize();
    if (points.x <= 0 || points.y <= 0) return {1, 1};
    return {pixels.x / points.x, pixels.y / points.y};
}

float Window::dpi() const {
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) != 0) return 0;
    return ddpi;
}

}  // namespace engine
