// The board queue's files: "tornelle board run 1", the name and tries, a blank line, the replay.
#include "shell/board_queue.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "kit/atomic_file.h"
#include "kit/host.h"
#include "kit/numbers.h"
#include "kit/small_file.h"

namespace {
const char kFirstLine[] = "tornelle board run 1";

// ParseRun reads this layout back. The name must hold no line break, as the lines are split at
// them.
std::string FormatRun(const CQueuedRun& run) {
    return std::string(kFirstLine) + "\nname " + run.name + "\ntries " + std::to_string(run.tries) + "\n\n" +
           run.replay;
}

// Reads a run's text; "" or why it is not one.
std::string ParseRun(const std::string& text, CQueuedRun& run) {
    // The first blank line ends the header; later ones belong to the replay and are kept.
    const std::size_t blank = text.find("\n\n");
    if (text.compare(0, sizeof kFirstLine - 1, kFirstLine) != 0 || blank == std::string::npos)
        return "not a queued run";
    bool named = false, counted = false;
    // sizeof counts the closing zero: 21 for these 20 characters, which here steps over the line
    // feed to the second line.
    std::size_t start = sizeof kFirstLine;
    // The last header line ends at blank itself, so start becomes blank + 1 and the loop stops
    // before the replay.
    while (start < blank) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        if (line.compare(0, 5, "name ") == 0) {
            run.name = line.substr(5);
            named = true;
        } else if (line.compare(0, 6, "tries ") == 0) {
            // A count that does not parse leaves counted false, and the whole file is then turned
            // down.
            counted = ParseWholeNumber(line.substr(6), 0, 1000, run.tries);
        }
        start = end + 1;
    }
    run.replay = text.substr(blank + 2);
    if (!named || !counted || run.replay.empty()) return "not a queued run";
    return "";
}

// The file is replaced as a whole, so an interrupted write does not leave half a run in the queue.
std::string Write(const CQueuedRun& run) {
    const std::string text = FormatRun(run);
    int error = 0;
    if (ReplaceFileAtomically(run.path, text.data(), text.size(), SystemFileOps(), &error)) return "";
    return "cannot write " + run.path + " (" + std::strerror(error) + ")";
}
}  // namespace

std::string QueueRun(const std::string& folder, CQueuedRun& run) {
    std::error_code error;
    std::filesystem::create_directories(PathOf(folder), error);
    if (error) return "cannot make the folder " + folder + " (" + error.message() + ")";
    char name[32];
    // The name takes 24 characters and a closing zero, within the 32. The same replay queued again
    // replaces its file, with the new name and tries.
    std::snprintf(name, sizeof name, "run-%016" PRIx64 ".txt", HashBytes(run.replay));
    run.path = folder + "/" + name;
    return Write(run);
}

std::vector<CQueuedRun> QueuedRuns(const std::string& folder, std::vector<std::string>& problems) {
    std::vector<std::string> paths;
    std::error_code error;
    // A folder that does not exist sets error and gives an empty list, not a problem.
    for (std::filesystem::directory_iterator it(PathOf(folder), error), end; !error && it != end; it.increment(error)) {
        const std::string file = TextOf(it->path().filename());
        // More than 8 characters means something stands between "run-" and ".txt".
        if (file.compare(0, 4, "run-") == 0 && file.size() > 8 && file.compare(file.size() - 4, 4, ".txt") == 0)
            paths.push_back(TextOf(it->path()));
    }
    // Folder listings come in no set order. Sorting makes it repeatable, by the hash in the name
    // and so not by the time of play.
    std::sort(paths.begin(), paths.end());
    std::vector<CQueuedRun> runs;
    for (const std::string& path : paths) {
        const CSmallFile file = ReadSmallFile(path, kMostQueuedBytes);
        CQueuedRun run;
        // The text does not hold its own path, and RewriteRun and RemoveRun need it.
        run.path = path;
        const std::string why = file.state != CSmallFile::State::Read ? "cannot be read" : ParseRun(file.bytes, run);
        if (why.empty())
            runs.push_back(std::move(run));
        else
            problems.push_back(path + ": " + why);
    }
    return runs;
}

std::string RewriteRun(const CQueuedRun& run) { return Write(run); }

// A file already missing is no error to remove, so this returns true for it too.
bool RemoveRun(const CQueuedRun& run) {
    std::error_code error;
    std::filesystem::remove(PathOf(run.path), error);
    return !error;
}
