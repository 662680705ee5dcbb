// Collecting, counting and writing out the content checker's problems.
#include "tools/check/check_report.h"

// Error and Warning both end here, so the two counts stay in step with the list.
void CCheckReport::Add(const std::string& path, std::int32_t line, bool error, const std::string& text) {
    problems.push_back(CCheckProblem{path, line, error, text});
    (error ? errors : warnings) += 1;
}

std::string CCheckReport::Format(const CCheckProblem& problem, const std::string& shownRoot) {
    const std::size_t slash = problem.path.find('/');
    std::string path = problem.path;
    // The tail keeps its leading slash, so a shownRoot ending in one would double it; a path
    // without a slash, such as "file.dat", is replaced whole.
    if (!shownRoot.empty()) path = slash == std::string::npos ? shownRoot : shownRoot + problem.path.substr(slash);
    std::string text = path;
    if (problem.line > 0) text += ":" + std::to_string(problem.line);
    return text + (problem.error ? ": error: " : ": warning: ") + problem.text;
}

std::string CCheckReport::Summary() const {
    if (errors == 0 && warnings == 0) return "no problems";
    // Zero takes the plural too: a lone warning gives "0 errors, 1 warning".
    auto count = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
    return count(errors, "error") + ", " + count(warnings, "warning");
}
