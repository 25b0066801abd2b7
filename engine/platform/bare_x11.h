// An X server with no window manager (a kiosk, a test display) carries out no full-screen
// request: SDL marks the window full screen and lays the picture out for the whole display, but
// the X window keeps its size and only a corner of the picture shows. There the window has to
// cover the display by itself. X11 is reached through the library SDL already loaded, so the game
// neither links it nor needs it on other video systems.
#pragma once

struct SDL_Window;

namespace engine::BareX11 {

// True only for a window on X11 whose display runs no window manager (nothing announces itself
// on the root window as the EWMH standard asks).
bool LacksWindowManager(SDL_Window* window);

// Moves and sizes the X window itself, in display pixels; false when X11 cannot be reached.
bool Place(SDL_Window* window, int x, int y, int width, int height);

}  // namespace engine::BareX11
