// The size of the game's window (or of the headless picture) in pixels, as the window module
// reports it. Interface canvases cover it, touches are given in it, and scene code reads it.
#pragma once

namespace engine {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Dots per inch of the display; 0 when unknown.
    static float dpi() { return dpi_; }
    // A size below one pixel is taken as one, so nothing divides by zero.
    static void SetSize(int width, int height) {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
    }
    static void SetDpi(float dpi) { dpi_ = dpi < 0 ? 0 : dpi; }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline float dpi_ = 0;
};

}  // namespace engine
