// Setting the content checker up as the game reads content: the folder or archive given made the
// game's "file" (or "file.dat") in a scratch folder, the SDL kit started headless with the
// game's settings, and the checks run on it.
#include "tools/check/content_check.h"

#include <filesystem>

#include "kit/make_kit.h"
#include "kit/atomic_file.h"
#include "kit/headless.h"
#include "kit/files.h"
#include "kit/host.h"
#include "kit/host_kit.h"
#include "shell/frame_loop.h"
#include "shell/built_in.h"

namespace {

namespace fs = std::filesystem;

// The folder the game's content paths start with.
constexpr const char* kContentFolder = "file";
// The scratch folders' names: this and six letters or digits, under the system's temporary folder.
constexpr const char* kScratchPrefix = "tornelle-check-";

// A scratch folder made the working directory, holding one link named as the game looks for its
// content; everything is put back and removed when it goes.
class CContentStage {
public:
    CContentStage(const fs::path& target, const std::string& linkName) {
        // A checker killed half way left its scratch folder; those of long ago go now.
        std::error_code error;
        const std::string temporary = TextOf(fs::temp_directory_path(error));
        RemoveStale(temporary, kScratchPrefix, true);
        const std::string made = MakeUniqueFolder(temporary, kScratchPrefix);
        if (made.empty()) return;
        folder = PathOf(made);
        previous = fs::current_path(error);
        if (error) return;
        // Windows tells links to folders from links to files, and may refuse either (without the
        // right to make links): then the content is copied in, a few megabytes.
        const fs::path link = folder / linkName;
        if (fs::is_directory(target, error))
            fs::create_directory_symlink(target, link, error);
        else
            fs::create_symlink(target, link, error);
        if (error) fs::copy(target, link, fs::copy_options::recursive, error);
        if (error) return;
        fs::current_path(folder, error);
        ready = !error;
    }
    ~CContentStage() {
        std::error_code ignored;
        if (!previous.empty()) fs::current_path(previous, ignored);
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }
    CContentStage(const CContentStage&) = delete;
    CContentStage& operator=(const CContentStage&) = delete;

    bool ready = false;

private:
    fs::path folder;
    fs::path previous;
};

}  // namespace

void CheckContent(CCheckReport& report) {
    CCheckReport found;
    CheckCatalogue(found);
    CheckStageTableFile(found);
    CheckScriptAndFont(found);
    const std::vector<std::string> archiveProblems = Kit().Files().ArchiveProblems();
    // An archive that cannot be read (found out as the checks looked into it) is the cause of
    // every file found missing from it: it is said alone.
    if (archiveProblems.empty()) {
        for (const CCheckProblem& problem : found.Problems()) {
            if (problem.error)
                report.Error(problem.path, problem.line, problem.text);
            else
                report.Warning(problem.path, problem.line, problem.text);
        }
    }
    for (const std::string& problem : archiveProblems) {
        // "file.dat: not a valid archive (truncated?)": the archive as a whole.
        const std::size_t colon = problem.find(": ");
        report.Error(colon == std::string::npos ? problem : problem.substr(0, colon), 0,
                     colon == std::string::npos ? "cannot be read" : problem.substr(colon + 2));
    }
}

bool CheckContentAt(const std::string& target, CCheckReport& report, std::string& error) {
    std::error_code failure;
    const fs::path absolute = fs::absolute(PathOf(target), failure);
    const bool folder = fs::is_directory(absolute, failure);
    if (!folder && !fs::is_regular_file(absolute, failure)) {
        error = target + ": no such folder or archive";
        return false;
    }
    const std::string archiveName = std::string(kContentFolder) + "." + kArchiveExtension;
    CContentStage stage(absolute, folder ? kContentFolder : archiveName);
    if (!stage.ready) {
        error = target + ": cannot set up a scratch folder to read it from";
        return false;
    }
    // Headless: pictures decode and text measures without a display, sounds decode without a
    // sound device. Drivers the user chose are kept.
    UseHeadlessDrivers();
    std::unique_ptr<CHostKit> kit = MakeSdlKit();
    if (StartKit(*kit) == -1) {
        UseKit(nullptr);
        error = "cannot start the SDL kit to decode pictures and sounds";
        return false;
    }
    CheckContent(report);
    kit->Shutdown();
    UseKit(nullptr);
    return true;
}

void PrintReport(const CCheckReport& report, const std::string& target, std::FILE* out) {
    for (const CCheckProblem& problem : report.Problems())
        std::fprintf(out, "%s\n", CCheckReport::Format(problem, target).c_str());
    std::fprintf(out, "%s: %s\n", target.c_str(), report.Summary().c_str());
}
