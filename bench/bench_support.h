// Helpers shared by the benchmark programs: a headless SDL set-up and a scratch folder that
// sees the shipped content, so a run never touches the player's score file.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace bench {

// SDL's offscreen video driver and software renderer, no sound device; outside settings win.
inline void UseHeadlessVideo() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_VIDEO_EGL_DRIVER", "none", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// A temporary working folder whose file/ is the repository's; removed at the end.
class CContentDir {
public:
    CContentDir() : previous(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tornelle-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        path = pattern;
        std::filesystem::create_directory_symlink(std::string(TORNELLE_SOURCE_DIR) + "/file", path + "/file");
        std::filesystem::current_path(path);
    }
    ~CContentDir() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string path;

private:
    std::filesystem::path previous;
};

}  // namespace bench
