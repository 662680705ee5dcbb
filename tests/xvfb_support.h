// Helpers of the tests of the real window: a private X server (Xvfb, with the window manager
// evilwm where installed), programs started beside it, and xdotool to act as the player.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "test_support.h"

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

// Xvfb on a free display of 1920 x 1080 (or the size given) and, where installed, evilwm (or the
// window manager given; "" for none) on it; both stopped at the end. DISPLAY and SDL's video
// driver point at it meanwhile.
class CXServer {
public:
    bool Start(const std::string& size = "1920x1080", const std::string& manager = "evilwm") {
        int fds[2];
        if (pipe(fds) != 0) return false;
        xvfb = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", size + "x24", "-nolisten", "tcp"});
        close(fds[1]);
        char number[16] = {};
        const ssize_t got = read(fds[0], number, sizeof number - 1);  // written once the server is ready
        close(fds[0]);
        if (xvfb < 0 || got <= 0) return false;
        display = ":" + std::string(number, static_cast<std::size_t>(got - (number[got - 1] == '\n')));
        setenv("DISPLAY", display.c_str(), 1);
        previousDriver = getenv("SDL_VIDEODRIVER") ? getenv("SDL_VIDEODRIVER") : "";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (!manager.empty() && Installed(manager.c_str())) StartWindowManager(manager);
        return true;
    }
    // Starts a window manager on the server (a late one, when the game's window is up already).
    void StartWindowManager(const std::string& manager) {
        if (manager == "evilwm")
            windowManager = Spawn({"evilwm", "-fn", "cursor"});  // the server's own font
        else
            windowManager = Spawn({manager});
        usleep(300 * 1000);
    }
    // Stops the window manager from answering (as on a machine too loaded to run it), or lets it
    // go on.
    void HoldWindowManager(bool held) {
        if (windowManager > 0) kill(windowManager, held ? SIGSTOP : SIGCONT);
    }
    ~CXServer() {
        HoldWindowManager(false);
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

// The program on the test's X server with a game folder of its own, its settings and scores in
// scratch folders; ended with SIGKILL if a test leaves it running. In the sanitizer build its
// leak check is off: the X11 libraries keep caches that LeakSanitizer reports without a name to
// suppress them by (as the in-process tests leave them out); memory errors are still caught.
class CGameProcess {
public:
    // Starts it with these settings and options; on the shipped content (pictures and all) when
    // shipped is set, else on the test's small game.
    bool Start(const std::string& settings, const std::string& options = "", bool shipped = false) {
        if (!shipped) test::PrepareGameDir(game.path);
        if (!settings.empty()) test::WriteFile(home.File("config/tornelle/settings.ini"), settings);
        pid = Spawn({"/bin/sh", "-c",
                     "cd " + home.path +
                         " && exec env ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 XDG_CONFIG_HOME=" +
                         home.File("config") + " XDG_DATA_HOME=" + home.File("data") + " " + TORNELLE_BINARY +
                         " --data " + (shipped ? SourcePath("") : game.path) + " " + options + " 2>" +
                         home.File("stderr")});
        return pid > 0;
    }
    ~CGameProcess() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // The game's window once it is shown (at most ten seconds); "" when it never is.
    std::string Window() const {
        for (int i = 0; i < 200; ++i) {
            const std::string window = XDoTool("search --onlyvisible --name '^Tornelle$'");
            if (!window.empty()) return window;
            usleep(50 * 1000);
        }
        return "";
    }
    // The window's size as "W x H", polled until it is the one given (at most five seconds).
    bool WindowBecomes(const std::string& window, const std::string& size) {
        for (int i = 0; i < 100; ++i) {
            lastSize = XDoTool("getwindowgeometry " + window + " | sed -n 's/ *Geometry: //p'");
            if (lastSize == size) return true;
            usleep(50 * 1000);
        }
        return false;
    }
    // Waits up to `seconds` for the program to end; its exit status, or -1 while it runs on.
    int Ended(double seconds) {
        const std::chrono::steady_clock::time_point until =
            std::chrono::steady_clock::now() +
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
        int status = 0;
        do {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(20 * 1000);
        } while (std::chrono::steady_clock::now() < until);
        return -1;
    }
    // Processor time the program has used so far, in seconds (user and system, from /proc).
    double CpuSeconds() const {
        const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
        const std::size_t afterName = stat.rfind(')');
        if (afterName == std::string::npos) return -1.0;
        unsigned long long user = 0, system = 0;
        // Fields 14 and 15, counted after the name's closing parenthesis (field 2).
        if (std::sscanf(stat.c_str() + afterName + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user,
                        &system) != 2)
            return -1.0;
        return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    // The share of one core the program uses over the next `seconds`, in per cent.
    double CorePercentOver(double seconds) const {
        const double before = CpuSeconds();
        const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        usleep(static_cast<useconds_t>(seconds * 1e6));
        const double used = CpuSeconds() - before;
        return 100.0 * used / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::string Stderr() const { return ReadFile(home.File("stderr")); }
    std::string SettingsFile() const { return home.File("config/tornelle/settings.ini"); }

    pid_t pid = -1;
    std::string lastSize;

private:
    test::CScratchDir game, home;
};

}  // namespace test
