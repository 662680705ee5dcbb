// Telling a script line's kind from its tags.
#include "dialogue/script_line.h"

namespace {

struct CTag {
    const char* text;
    ScriptLineKind kind;
};

// Table order decides, not position in the line: a line holding "<w>" and later "<event>" is an
// Event, with tagPosition pointing at the later tag.
const CTag kTags[] = {
    {"<event>", ScriptLineKind::Event}, {"<face>", ScriptLineKind::Face},     {"<w>", ScriptLineKind::Box},
    {"<g>", ScriptLineKind::Graphic},   {"<bg>", ScriptLineKind::Background}, {"<option>", ScriptLineKind::Option},
};

}  // namespace

CScriptLine ClassifyScriptLine(const std::string& line) {
    for (const CTag& tag : kTags) {
        const std::size_t found = line.find(tag.text);
        // The returned tag points into static text, so it outlives line.
        if (found != std::string::npos)
            return CScriptLine{tag.kind, std::char_traits<char>::length(tag.text), found, tag.text};
    }
    return CScriptLine{};
}
