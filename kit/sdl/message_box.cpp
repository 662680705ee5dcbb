// The message box and its signal handling. SDL shows a box through a helper process (its own
// fork, or a dialog program) and waits for it; a signal meanwhile ends the helpers and then this
// process, using only calls that are safe in a signal handler.
#include "kit/sdl/message_box.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace {
// Kills every child of the main thread (SDL starts the box's helpers there), read from
// /proc/self/task/<pid>/children, then ends the program.
void EndWithTheBox(int) {
    char path[64] = "/proc/self/task/";
    // The main thread's id is the process id: written out by hand, as snprintf is not safe here.
    char digits[16];
    int n = 0;
    for (pid_t pid = getpid(); pid > 0 && n < 15; pid /= 10) digits[n++] = static_cast<char>('0' + pid % 10);
    int at = 16;
    while (n > 0) path[at++] = digits[--n];
    const char tail[] = "/children";
    for (const char* c = tail; *c; ++c) path[at++] = *c;
    path[at] = '\0';
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char list[512];
        const ssize_t got = read(fd, list, sizeof list);
        close(fd);
        pid_t child = 0;
        for (ssize_t i = 0; i < got; ++i) {
            if (list[i] >= '0' && list[i] <= '9') {
                child = child * 10 + (list[i] - '0');
            } else {
                if (child > 0) kill(child, SIGKILL);
                child = 0;
            }
        }
        if (child > 0) kill(child, SIGKILL);
    }
    _exit(255);
}
}  // namespace

void ShowMessageBoxEndingOnSignals(const std::string& caption, const std::string& text) {
    // Our handlers first, so that no signal can reach SDL's (which only queue a quit) while the
    // box is coming up.
    struct sigaction end {};
    end.sa_handler = EndWithTheBox;
    sigemptyset(&end.sa_mask);
    struct sigaction oldTerm {
    }, oldInt{};
    sigaction(SIGTERM, &end, &oldTerm);
    sigaction(SIGINT, &end, &oldInt);
    // A SIGTERM or SIGINT that came before (SDL's handlers queued it as a quit) asked the program
    // to end: nobody is waiting for the box.
    bool quitQueued = false;
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_PumpEvents();  // where SDL turns a caught signal into its quit event
        quitQueued = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
    }
    if (!quitQueued) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    sigaction(SIGINT, &oldInt, nullptr);
}
