// Helpers shared by the benchmark programs: a scratch folder that sees the shipped content, so a
// run never touches the player's score file (the headless drivers are kit/headless.h's).
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace bench {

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
