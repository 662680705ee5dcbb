// The tests' reads of the X server's screen and windows, through Xlib.
#include "xvfb_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace test {
namespace {
// A window gone meanwhile is a failed read, not the end of the tests.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }
}  // namespace

// Opens a connection of its own for each call. On failure the pixels and both sizes stay as the
// caller passed them.
bool ReadScreen(std::vector<std::uint32_t>& pixels, int* width, int* height) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XImage* image = nullptr;
    if (XGetWindowAttributes(display, root, &attributes))
        image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image) {
        *width = attributes.width;
        *height = attributes.height;
        // Pixel x, y lands at y * width + x: on a 1920 wide screen, 5, 2 is entry 3845.
        pixels.assign(static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height), 0);
        for (int y = 0; y < *height; ++y)
            for (int x = 0; x < *width; ++x)
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(*width) + static_cast<std::size_t>(x)] =
                    static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return image != nullptr;
}

bool WindowOnScreen(const std::string& window, CScreenRect& rect) {
    // Text that is not a number, such as xdotool's empty answer, becomes 0 and is refused below.
    const Window handle = static_cast<Window>(std::strtoul(window.c_str(), nullptr, 10));
    Display* display = XOpenDisplay(nullptr);
    if (!display || handle == 0) {
        if (display) XCloseDisplay(display);
        return false;
    }
    // Xlib's default handler ends the process on an error, so this must be set before the first
    // request naming the window. It holds for the whole process and stays set afterwards.
    XSetErrorHandler(IgnoreXError);
    XWindowAttributes attributes{};
    Window child = 0;
    // The attributes' own x and y count from the parent, which may be the window manager's frame,
    // so the window's inner corner is translated to the root instead.
    const bool found =
        XGetWindowAttributes(display, handle, &attributes) &&
        XTranslateCoordinates(display, handle, DefaultRootWindow(display), 0, 0, &rect.x, &rect.y, &child);
    // Written even after a failed lookup, so rect counts only when the result is true.
    rect.width = attributes.width;
    rect.height = attributes.height;
    XCloseDisplay(display);
    return found;
}

}  // namespace test
