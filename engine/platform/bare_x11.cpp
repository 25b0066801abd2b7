/*
 * Finds out whether an X display has a window manager and, where it has none, lets a window be
 * moved and sized by direct Xlib calls. Both public functions first need the table of Xlib
 * pointers from Library() and then the display and window handles from X11Of(); if either step
 * fails they return false and send nothing to the X server. The table is filled on first use and
 * shared by later calls.
 */
#include "engine/platform/bare_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace engine::BareX11 {
namespace {

// The few Xlib calls needed, looked up in the library SDL's X11 driver runs on.
struct Xlib {
    using InternAtomFn = Atom (*)(Display*, const char*, Bool);
    using GetWindowPropertyFn = int (*)(Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                        unsigned long*, unsigned long*, unsigned char**);
    using FreeFn = int (*)(void*);
    using DefaultRootWindowFn = ::Window (*)(Display*);
    using MoveResizeWindowFn = int (*)(Display*, ::Window, int, int, unsigned int, unsigned int);
    using SyncFn = int (*)(Display*, Bool);

    InternAtomFn internAtom = nullptr;
    GetWindowPropertyFn getWindowProperty = nullptr;
    FreeFn free = nullptr;
    DefaultRootWindowFn defaultRootWindow = nullptr;
    MoveResizeWindowFn moveResizeWindow = nullptr;
    SyncFn sync = nullptr;

    // A table with even one missing function counts as no library at all, so callers need not test
    // single pointers.
    bool complete() const {
        return internAtom && getWindowProperty && free && defaultRootWindow && moveResizeWindow && sync;
    }
};

template <typename Fn>
void Look(void* library, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(SDL_LoadFunction(library, name));
}

// Loaded once and kept: SDL keeps the same library open for as long as its driver runs.
const Xlib* Library() {
    // A failed load is remembered too: later calls return null without trying again.
    static const Xlib loaded = [] {
        Xlib x;
        void* library = SDL_LoadObject("libX11.so.6");
        if (!library) return x;
        Look(library, "XInternAtom", x.internAtom);
        Look(library, "XGetWindowProperty", x.getWindowProperty);
        Look(library, "XFree", x.free);
        Look(library, "XDefaultRootWindow", x.defaultRootWindow);
        Look(library, "XMoveResizeWindow", x.moveResizeWindow);
        Look(library, "XSync", x.sync);
        return x;
    }();
    return loaded.complete() ? &loaded : nullptr;
}

bool X11Of(SDL_Window* window, Display** display, ::Window* xwindow) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless the version is filled in first. The subsystem is checked
    // before info.x11 is read, because that member is part of a union shared by the video systems.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    *display = info.info.x11.display;
    *xwindow = info.info.x11.window;
    return *display != nullptr;
}

}  // namespace

bool LacksWindowManager(SDL_Window* window) {
    Display* display = nullptr;
    ::Window xwindow = 0;
    const Xlib* x = Library();
    if (!x || !X11Of(window, &display, &xwindow)) return false;
    // True means look up only, so the atom is not created by asking for it.
    const Atom check = x->internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;  // no client ever named it: nobody manages windows here
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    // Reads one item from the root window. A missing property still returns Success, with type
    // None, so the type and count are tested as well.
    const int status = x->getWindowProperty(display, x->defaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                            &type, &format, &items, &left, &data);
    const bool announced = status == Success && type == XA_WINDOW && items == 1;
    // Xlib allocated the buffer, so XFree must release it.
    if (data) x->free(data);
    return !announced;
}

bool Place(SDL_Window* window, int left, int top, int width, int height) {
    Display* display = nullptr;
    ::Window xwindow = 0;
    const Xlib* x = Library();
    // Sizes are checked before the casts below, where -1 would become a huge unsigned width.
    if (!x || width <= 0 || height <= 0 || !X11Of(window, &display, &xwindow)) return false;
    x->moveResizeWindow(display, xwindow, left, top, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // Waits until the server has processed the request; False leaves queued events in place for
    // SDL to read.
    x->sync(display, False);
    return true;
}

}  // namespace engine::BareX11
