// The content checker's findings: one problem per line, "path:line: error: what" (or without the
// line for a file as a whole), collected in order and counted.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct CCheckProblem {
    std::string path;       // the content path, as the game names it: "file/stage.csv"
    std::int32_t line = 0;  // the file line from 1, 0 for the file as a whole
    bool error = true;      // false: a warning
    std::string text;       // what is wrong and what to do
};

class CCheckReport {
public:
    void Error(const std::string& path, std::int32_t line, const std::string& text) { Add(path, line, true, text); }
    void Warning(const std::string& path, std::int32_t line, const std::string& text) { Add(path, line, false, text); }

    const std::vector<CCheckProblem>& Problems() const { return problems; }
    int Errors() const { return errors; }
    int Warnings() const { return warnings; }

    // One problem as a line, its content path's first part ("file") replaced by shownRoot, the
    // folder or archive as the user named it: "mine/stage.csv:3: error: ...".
    static std::string Format(const CCheckProblem& problem, const std::string& shownRoot);
    // "2 errors, 1 warning" or "no problems".
    std::string Summary() const;

private:
    void Add(const std::string& path, std::int32_t line, bool error, const std::string& text);

    std::vector<CCheckProblem> problems;
    int errors = 0;
    int warnings = 0;
};
