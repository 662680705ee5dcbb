// The headless drivers, set in the environment SDL reads them from.
#include "kit/headless.h"

#include <cstdlib>

void UseHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_VIDEO_EGL_DRIVER", "none", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}
