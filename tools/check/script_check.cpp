// The content checker's look at the script and the font: the script's bytes (line ends,
// Shift-JIS), its lines as the parser classifies them, its events, and every message measured
// with the game's font against its box by the message window's layout.
#include <string>
#include <vector>

#include "content/text_faults.h"
#include "content/text_file.h"
#include "dialogue/message_layout.h"
#include "dialogue/message_window.h"
#include "dialogue/script_line.h"
#include "content/rules.h"
#include "kit/files.h"
#include "kit/kit.h"
#include "kit/sjis.h"
#include "shell/asset_catalogue.h"
#include "shell/game_font.h"
#include "tools/check/content_check.h"

namespace {

// "event 13, message 2": events numbered as the game starts them, messages from 1.
std::string MessageName(std::size_t event, std::size_t message) {
    return "event " + std::to_string(event) + ", message " + std::to_string(message + 1);
}

// Looks at the script's lines one by one as the parser meets them: over-long lines, tags not at
// the start of their line and lines outside any message.
void CheckLines(CCheckReport& report) {
    bool inEvent = false, inMessage = false;
    std::int32_t previousLine = 0;
    ForEachLine(kScriptPath, kScriptLineBuffer, [&](const std::string& line, std::int32_t fileLine) {
        if (fileLine == previousLine)
            report.Error(kScriptPath, fileLine,
                         "longer than the " + std::to_string(kScriptLineBuffer - 1) +
                             " bytes the game reads at once: the rest is read as a line of its own; break it with a "
                             "new line");
        previousLine = fileLine;
        const CScriptLine kind = ClassifyScriptLine(line);
        if (kind.tagPosition > 0)
            report.Error(kScriptPath, fileLine,
                         std::string("the tag ") + kind.tag +
                             " is not at the start of the line: the game reads the "
                             "line as that tag all the same and cuts its first " +
                             std::to_string(kind.tagLength) + " bytes; text cannot hold a tag");
        if (kind.kind == ScriptLineKind::Event) {
            inEvent = true;
            inMessage = false;
        } else if (kind.kind == ScriptLineKind::Face) {
            inMessage = inEvent;
        }
        if (!inMessage && kind.kind != ScriptLineKind::Event && !(kind.kind == ScriptLineKind::Face && inEvent) &&
            !line.empty())
            report.Warning(kScriptPath, fileLine,
                           inEvent ? "before the event's first <face> line, which starts a message: the game skips it"
                                   : "before the first <event> line: the game skips it");
    });
}

// The events the game starts: every one there, each with a message; those past them are never shown.
void CheckEvents(CCheckReport& report, const CMessageWindow& window) {
    const std::size_t needed = static_cast<std::size_t>(kScriptEvents);
    if (window.events.size() < needed)
        report.Error(kScriptPath, 0,
                     std::to_string(window.events.size()) + " events, the game starts " + std::to_string(needed) +
                         ": 0 to " + std::to_string(kStoryPages - 1) + " are the story's pages, " +
                         std::to_string(kFirstStageEvent) + " to " + std::to_string(kScriptEvents - 1) +
                         " the stages' messages; add <event> lines");
    for (std::size_t e = 0; e < window.events.size(); ++e) {
        const CEvent& event = window.events[e];
        if (e >= needed)
            report.Warning(kScriptPath, event.line,
                           "event " + std::to_string(e) + " is never shown: the game starts events 0 to " +
                               std::to_string(kScriptEvents - 1));
        else if (event.messages.empty())
            report.Error(kScriptPath, event.line,
                         "event " + std::to_string(e) +
                             " has no message (a <face> line starts one): the window stays "
                             "empty when the game shows it");
    }
}

// The first character of a row the font cannot draw, in UTF-8; "" when it draws them all.
std::string FirstUndrawable(int font, const std::string& row) {
    // Most rows draw whole: asked once, the font answers for all of them.
    if (GameFontCanDraw(font, row)) return "";
    static const CSjisConverter converter;
    for (std::size_t i = 0; i < row.size();) {
        const std::size_t length =
            CFileLayer::IsLeadByte(static_cast<std::uint8_t>(row[i])) && i + 1 < row.size() ? 2 : 1;
        const std::string character = row.substr(i, length);
        if (!GameFontCanDraw(font, character)) return converter.ToUtf8(character);
        i += length;
    }
    return "";
}

// Every message inside its box: the rows the box holds, each row's width in the game's font.
void CheckMessages(CCheckReport& report, const CMessageWindow& window, int font) {
    for (std::size_t e = 0; e < window.events.size(); ++e) {
        const std::vector<CMessageData>& messages = window.events[e].messages;
        for (std::size_t m = 0; m < messages.size(); ++m) {
            const CMessageData& message = messages[m];
            const CWindowBox& box = message.box ? *message.box : window.messageBox;
            const std::string name = MessageName(e, m);
            if (message.ownBox &&
                (box.x < 0 || box.y < 0 || box.x + box.width > kScreenWidth || box.y + box.height > kScreenHeight))
                report.Warning(kScriptPath, message.line,
                               name + ": its <w> box reaches past the " + std::to_string(kScreenWidth) + " x " +
                                   std::to_string(kScreenHeight) + " screen");
            const std::size_t rowsInside = static_cast<std::size_t>(RowsInside(box.height));
            if (message.rows.size() > rowsInside)
                report.Error(kScriptPath, message.rowLines[rowsInside],
                             name + ": " + std::to_string(message.rows.size()) + " rows, its box holds " +
                                 std::to_string(rowsInside) + "; the rest is drawn below it");
            const int widest = RowWidthInside(box.width);
            for (std::size_t r = 0; r < message.rows.size(); ++r) {
                const std::string& row = message.rows[r];
                if (font != -1) {
                    const std::string missing = FirstUndrawable(font, row);
                    if (!missing.empty())
                        report.Error(kScriptPath, message.rowLines[r],
                                     name + ": the font has no \"" + missing +
                                         "\", and the game refuses to start "
                                         "with a font that cannot draw the script");
                }
                const int width = Kit().TextWidth(row, window.textFont);
                if (width > widest)
                    report.Error(kScriptPath, message.rowLines[r],
                                 name + ", row " + std::to_string(r + 1) + ": " + std::to_string(width) + " px wide, " +
                                     std::to_string(width - widest) + " px over the " + std::to_string(widest) +
                                     " px its box holds; shorten it or move words to another row");
            }
        }
    }
}

}  // namespace

void CheckScriptAndFont(CCheckReport& report) {
    // The window and the font are set up in loading's order, so faces resolve as in the game.
    CMessageWindow window;
    window.Load(kScriptPath, kScreenWidth, kScreenHeight);
    window.PlaceAsDialogue();
    const int font = LoadGameFont();
    if (font == -1)
        report.Error(kFontPath, 0, "not found, or not a font: the game refuses to start; copy a TrueType font here");
    else if (!GameFontCanDraw(font, ""))
        report.Error(kFontPath, 0, "cannot draw the digits of the score: the game refuses to start");

    const std::string tooLarge = TextFileSizeProblem(kScriptPath);
    if (!tooLarge.empty()) {
        report.Error(kScriptPath, 0,
                     tooLarge.substr(std::string(kScriptPath).size() + 2) + ": the game shows no dialogue");
        return;
    }
    std::vector<std::uint8_t> bytes;
    if (!Kit().Files().ReadAll(kScriptPath, bytes)) {
        report.Error(kScriptPath, 0, "not found: the game shows no dialogue");
        return;
    }
    const CEncodingFault encoding = FindEncodingFault(bytes);
    if (encoding.kind != CEncodingFault::None)
        report.Error(kScriptPath, encoding.line,
                     EncodingFaultText(encoding) + ": the game shows it garbled; save the file as Shift-JIS (CP932)");
    const CLineEndSurvey lineEnds = SurveyLineEnds(bytes);
    if (lineEnds.ends == LineEnds::LfOnly || lineEnds.ends == LineEnds::CrOnly) {
        // The game reads the whole file as a few long lines: nothing else means anything.
        report.Error(kScriptPath, 0, LineEndFault(lineEnds, "script") + ": the game runs its lines together");
        return;
    }
    if (lineEnds.ends == LineEnds::Mixed)
        report.Error(kScriptPath, lineEnds.strayLine, LineEndFault(lineEnds, "script"));
    CheckLines(report);
    CheckEvents(report, window);
    CheckMessages(report, window, font);
}
