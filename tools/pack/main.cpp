// tornelle-pack: packs a content folder into the archive file the game reads beside it
// ("tornelle-pack file" writes "file.dat") once the content checker finds no error in it (or
// when told --force), or lists an archive's entries (--list).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/atomic_file.h"
#include "kit/files.h"
#include "kit/host.h"
#include "kit/output_file.h"
#include "shell/built_in.h"
#include "tools/check/content_check.h"
#include "tools/pack/pack_archive.h"

namespace {

// The usage on standard error with exit code 2, or asked for (--help) on standard output with 0.
int Usage(bool asked = false) {
    std::fprintf(asked ? stdout : stderr,
                 "usage: tornelle-pack [--force] FOLDER  checks the content and writes FOLDER.%s beside the folder\n"
                 "                                      (--force: even when the check finds errors)\n"
                 "       tornelle-pack --list ARCHIVE    lists the entries of an archive\n",
                 kArchiveExtension);
    return asked ? 0 : 2;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "tornelle-pack: %s\n", message.c_str());
    return 1;
}

// 0 once what was printed has gone out, else 1 with why.
int Said() {
    const std::string unsaid = FlushStandardOutput();
    return unsaid.empty() ? 0 : Fail("cannot write " + unsaid);
}

// Checks the folder as the game will read it, printing what the checker finds. True when it
// may be packed: no errors, or force.
bool CheckedForPacking(const std::string& folder, bool force, std::string& error) {
    CCheckReport report;
    if (!CheckContentAt(folder, report, error)) return false;
    if (report.Errors() + report.Warnings() > 0) PrintReport(report, folder, stderr);
    if (report.Errors() == 0 || force) return true;
    error = folder + ": the content check found " + report.Summary() +
            "; not packed (mend them, or pack it all the same with --force)";
    return false;
}

int Pack(std::string folder, bool force) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string last = TextOf(PathOf(folder).filename());
    if (last.empty() || last == "." || last == ".." || folder == "/")
        return Fail(folder + ": name the folder itself, as in tornelle-pack file");
    std::string error;
    std::vector<CPackEntry> entries;
    std::vector<std::uint8_t> archive;
    std::vector<std::string> warnings;
    const bool collected = CollectFolder(folder, entries, error, &warnings);
    for (const std::string& warning : warnings) std::fprintf(stderr, "tornelle-pack: warning: %s\n", warning.c_str());
    if (!collected) return Fail(error);
    if (!CheckedForPacking(folder, force, error)) return Fail(error);
    if (!PackEntries(entries, kArchiveKey, archive, error)) return Fail(error);
    if (!VerifyArchive(archive, kArchiveKey, entries, error)) return Fail(error);
    const std::string path = folder + "." + kArchiveExtension;
    // A temporary file of its own beside the archive, renamed over it: never half an archive,
    // never through a link left at a fixed temporary name.
    int failure = 0;
    if (!ReplaceFileAtomically(path, archive.data(), archive.size(), SystemFileOps(), &failure))
        return Fail(path + ": cannot be written (" + std::strerror(failure) + ")");
    std::printf("%s: %zu files, %zu bytes\n", path.c_str(), entries.size(), archive.size());
    return Said();
}

int List(const std::string& path) {
    std::vector<std::uint8_t> archive;
    std::vector<CListedEntry> entries;
    std::string error;
    if (!CFileLayer::ReadPlainFile(path, archive)) return Fail(path + ": cannot be read");
    if (!ListArchive(archive, kArchiveKey, entries, error)) return Fail(path + ": " + error);
    for (const CListedEntry& entry : entries)
        std::printf("%10llu  %s\n", static_cast<unsigned long long>(entry.size), entry.name.c_str());
    return Said();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> a = ProgramArguments(argc, argv);
    auto option = [](const std::string& word) { return word.substr(0, 1) == "-"; };
    if (a.size() == 1 && (a[0] == "--help" || a[0] == "-h")) return Usage(true);
    if (a.size() == 1 && !option(a[0])) return Pack(a[0], false);
    if (a.size() == 2 && a[0] == "--force" && !option(a[1])) return Pack(a[1], true);
    if (a.size() == 2 && a[0] == "--list") return List(a[1]);
    return Usage();
}
