// The kinds of line of a message script and how a line's kind is told: by the first of the six
// tags found anywhere in it. Shared by the script parser and the content checker.
#pragma once

#include <cstddef>
#include <string>

// The kinds of script line, in the order their tags are looked for.
enum class ScriptLineKind { Event, Face, Box, Graphic, Background, Option, Text };

// The row break of text lines; it may appear anywhere in text.
constexpr const char* kRowBreak = "<p>";

struct CScriptLine {
    ScriptLineKind kind = ScriptLineKind::Text;
    std::size_t tagLength = 0;    // bytes the parser cuts from the line's front; 0 for text
    std::size_t tagPosition = 0;  // where the tag was found: anything but 0 is a misplaced tag
    const char* tag = "";         // the tag itself, "" for text
};

// The kind of a line: the first tag of the table found anywhere in it.
CScriptLine ClassifyScriptLine(const std::string& line);
