// Helpers shared by the tests: paths of the source tree, scratch folders, file writing and
// packing content into archives.
#pragma once

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "kit/files.h"
#include "kit/host.h"
#include "kit/recording/recording_kit.h"
#include "shell/built_in.h"
#include "tools/pack/pack_archive.h"

namespace test {

inline std::string SourcePath(const std::string& relative) { return std::string(TORNELLE_SOURCE_DIR) + "/" + relative; }

// A fresh empty folder under the system's temporary folder (or TORNELLE_TEST_TMPDIR), removed
// when the object goes.
class CScratchDir {
public:
    CScratchDir() {
        std::error_code error;
        const std::string base =
            EnvironmentValue("TORNELLE_TEST_TMPDIR").value_or(TextOf(std::filesystem::temp_directory_path(error)));
        path = MakeUniqueFolder(TextOf(std::filesystem::absolute(PathOf(base), error)), "tornelle-test-");
    }
    ~CScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(PathOf(path), ignored);
    }
    std::string File(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

// Makes a folder the working directory for as long as the object lives.
class CWorkingDir {
public:
    explicit CWorkingDir(const std::string& path) : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(PathOf(path));
    }
    ~CWorkingDir() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(PathOf(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A replay file's fields ("seed N", "press F1,F2,...", "frames N", "score N"); one it lacks stays empty.
struct CReplayFile {
    std::string seed, presses, frames, score;
};

inline CReplayFile ReadReplayFile(const std::string& path) {
    std::istringstream in(ReadFile(path));
    CReplayFile replay;
    std::string key;
    while (in >> key) {
        if (key == "seed") in >> replay.seed;
        if (key == "press") in >> replay.presses;
        if (key == "frames") in >> replay.frames;
        if (key == "score") in >> replay.score;
    }
    return replay;
}

// The lines of a text, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A score file's bytes for a table: four little-endian bytes a score.
inline std::string ScoreRecord(const std::vector<std::int32_t>& scores) {
    std::string bytes;
    for (std::int32_t s : scores)
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(s) >> (8 * b)) & 0xFF));
    return bytes;
}

// A text's bytes, as the file layer and the parsers take them.
inline std::vector<std::uint8_t> ToBytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A whole file's bytes; empty when it cannot be read.
inline std::vector<std::uint8_t> ReadBytes(const std::string& path) { return ToBytes(ReadFile(path)); }

#ifndef _WIN32
// Sets an environment variable for the object's life.
class CEnvironment {
public:
    CEnvironment(const char* name, const std::string& value) : name(name) {
        const char* old = std::getenv(name);
        had = old != nullptr;
        if (had) before = old;
        setenv(name, value.c_str(), 1);
    }
    ~CEnvironment() {
        if (had)
            setenv(name, before.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::string before;
    bool had = false;
};
#endif

// Lays out a small game in a folder: the replay fixture's stage table and script, and the
// system's Japanese font as the game's font file.
inline void PrepareGameDir(const std::string& dir) {
    namespace fs = std::filesystem;
    fs::copy(PathOf(SourcePath("tests/fixtures/replay/file")), PathOf(dir + "/file"), fs::copy_options::recursive);
    fs::create_directories(PathOf(dir + "/file/font"));
    fs::copy_file("/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf", PathOf(dir + "/file/font/font.ttf"));
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    const std::filesystem::path folder = PathOf(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    std::ofstream out(PathOf(path), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// Packs a content folder into an archive file scrambled with the game's key, as tornelle-pack
// does. Returns "" or what went wrong.
inline std::string PackFolder(const std::string& folder, const std::string& archivePath) {
    std::vector<CPackEntry> entries;
    std::vector<std::uint8_t> archive;
    std::string error;
    if (!CollectFolder(folder, entries, error) || !PackEntries(entries, kArchiveKey, archive, error)) return error;
    WriteFile(archivePath, archive);
    return "";
}

#ifndef _WIN32
// What a program run by RunIn printed (standard output and error together) and its exit code.
struct CRun {
    int exitCode = -1;
    std::string output;
};

// Runs a shell command line (its arguments already quoted) in a folder.
inline CRun RunIn(const std::string& folder, const std::string& command) {
    CRun run;
    const std::string line = "cd '" + folder + "' && " + command + " 2>&1";
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int status = pclose(pipe);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}
#endif

// Makes a kit the game's Kit() for as long as the object lives, also when an assertion ends the
// test early (a kit left installed would dangle once the test's kit is gone).
class CKitInUse {
public:
    explicit CKitInUse(CKit& kit) { UseKit(&kit); }
    ~CKitInUse() { UseKit(nullptr); }
    CKitInUse(const CKitInUse&) = delete;
    CKitInUse& operator=(const CKitInUse&) = delete;
};

// A recording kit installed as Kit() for as long as the object lives.
class CInstalledKit {
public:
    CInstalledKit() { UseKit(&kit); }
    ~CInstalledKit() { UseKit(nullptr); }
    CInstalledKit(const CInstalledKit&) = delete;
    CInstalledKit& operator=(const CInstalledKit&) = delete;
    CRecordingKit kit;
};

}  // namespace test
