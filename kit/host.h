// What the program asks of the system it runs on, in the same words on Linux and Windows: its
// arguments and own file, the environment, and files and folders named by UTF-8 paths.
// kit/host.cpp is the POSIX side, kit/windows/host_windows.cpp the Windows one.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The program's arguments after its name, in UTF-8. On Windows they come from the wide command
// line (argv is in the ANSI code page there), and a window program started from a console
// writes its standard output and error to that console.
std::vector<std::string> ProgramArguments(int argc, char** argv);
// The running program's own file, absolute, in UTF-8; "" when the system cannot say.
std::string ProgramFile();
// An environment variable's value in UTF-8; nullopt when it is not set.
std::optional<std::string> EnvironmentValue(const char* name);
// std::fopen for a UTF-8 path (always binary on Windows: no line ends are changed); null on
// failure, with errno set.
std::FILE* OpenFile(const std::string& path, const char* mode);
// Makes the folder (its parent must exist), readable and writable by this user only where the
// system has such permissions. True when it is a folder afterwards, made now or before.
bool MakePrivateFolder(const std::string& folder);
// Makes a new folder named prefix + six letters or digits in folder, created exclusively as
// mkdtemp does; returns its path, or "" when it cannot be made.
std::string MakeUniqueFolder(const std::string& folder, const std::string& prefix);

// Marks the game as running for its installer and uninstaller, which refuse to change its files
// meanwhile: on Windows a named mutex ("TornelleGameRunning") held until the program ends;
// nothing elsewhere.
void MarkProgramRunning();

// A file system path from UTF-8 text, and its text in UTF-8 with '/' between names: the narrow
// std::filesystem::path constructor takes the ANSI code page on Windows.
inline std::filesystem::path PathOf(const std::string& utf8) { return std::filesystem::u8path(utf8); }
inline std::string TextOf(const std::filesystem::path& path) { return path.generic_u8string(); }
// A UTF-8 path as the system's own windows show it to a player: backslashes between names on
// Windows, unchanged elsewhere.
std::string PathForPlayer(const std::string& utf8);
