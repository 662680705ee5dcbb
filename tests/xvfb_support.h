// Helpers of the tests of the real window: a private X server (Xvfb, with the window manager
// evilwm where installed), programs started beside it, and xdotool to act as the player.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace test {

inline bool Installed(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts a program in the background with the arguments given; its process id, -1 on failure.
inline pid_t Spawn(const std::vector<std::string>& arguments) {
    const pid_t child = fork();
    if (child != 0) return child;
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// Xvfb on a free display of 1920 x 1080 and, where installed, evilwm on it; both stopped at the
// end. DISPLAY and SDL's video driver point at it meanwhile.
class CXServer {
public:
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        xvfb = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
        close(fds[1]);
        char number[16] = {};
        const ssize_t got = read(fds[0], number, sizeof number - 1);  // written once the server is ready
        close(fds[0]);
        if (xvfb < 0 || got <= 0) return false;
        display = ":" + std::string(number, static_cast<std::size_t>(got - (number[got - 1] == '\n')));
        setenv("DISPLAY", display.c_str(), 1);
        previousDriver = getenv("SDL_VIDEODRIVER") ? getenv("SDL_VIDEODRIVER") : "";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (Installed("evilwm")) {
            windowManager = Spawn({"evilwm", "-fn", "cursor"});  // the server's own font
            usleep(200 * 1000);
        }
        return true;
    }
    ~CXServer() {
        for (pid_t pid : {windowManager, xvfb})
            if (pid > 0) Stop(pid);
        if (!display.empty()) setenv("SDL_VIDEODRIVER", previousDriver.c_str(), 1);
    }
    bool HasWindowManager() const { return windowManager > 0; }

private:
    // Asks a program to end and waits for it; one that has not ended after five seconds (Xvfb
    // can miss a SIGTERM that comes while it is starting up) is killed.
    static void Stop(pid_t pid) {
        kill(pid, SIGTERM);
        for (int tries = 0; tries < 100; ++tries) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) return;
            usleep(50 * 1000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

    pid_t xvfb = -1;
    pid_t windowManager = -1;
    std::string display;
    std::string previousDriver;
};

// The X11 client libraries that SDL loads and unloads at run time keep caches that
// LeakSanitizer reports without a name to suppress them by: in the sanitizer build, what these
// tests allocate is left out of its leak check (memory errors are still caught).
inline void LeaveOutOfLeakCheck(bool out) {
#ifdef __SANITIZE_ADDRESS__
    if (out)
        __lsan_disable();
    else
        __lsan_enable();
#else
    (void)out;
#endif
}

// Runs xdotool with arguments; its first line of output.
inline std::string XDoTool(const std::string& arguments) {
    FILE* pipe = popen(("xdotool " + arguments + " 2>/dev/null").c_str(), "r");
    if (!pipe) return "";
    char line[256] = {};
    const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    std::string text = got ? line : "";
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace test
