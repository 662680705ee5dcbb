// The host on POSIX systems: argv as given, /proc/self/exe, getenv, fopen and mkdir.
#include "kit/host.h"

#include <sys/stat.h>

#include <cstdlib>

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return argc > 0 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

std::string ProgramFile() {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? "" : file.string();
}

std::optional<std::string> EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool MakePrivateFolder(const std::string& folder) {
    std::error_code error;
    return ::mkdir(folder.c_str(), 0700) == 0 || std::filesystem::is_directory(folder, error);
}

std::string MakeUniqueFolder(const std::string& folder, const std::string& prefix) {
    std::string pattern = folder + "/" + prefix + "XXXXXX";
    return ::mkdtemp(pattern.data()) ? pattern : "";
}

std::string PathForPlayer(const std::string& utf8) { return utf8; }

// Here the system's package manager installs the game, and asks nothing of it.
void MarkProgramRunning() {}
