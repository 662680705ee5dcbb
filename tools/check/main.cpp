// tornelle-check: checks a content folder or its archive the way the game reads it and prints one
// line per problem, "path:line: error|warning: what is wrong and what to do", then a summary.
// Exit 0 without errors (warnings allowed), 1 with errors, 2 for bad usage.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/host.h"
#include "kit/output_file.h"
#include "shell/built_in.h"
#include "tools/check/content_check.h"

namespace {

// The usage on standard error with exit code 2, or asked for (--help) on standard output with 0.
int Usage(bool asked = false) {
    std::fprintf(asked ? stdout : stderr,
                 "usage: tornelle-check [FOLDER | ARCHIVE.%s]\n"
                 "  checks the content folder (file when none is named, else file.%s) as the game reads it\n",
                 kArchiveExtension, kArchiveExtension);
    return asked ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) return Usage(true);
    if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0].substr(0, 1) == "-")) return Usage();
    std::string target = arguments.size() == 1 ? arguments[0] : "file";
    std::error_code error;
    if (arguments.empty() && !std::filesystem::is_directory(PathOf(target), error))
        target = std::string("file.") + kArchiveExtension;
    while (target.size() > 1 && target.back() == '/') target.pop_back();

    CCheckReport report;
    std::string problem;
    if (!CheckContentAt(target, report, problem)) {
        std::fprintf(stderr, "tornelle-check: %s\n", problem.c_str());
        return 1;
    }
    PrintReport(report, target, stdout);
    const std::string unsaid = FlushStandardOutput();
    if (!unsaid.empty()) {
        std::fprintf(stderr, "tornelle-check: cannot write %s\n", unsaid.c_str());
        return 1;
    }
    return report.Errors() > 0 ? 1 : 0;
}
