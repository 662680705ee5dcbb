// The message window's loading: its defaults, its text font and the parser of the message
// script, which turns script lines into events, messages, boxes and picture entries.
#include <cstddef>
#include <cstdio>

#include "content/text_file.h"
#include "dialogue/message_layout.h"
#include "dialogue/message_window.h"
#include "dialogue/script_line.h"
#include "kit/kit.h"

namespace {

// Defaults of a message and of the window's boxes.
constexpr std::int32_t kDefaultAlpha = 150;

CWindowBox BlackBox(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t alpha) {
    const std::uint32_t black = CKit::Colour(0, 0, 0);
    return CWindowBox{x, y, width, height, black, alpha, black, 1};
}

// Applies a "<w>" line: x, y, width, height, colour (-1 black), alpha (-1 150). Lines with fewer
// than six fields are skipped; fields after the sixth are ignored.
void ApplyBox(CMessageData& message, const std::vector<std::string>& fields) {
    if (fields.size() < 6) return;
    const std::int32_t colour = ToInt32(fields[4]);
    const std::int32_t alpha = ToInt32(fields[5]);
    auto box = std::make_unique<CWindowBox>(BlackBox(ToInt32(fields[0]), ToInt32(fields[1]), ToInt32(fields[2]),
                                                     ToInt32(fields[3]), alpha == -1 ? kDefaultAlpha : alpha));
    if (colour != -1) box->fillColour = static_cast<std::uint32_t>(colour);
    message.ownBox = std::move(box);
    message.box = message.ownBox.get();
}

// Applies a "<g>" line: one field (picture index) or four (index, x, y, alpha). A negative index
// adds the clearing entry; this game has no pictures, so other indices and other field counts
// store nothing.
void ApplyGraphic(CMessageData& message, const std::vector<std::string>& fields) {
    if (fields.size() != 1 && fields.size() < 4) return;
    if (ToInt32(fields[0]) >= 0) return;
    message.graphics.push_back(std::make_unique<CGraphic>());  // image -1 at (0, 0), alpha 255
}

// Adds the rows of a text line: the text between "<p>" breaks, the last one even when empty.
void AddRows(CMessageData& message, const std::string& line, std::int32_t fileLine) {
    const std::string rowBreak = kRowBreak;
    std::size_t start = 0;
    for (std::size_t found; (found = line.find(rowBreak, start)) != std::string::npos; start = found + rowBreak.size())
        message.rows.push_back(line.substr(start, found - start));
    message.rows.push_back(line.substr(start));
    message.rowLines.resize(message.rows.size(), fileLine);
}

}  // namespace

void CMessageWindow::Load(const std::string& path, int screenWidth, int screenHeight) {
    messageBox = BlackBox(10, screenHeight - 160, screenWidth - 20, 150, kDefaultAlpha);
    faceBox = BlackBox(10, screenHeight - 285, 120, 120, kDefaultAlpha);
    // The kit's default face, charset and edge size (-1), anti-aliased, not italic.
    textFont = Kit().CreateFont("", kTextSize, 0, kFontAntialias, -1, -1, false);
    textColour = CKit::Colour(255, 255, 255);
    lineHeight = kRowPitch;
    currentEvent = kIdle;
    messageTimer = 0;
    advanceKey = kKeySpace;
    inputMode = 0;
    currentMessage = 0;

    // The parser's cursors: the last event appended by this script and the last message
    // appended to it, -1 while there is none. Lines with nothing to apply to are skipped.
    std::ptrdiff_t eventCursor = -1;
    std::ptrdiff_t messageCursor = -1;
    const std::string tooLarge = path.empty() ? "" : TextFileSizeProblem(path);
    if (!tooLarge.empty()) std::fprintf(stderr, "tornelle: warning: %s; the dialogue stays empty\n", tooLarge.c_str());
    ForEachLine(path, kScriptLineBuffer, [&](const std::string& line, std::int32_t fileLine) {
        const CScriptLine kind = ClassifyScriptLine(line);
        const std::string argument = line.substr(kind.tagLength);
        if (kind.kind == ScriptLineKind::Event) {
            events.push_back(CEvent{ToInt32(argument), {}, fileLine});
            eventCursor = static_cast<std::ptrdiff_t>(events.size()) - 1;
            messageCursor = -1;
            return;
        }
        if (eventCursor < 0) return;
        std::vector<CMessageData>& messages = events[static_cast<std::size_t>(eventCursor)].messages;
        if (kind.kind == ScriptLineKind::Face) {
            messages.emplace_back();
            CMessageData& added = messages.back();
            added.face = ToInt32(argument);
            added.box = &messageBox;
            added.line = fileLine;
            messageCursor = static_cast<std::ptrdiff_t>(messages.size()) - 1;
            return;
        }
        if (messageCursor < 0) return;
        CMessageData& message = messages[static_cast<std::size_t>(messageCursor)];
        switch (kind.kind) {
            case ScriptLineKind::Box: ApplyBox(message, Split(argument, ",")); break;
            case ScriptLineKind::Graphic: ApplyGraphic(message, Split(argument, ",")); break;
            case ScriptLineKind::Background: message.background = ToInt32(argument); break;
            case ScriptLineKind::Option: message.optionBox = ToInt32(argument); break;
            case ScriptLineKind::Text: AddRows(message, line, fileLine); break;
            case ScriptLineKind::Event:
            case ScriptLineKind::Face: break;
        }
    });
}
