// Helpers shared by the tests: paths of the source tree, scratch folders, file writing and a
// change of working folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test {

inline std::string SourcePath(const std::string& relative) { return std::string(TORNELLE_SOURCE_DIR) + "/" + relative; }

// A fresh empty folder under the system's temporary folder, removed when the object goes.
class CScratchDir {
public:
    CScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tornelle-test-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~CScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string File(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// Makes a folder the working folder while the object lives, for the game's relative paths.
class CWorkingDir {
public:
    explicit CWorkingDir(const std::string& path) : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~CWorkingDir() {
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
    }
    std::filesystem::path previous;
};

}  // namespace test
