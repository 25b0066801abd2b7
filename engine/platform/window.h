// The game's window: portrait 540 x 960 by default, resizable, high-DPI aware, optionally full
// screen (F11 toggles). Sizes are given in window points; drawableSize() is in pixels.
#pragma once

#include "engine/base/status.h"
#include "engine/core/math.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Sky Sums";
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool resizable = true;
};

class Window {
public:
    // Opens the window (initialising SDL's video).
    static Result<std::unique_ptr<Window>> Open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    uint32_t id() const;
    bool isFullscreen() const { return fullscreen_; }
    // Leaving full screen gives the window back the size it had before.
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    // The picture the desktop shows for the window (title bar, task switcher), from an image
    // file SDL_image reads (PNG, SVG…); fails when the file cannot be read.
    Status SetIcon(const std::string& imageFile);

    // Window points and drawable pixels; they differ on high-DPI displays.
    Vec2 pointSize() const;
    Vec2 drawableSize() const;
    // Drawable pixels per window point (1 on ordinary displays).
    Vec2 pixelScale() const;
    float dpi() const;

private:
    Window(SDL_Window* window, bool fullscreen, int width, int height)
        : window_(window), fullscreen_(fullscreen), windowedWidth_(width), windowedHeight_(height) {}
    SDL_Window* window_;
    bool fullscreen_;
    int windowedWidth_ = 0, windowedHeight_ = 0;  // the size before full screen
    int windowedX_ = 0, windowedY_ = 0;            // and its place
    bool coveredByHand_ = false;                   // full screen on an X server with no window manager
};

}  // namespace engine
