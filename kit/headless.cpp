// The headless drivers, set in the environment SDL reads them from.
#include "kit/headless.h"

#include <cstdlib>

namespace {
// Sets an environment variable unless it is set already (Windows' C library has _putenv_s, which
// sets the process's environment that SDL reads there too).
void Choose(const char* name, const char* value) {
#ifdef _WIN32
    if (!std::getenv(name)) _putenv_s(name, value);
#else
    setenv(name, value, 0);
#endif
}
}  // namespace

void UseHeadlessDrivers() {
    Choose("SDL_VIDEODRIVER", "offscreen");
    Choose("SDL_RENDER_DRIVER", "software");
    Choose("SDL_VIDEO_EGL_DRIVER", "none");
    Choose("SDL_AUDIODRIVER", "dummy");
}
