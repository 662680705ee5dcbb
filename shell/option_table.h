// A command line read by a table of options, one row per option: the program and the tools
// each give their own table and record, and share the reading and the usage lines.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// One option of a table that reads into the record T.
template <typename T>
struct COptionRow {
    const char* name;       // with its leading "--"
    const char* valueName;  // null for an option without a value
    const char* help;
    // Takes the option's value (empty without one) into options; "" or why the value is bad.
    std::function<std::string(T& options, const std::string& value)> apply;
};

// Reads arguments into options by the table's rows: "--name", "--name value" or "--name=value".
// Returns "" with options filled, or what is wrong (an unknown option, a missing or bad value, a
// stray argument).
template <typename T, typename Rows>
std::string ParseOptionTable(const std::vector<std::string>& arguments, const Rows& rows, T& options) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const COptionRow<T>* row = nullptr;
        if (argument.compare(0, 2, "--") == 0)
            for (const COptionRow<T>& candidate : rows)
                if (name == candidate.name) row = &candidate;
        if (!row) return "unknown option \"" + argument + "\"";
        std::string value;
        if (row->valueName) {
            if (equals != std::string::npos)
                value = argument.substr(equals + 1);
            else if (i + 1 < arguments.size())
                value = arguments[++i];
            else
                return name + " needs a value (" + row->valueName + ")";
        } else if (equals != std::string::npos) {
            return name + " takes no value";
        }
        const std::string why = row->apply(options, value);
        if (!why.empty()) return why;
    }
    return "";
}

// The usage's option lines: "  --name VALUE", padded to a column, then the help, one a line.
template <typename Rows>
std::string OptionLines(const Rows& rows) {
    std::string text;
    for (const auto& row : rows) {
        std::string synopsis = std::string("  ") + row.name + (row.valueName ? std::string(" ") + row.valueName : "");
        synopsis.resize(std::max<std::size_t>(synopsis.size() + 2, 32), ' ');
        text += synopsis + row.help + "\n";
    }
    return text;
}
