// The message box on Windows: SDL shows the system's own box in this process (no helper process
// to end on a signal), unless the program was already asked to quit.
#include "kit/sdl/message_box.h"

#include <SDL.h>

void ShowMessageBoxEndingOnSignals(const std::string& caption, const std::string& text) {
    bool quitQueued = false;
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_PumpEvents();
        quitQueued = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
    }
    if (!quitQueued) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
}
