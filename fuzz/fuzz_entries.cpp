// The fuzz target bodies: write the input to a file, read it through the kit with the game's
// readers, and check the results against the input bytes.
#include "fuzz/fuzz_entries.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "content/stage_table.h"
#include "content/text_file.h"
#include "dialogue/message_window.h"
#include "game/game_main.h"
#include "kit/archive.h"
#include "kit/archive_scramble.h"
#include "kit/picture_file.h"
#include "kit/files.h"
#include "kit/recording/recording_kit.h"
#include "kit/utf8.h"
#include "shell/board_link.h"
#include "shell/json_text.h"
#include "shell/replay_file.h"
#include "shell/built_in.h"

namespace {

// One temporary file per process, rewritten with every input and removed at exit.
class CInputFile {
public:
    // mkstemp creates the file and replaces the X's in the pattern with a unique suffix. The
    // descriptor is closed at once because only the name is needed: Write reopens the file by
    // path. When creation fails, path stays empty, so the destructor removes nothing.
    CInputFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tornelle-fuzz-XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        if (fd >= 0) {
            close(fd);
            path = pattern;
        }
    }
    ~CInputFile() {
        if (!path.empty()) std::remove(path.c_str());
    }
    // A copy would hold the same path, and the first of the two to be destroyed would remove the
    // file under the other.
    CInputFile(const CInputFile&) = delete;
    CInputFile& operator=(const CInputFile&) = delete;

    // Writes the bytes and returns the file's path ("" when no file could be made).
    const std::string& Write(const std::uint8_t* data, std::size_t size) {
        // Truncating matters because inputs vary in length: a shorter input would otherwise keep
        // the tail of the one before. Binary mode keeps CR LF and zero bytes as given. The stream
        // is closed as the function returns, so the bytes are in the file before a reader opens
        // it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path;
    }

private:
    std::string path;
};

const std::string& WriteInput(const std::uint8_t* data, std::size_t size) {
    // Made on the first call and kept until the process exits, so the returned reference stays
    // valid. The path is the same for every input, so each call overwrites what the last one
    // wrote.
    static CInputFile file;
    return file.Write(data, size);
}

// One call of ForEachLine's callback: the bytes it handed over and the file line they belong to. A
// line too long for the buffer comes as several pieces with the same fileLine.
struct CPiece {
    std::string text;
    std::int32_t fileLine;
};

std::vector<CPiece> Pieces(const std::string& path, int bufferSize) {
    std::vector<CPiece> pieces;
    ForEachLine(path, bufferSize, [&pieces](const std::string& line, std::int32_t fileLine) {
        pieces.push_back({line, fileLine});
    });
    return pieces;
}

// The pieces read with one buffer size must rebuild the input: each piece's bytes in turn, with
// a CR LF between two pieces exactly where the line number goes up, and at most a CR LF after
// the last piece.
std::string CheckPieces(const std::string& input, const std::vector<CPiece>& pieces, int bufferSize) {
    const std::string where = "buffer " + std::to_string(bufferSize) + ": ";
    std::size_t offset = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const CPiece& piece = pieces[i];
        // A 600-byte buffer may give pieces of at most 599 bytes.
        if (piece.text.size() > static_cast<std::size_t>(bufferSize - 1))
            return where + "piece " + std::to_string(i) + " longer than the buffer allows";
        // offset moves only past bytes that were found in the input, so it never passes the
        // input's end, where compare and substr would throw. A piece running past the end fails
        // the comparison instead.
        if (input.compare(offset, piece.text.size(), piece.text) != 0)
            return where + "piece " + std::to_string(i) + " is not the input's next bytes";
        offset += piece.text.size();
        // The number either stays, for a further piece of the same long line, or goes up by one.
        const std::int32_t expected = i == 0 ? 1 : pieces[i - 1].fileLine;
        if (piece.fileLine != expected && piece.fileLine != expected + 1)
            return where + "piece " + std::to_string(i) + " skips line numbers";
        if (i + 1 < pieces.size() && pieces[i + 1].fileLine == piece.fileLine + 1) {
            if (input.compare(offset, 2, "\r\n") != 0)
                return where + "line " + std::to_string(piece.fileLine) + " counted as ended without a CR LF";
            offset += 2;
        }
    }
    const std::string rest = input.substr(offset);
    // With no pieces at all only an empty input passes; a lone CR LF must have produced a piece.
    if (!rest.empty() && (pieces.empty() || rest != "\r\n")) return where + "the pieces leave input bytes unread";
    return "";
}

// The decimal conversion, done by the C library on the field up to its first zero byte (where
// the conversion stops anyway) and clamped to 32 bits.
std::int32_t ReferenceInt32(const std::string& field) {
    // "12", a zero byte and "34" reads as 12. strtoll itself stops at the limits of long long, so
    // a number too long even for 64 bits still clamps correctly: "99999999999" gives 2147483647. A
    // field without leading digits gives 0.
    const std::string text(field.c_str());
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// The separator must not be empty: every field would then count as holding it. For "a,,b" and ","
// the fields must be "a" and "b", since two separators in a row make no empty field.
std::string CheckSplit(const std::string& text, const std::string& separator) {
    std::string joined;
    for (const std::string& field : Split(text, separator)) {
        if (field.empty()) return "an empty field";
        if (field.find(separator) != std::string::npos) return "a field holds the separator";
        if (ToInt32(field) != ReferenceInt32(field)) return "field \"" + field + "\" converts wrongly";
        joined += field;
    }
    // Without its separators the text is its fields joined.
    std::string stripped;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, separator.size(), separator) == 0) {
            // Together with the loop's own step this moves past the whole separator.
            i += separator.size() - 1;
            continue;
        }
        stripped += text[i];
    }
    if (joined != stripped) return "the fields do not rebuild the text";
    return "";
}

// True when stages 0 to 9 exist with 28 squares of kinds 0 to 5 and non-empty recipes of kinds
// 1 to 5 (a stage with nothing to collect can never be cooked).
bool Playable(const std::vector<CGameMain::CStage>& stages) {
    // Only the first ten stages are judged; further ones may hold anything. The rule is written
    // out here apart from CheckStageTable, so that FuzzStageTable can compare the two answers.
    if (stages.size() < 10) return false;
    for (std::size_t s = 0; s < 10; ++s) {
        if (stages[s].panels.size() != 28 || stages[s].recipe.empty()) return false;
        for (const CGameMain::CPanel& panel : stages[s].panels)
            if (panel.kind < 0 || panel.kind > 5) return false;
        for (std::int32_t kind : stages[s].recipe)
            if (kind < 1 || kind > 5) return false;
    }
    return true;
}

}  // namespace

std::string FuzzLineReader(const std::uint8_t* data, std::size_t size) {
    const std::string& path = WriteInput(data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The two sizes cut long lines differently: a line of 700 bytes must be split with the
    // 600-byte buffer but fits whole in the 1000-byte one.
    for (int bufferSize : {kScriptLineBuffer, kStageLineBuffer}) {
        const std::vector<CPiece> pieces = Pieces(path, bufferSize);
        const std::string problem = CheckPieces(input, pieces, bufferSize);
        if (!problem.empty()) return problem;
        // ReadLines is compared with the script buffer's pieces only, because it must cut long
        // lines at that same size.
        if (bufferSize == kScriptLineBuffer) {
            const std::vector<std::string> lines = ReadLines(path);
            if (lines.size() != pieces.size()) return "ReadLines and the 600-byte pieces differ in number";
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (lines[i] != pieces[i].text) return "ReadLines and the 600-byte pieces differ";
        }
    }
    // Each reader must close what it opened, on its early exits too. RunFuzzEntry installs a new
    // kit for each input, so a handle counted here was opened by this one.
    if (Kit().Files().OpenCount() != 0) return "a file handle was left open";
    return "";
}

std::string FuzzSplit(const std::uint8_t* data, std::size_t size) {
    const std::string& path = WriteInput(data, size);
    // Lets the input choose a separator of its own, a zero byte included. An empty input has no
    // first byte and is tested with the comma alone.
    const std::string firstByte = size > 0 ? std::string(1, static_cast<char>(data[0])) : std::string();
    for (const std::string& line : ReadLines(path)) {
        for (const std::string& separator : {std::string(","), firstByte}) {
            if (separator.empty()) continue;
            const std::string problem = CheckSplit(line, separator);
            if (!problem.empty()) return "separator '" + separator + "': " + problem;
        }
    }
    // Without a separator "a,b" is one field, while an empty text has no fields at all.
    if (Split(std::string(reinterpret_cast<const char*>(data), size), "").size() != (size > 0 ? 1u : 0u))
        return "an empty separator does not give the whole text";
    return "";
}

std::string FuzzStageTable(const std::uint8_t* data, std::size_t size) {
    const std::string& path = WriteInput(data, size);
    CGameMain game;
    game.LoadStages(path);
    // The same file is read a second time as plain rows, to compare the stages against. Row 0 is
    // the header, so stage s comes from row s + 1.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::int32_t> rowLines;
    ReadStageRows(rows, path, &rowLines);

    if (rows.size() != rowLines.size()) return "rows and their line numbers differ in number";
    // The empty case is taken apart because rows.size() is unsigned and 0 - 1 would wrap round to
    // a huge number.
    if (game.stages.size() != (rows.empty() ? 0 : rows.size() - 1)) return "not one stage per row after the header";
    if (game.stageLines.size() != game.stages.size()) return "stages and their line numbers differ in number";
    std::size_t stored = 0;
    for (std::size_t s = 0; s < game.stages.size(); ++s) {
        const CGameMain::CStage& stage = game.stages[s];
        if (game.stageLines[s] != rowLines[s + 1]) return "stage " + std::to_string(s) + " has the wrong line";
        if (stage.collected.size() != stage.recipe.size()) return "collected flags and recipe differ in number";
        for (bool flag : stage.collected)
            if (flag) return "a collected flag is set";
        // A field worth kRecipeEnd (100) is a mark and is stored nowhere; the others land in the
        // recipe or the squares. A recipe of 2, 28 squares and one mark must therefore come from a
        // row of 31 fields.
        std::size_t separators = 0;
        for (const std::string& field : rows[s + 1]) separators += ToInt32(field) == kRecipeEnd ? 1 : 0;
        if (stage.recipe.size() + stage.panels.size() + separators != rows[s + 1].size())
            return "stage " + std::to_string(s) + " does not hold every field but the 100s";
        for (const CGameMain::CPanel& panel : stage.panels)
            if (panel.used || panel.kind == kRecipeEnd) return "a square is used or of kind 100";
        for (std::int32_t kind : stage.recipe)
            if (kind == kRecipeEnd) return "a recipe holds 100";
        stored += stage.recipe.size() + stage.panels.size();
    }
    // Every stored value has a field of its own, and a field takes at least one byte, so a small
    // file cannot grow into a large table.
    if (stored > size) return "more values stored than input bytes";

    const std::string message = CheckStageTable(game.stages, game.stageLines, path);
    // Compared both ways: a playable table must get no message, and an unplayable one, such as a
    // table of nine stages, must get one.
    if (message.empty() != Playable(game.stages))
        return message.empty() ? "the check passed an unplayable table"
                               : "the check refused a playable table: " + message;
    if (!message.empty() && message.compare(0, path.size(), path) != 0)
        return "the check's message does not name the file";
    if (Kit().Files().OpenCount() != 0) return "a file handle was left open";
    return "";
}

std::string FuzzScript(const std::uint8_t* data, std::size_t size) {
    const std::string& path = WriteInput(data, size);
    CMessageWindow window;
    window.Load(path, kScreenWidth, kScreenHeight);
    const std::size_t lines = ReadLines(path).size();

    // No script may move or resize this box. The numbers leave 10 pixels free at the left, right
    // and bottom: kScreenHeight - 160 + 150 is kScreenHeight - 10.
    if (window.messageBox.x != 10 || window.messageBox.y != kScreenHeight - 160 ||
        window.messageBox.width != kScreenWidth - 20 || window.messageBox.height != 150)
        return "the window's box is not the default";
    std::size_t messages = 0, rows = 0, rowBytes = 0;
    for (const CEvent& event : window.events) {
        for (const CMessageData& message : event.messages) {
            ++messages;
            // box is a plain pointer, so it is compared by address with the two boxes it may point
            // to. Null is tested on its own, because a message without an ownBox would otherwise
            // pass with null equal to null.
            if (message.box != &window.messageBox && (message.box == nullptr || message.box != message.ownBox.get()))
                return "a message's box is neither the window's nor its own";
            for (const auto& graphic : message.graphics)
                if (!graphic || graphic->image != -1 || graphic->alpha != 255)
                    return "a picture entry is not the clearing entry";
            rows += message.rows.size();
            for (const std::string& row : message.rows) rowBytes += row.size();
        }
    }
    // Each event and each message needs a script line of its own.
    if (window.events.size() + messages > lines) return "more events and messages than lines";
    // Rows can be empty, so their bytes alone do not bound their number. If each break between
    // rows costs a byte, size bytes make at most size + 1 rows.
    if (rowBytes > size || rows > size + 1) return "more text stored than the input holds";
    if (Kit().Files().OpenCount() != 0) return "a file handle was left open";
    return "";
}

std::string FuzzArchive(const std::uint8_t* data, std::size_t size) {
    // Scrambling the input first keeps the fuzzer's inputs (and its seeds) plain zip files.
    std::vector<std::uint8_t> bytes(data, data + size);
    // CArchive gets the same key below and undoes this, so the reader sees the input's own bytes.
    ScrambleArchive(bytes.data(), bytes.size(), kArchiveKey);
    const CArchive archive(std::move(bytes), kArchiveKey);
    const std::vector<std::string> names = archive.Entries();
    // Most byte strings are no zip file, so failing to open is allowed, as long as nothing is
    // listed.
    if (!archive.Mounted() && !names.empty()) return "an archive that did not open lists entries";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!CArchive::IsContentPath(names[i])) return "a listed entry is not a content path: " + names[i];
        // Strictly rising names rule out duplicates as well as a wrong order.
        if (i > 0 && !(names[i - 1] < names[i])) return "the entries are not sorted and distinct";
        std::vector<std::uint8_t> first, second;
        // A listed entry may fail to read, for example when its data is damaged, but it must fail
        // the same way twice and leave the output empty.
        const bool read = archive.Read(names[i], first);
        if (archive.Read(names[i], second) != read || first != second) return "an entry reads differently twice";
        if (!read && !first.empty()) return "a failed read left bytes behind";
    }
    // Parent, absolute, backslash, dot and empty paths must be refused even when the zip holds an
    // entry of that very name.
    std::vector<std::uint8_t> outside;
    for (const char* path : {"../x", "/x", "a\\b", "./a", ""})
        if (archive.Read(path, outside) || !outside.empty()) return std::string("a path outside was read: ") + path;
    return "";
}

std::string FuzzPicture(const std::uint8_t* data, std::size_t size) {
    const std::string& path = WriteInput(data, size);
    int headerWidth = 0, headerHeight = 0;
    // Taken from the bytes in memory, apart from the kit's own load from the file, to give the
    // refusal and size the load must agree with.
    const LoadFailure header = ReadPngHeader(data, size, &headerWidth, &headerHeight);
    const int handle = Kit().LoadImage(path);
    const LoadFailure failure = Kit().LastLoadFailure();
    if ((handle == -1) != (failure != LoadFailure::None)) return "a handle and a failure, or neither";
    // A header refused here must be the load's reason too. A header that passes may still fail
    // later, in the picture's data.
    if (header != LoadFailure::None && failure != header) return "the decoder was reached past a refusing header";
    // Loading again shows that a failed load left nothing behind that a later one would take for a
    // picture.
    if (handle == -1) return Kit().LoadImage(path) == -1 ? "" : "a second load succeeded";
    int w = 0, h = 0;
    if (Kit().ImageSize(handle, &w, &h) != 0) return "no size for a loaded picture";
    if (w != headerWidth || h != headerHeight) return "the decoded size differs from the header's";
    if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide) return "a size outside the bounds";
    return "";
}

std::string FuzzReplay(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CReplayRecord record;
    const std::string why = ParseReplay(text, record);
    CReplayRecord fromFile;
    const std::string fileWhy = ReadReplayFile(WriteInput(data, size), fromFile);
    // Even the refusals must match word for word, so the file reader adds no reason of its own
    // here.
    if (fileWhy != why) return "the file and its text read differently: \"" + fileWhy + "\" and \"" + why + "\"";
    if (!why.empty()) {
        // rfind from position 0 can match only at the start, so this tests the prefix.
        if (why.rfind("line ", 0) != 0 && why.rfind("it ", 0) != 0) return "a refusal that names no line: " + why;
        return "";
    }
    for (const std::vector<int>* frames : {&record.presses, &record.skips})
        for (std::size_t i = 0; i < frames->size(); ++i) {
            const int frame = (*frames)[i];
            if (frame < 1 || frame > kMaxReplayFrames) return "a frame outside 1 to the most";
            if (i > 0 && frame <= (*frames)[i - 1]) return "frames that do not rise";
        }
    // The frames were just found to rise, so each list's last one is its greatest. With presses at
    // 30 and 90 and a skip at 120, last is 120 and the record may run to 120 +
    // kFramesPastLastPress.
    const int last =
        std::max(record.presses.empty() ? 0 : record.presses.back(), record.skips.empty() ? 0 : record.skips.back());
    if (record.frames < 0 || record.frames - last > kFramesPastLastPress) return "frames beyond the game's reach";
    if (record.stage != -1 && (record.stage < 1 || record.stage > kStages)) return "a stage outside the game's";
    CReplayRecord again;
    if (!ParseReplay(FormatReplay(record), again).empty()) return "its own text refused";
    // Comparing the two texts covers all that FormatReplay writes; the frame lists are also
    // compared directly, so a loss in the writing itself shows.
    if (FormatReplay(again) != FormatReplay(record) || again.presses != record.presses || again.skips != record.skips)
        return "written and read again, it changed";
    return "";
}

// The size is fixed in the header too, so a new target means changing both; an entry left out
// would have a null name and function.
const CFuzzTarget kFuzzTargets[8] = {
    {"line_reader", FuzzLineReader}, {"split", FuzzSplit},
    {"stage_table", FuzzStageTable}, {"script", FuzzScript},
    {"archive", FuzzArchive},        {"picture", FuzzPicture},
    {"replay", FuzzReplay},          {"board_answer", FuzzBoardAnswer},
};

namespace {
// Checks a tree's strings and depth; "" or the first fault.
std::string CheckJson(const CJson& json, int depth) {
    // The root is at depth 0 and each level adds one. This test comes before the recursion, so it
    // also bounds the check's own use of the stack.
    if (depth > kMostJsonDepth + 1) return "nested past the bound";
    // Pointers into the tree, so that a value's text and its member names go through the same test
    // without being copied.
    std::vector<const std::string*> strings;
    if (json.kind == CJson::String) strings.push_back(&json.text);
    for (const auto& member : json.members) strings.push_back(&member.first);
    for (const std::string* text : strings) {
        if (!IsUtf8(*text)) return "a string that is not UTF-8";
        CJson again;
        // Quoting and parsing must give back the same bytes, whatever escapes the quoting needs.
        if (!ParseJson(JsonQuoted(*text), again).empty() || again.text != *text) return "a string not read back";
    }
    for (const CJson& item : json.items)
        if (const std::string why = CheckJson(item, depth + 1); !why.empty()) return why;
    for (const auto& member : json.members)
        if (const std::string why = CheckJson(member.second, depth + 1); !why.empty()) return why;
    return "";
}
}  // namespace

std::string FuzzBoardAnswer(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CJson json;
    const std::string why = ParseJson(text, json);
    // Refusing the text is fine, but the message must say at which byte.
    if (!why.empty()) return why.rfind("at byte ", 0) == 0 ? "" : "a refusal that names no place: " + why;
    if (const std::string fault = CheckJson(json, 0); !fault.empty()) return fault;
    CHttpAnswer answer;
    // The body is valid JSON here but need not hold a reason: "[]" is such a body. BoardReason
    // must still find something to tell the player.
    answer.status = 400;
    answer.body = text;
    if (BoardReason(answer).empty()) return "an error answer without a reason";
    return "";
}

int RunFuzzEntry(FuzzEntry entry, const std::uint8_t* data, std::size_t size) {
    CRecordingKit kit;  // fresh for every input, so nothing it records piles up
    // The targets reach the kit through Kit(), so it must be installed before entry runs.
    UseKit(&kit);
    const std::string problem = entry(data, size);
    // Uninstalled before kit goes out of scope, or Kit() would be left with a pointer to a
    // destroyed object. problem is a string of its own and outlives this.
    UseKit(nullptr);
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz property failed: %s\n", problem.c_str());
        // libFuzzer takes the abort for a crash and saves the input that caused it.
        std::abort();
    }
    return 0;
}
