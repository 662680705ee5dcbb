// The host on Windows: the wide command line, GetModuleFileNameW, _wgetenv, _wfopen and
// CreateDirectoryW, all through UTF-8 strings.
#include "kit/host.h"

#include <windows.h>
#include <shellapi.h>

#include <cerrno>
#include <cstdlib>

#include "kit/windows/unique_suffix.h"
#include "kit/windows/wide_text.h"

namespace {
// A window program has no console; started from one, it writes there (unless its output is
// already redirected to a file or a pipe, which it keeps).
void WriteToParentConsole() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    const bool outUsable = out != nullptr && out != INVALID_HANDLE_VALUE;
    const bool errUsable = err != nullptr && err != INVALID_HANDLE_VALUE;
    if ((outUsable && errUsable) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!outUsable && !std::freopen("CONOUT$", "w", stdout)) return;
    if (!errUsable) std::freopen("CONOUT$", "w", stderr);
}
}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    WriteToParentConsole();
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return argc > 0 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Narrow(wide[i]));
    LocalFree(wide);
    return arguments;
}

std::string ProgramFile() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (got == 0) return "";
        if (got < name.size()) {
            name.resize(got);
            return TextOf(std::filesystem::path(name));
        }
        if (name.size() >= 32768) return "";  // longer than any Windows path
        name.resize(name.size() * 2);
    }
}

std::optional<std::string> EnvironmentValue(const char* name) {
    const wchar_t* value = _wgetenv(Widen(name).c_str());
    if (!value) return std::nullopt;
    return Narrow(value);
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    std::string binary(mode);
    if (binary.find('b') == std::string::npos) binary += 'b';
    return _wfopen(Widen(path).c_str(), Widen(binary).c_str());
}

bool MakePrivateFolder(const std::string& folder) {
    // A folder under the player's profile is theirs alone already.
    if (CreateDirectoryW(Widen(folder).c_str(), nullptr)) return true;
    const DWORD error = GetLastError();
    std::error_code ignored;
    if (std::filesystem::is_directory(PathOf(folder), ignored)) return true;
    errno = ErrnoOf(error);
    return false;
}

std::string MakeUniqueFolder(const std::string& folder, const std::string& prefix) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string path = folder + "/" + prefix + UniqueSuffix(attempt);
        if (CreateDirectoryW(Widen(path).c_str(), nullptr)) return path;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return "";
    }
    return "";
}

std::string PathForPlayer(const std::string& utf8) {
    std::string shown = utf8;
    for (char& c : shown)
        if (c == '/') c = '\\';
    return shown;
}

void MarkProgramRunning() {
    // Held, never closed, until the program ends: the system releases it then, however it ends.
    static const HANDLE running = CreateMutexW(nullptr, FALSE, L"TornelleGameRunning");
    (void)running;
}
