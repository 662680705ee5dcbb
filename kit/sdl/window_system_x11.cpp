// The window as the X server has it, through Xlib on the connection SDL opened, and whether an
// EWMH window manager with full screen runs.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "kit/sdl/window_system.h"

namespace {
bool X11Window(SDL_Window* window, Display** display, Window* handle) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    *display = info.info.x11.display;
    *handle = info.info.x11.window;
    return *display != nullptr;
}

// An X error from a request that may name a window gone meanwhile (a window manager that quit
// leaves its check window's number behind) is noted instead of ending the program.
bool xErrorSeen = false;
int NoteXError(Display*, XErrorEvent*) {
    xErrorSeen = true;
    return 0;
}

// The one window that a window property holds, or None.
Window WindowProperty(Display* display, Window of, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window value = None;
    if (XGetWindowProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        value = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return value;
}

// Whether the atom list property of a window holds an atom.
bool ListHolds(Display* display, Window of, Atom property, Atom wanted) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, of, property, 0, 4096, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_ATOM && format == 32 && data) {
        const unsigned long* atoms = reinterpret_cast<unsigned long*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
    }
    if (data) XFree(data);
    return found;
}
}  // namespace

bool SystemWindowSize(SDL_Window* window, int* width, int* height) {
    Display* display = nullptr;
    Window handle = None;
    if (!X11Window(window, &display, &handle)) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, handle, &attributes)) return false;
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

CFullScreenBy WhoMakesFullScreen(SDL_Window* window) {
    Display* display = nullptr;
    Window handle = None;
    if (!X11Window(window, &display, &handle)) return CFullScreenBy::System;  // not X11
    const Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    const Window manager = check != None ? WindowProperty(display, root, check) : None;

    // Requests that may fail are answered with a noted error instead of ending the program.
    XSync(display, False);
    xErrorSeen = false;
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(NoteXError);
    // The manager's own window names itself: one left by a manager that quit is gone.
    const bool announced = manager != None && WindowProperty(display, manager, check) == manager && !xErrorSeen;
    bool managerRuns = announced;
    if (!announced) {
        // Only one client may redirect the root's windows: a window manager, if one runs. Taken
        // for a moment and given back at once when free.
        xErrorSeen = false;
        XWindowAttributes rootAttributes;
        XGetWindowAttributes(display, root, &rootAttributes);
        XSelectInput(display, root, rootAttributes.your_event_mask | SubstructureRedirectMask);
        XSync(display, False);
        managerRuns = xErrorSeen;
        XSelectInput(display, root, rootAttributes.your_event_mask);
        XSync(display, False);
    }
    XSetErrorHandler(previous);
    if (!managerRuns) return CFullScreenBy::Kit;
    return announced && supported != None && fullScreen != None && ListHolds(display, root, supported, fullScreen)
               ? CFullScreenBy::System
               : CFullScreenBy::Nobody;
}
