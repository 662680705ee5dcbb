// Replays as text: writing, reading (line by line, refusing what would not play) and the file.
#include "shell/replay_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "content/rules.h"
#include "kit/atomic_file.h"
#include "kit/kit.h"
#include "kit/numbers.h"
#include "kit/small_file.h"
#include "shell/content_location.h"
#include "shell/key_value_lines.h"

namespace {
// Turns a CReplayRecord into "key value" text and back, and keeps finished games in a folder.
// ParseReplay passes the lines to ApplyLine one at a time, then checks what only the whole text
// can show: that seed and frames were given, that start suits the mode, and that the run ends soon
// enough after its last input. ReadReplayFile puts size and file checks before that, and
// KeepReplay uses it to compare a new score with the best one kept. Press and skip lists must stay
// in rising order, as the lookups search them by halves.
std::string JoinFrames(const std::vector<int>& frames) {
    std::string text;
    for (int frame : frames) text += (text.empty() ? "" : ",") + std::to_string(frame);
    return text;
}

bool IsHash(const std::string& text) {
    // Capital hex digits are refused, so a hash has one spelling.
    return text.size() == 16 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Reads one "key value" line into record; "" or why not.
std::string ApplyLine(const std::string& key, const std::string& value, CReplayRecord& record) {
    if (key == "seed") {
        if (!ParseUnsigned64(value, record.seed)) return "seed takes a whole number";
    } else if (key == "press" || key == "skip") {
        // The rising order asked for here is what ButtonsAt and SkipsBefore rely on, and it makes
        // the last entry the latest frame for ParseReplay.
        if (!ParseFrameList(value, kMaxReplayFrames, key == "press" ? record.presses : record.skips))
            return key + " takes rising frame numbers from 1, comma-separated";
    } else if (key == "frames") {
        if (!ParseWholeNumber(value, 0, kMaxReplayFrames, record.frames)) return "frames takes a whole number";
    } else if (key == "score") {
        if (!ParseWholeNumber(value, 0, INT32_MAX, record.score)) return "score takes a whole number";
    } else if (key == "stage") {
        if (!ParseWholeNumber(value, 1, kStages, record.stage))
            return "stage takes a number from 1 to " + std::to_string(kStages);
    } else if (key == "result") {
        if (value != "won" && value != "lost") return "result takes won or lost";
        record.result = value;
    } else if (key == "date") {
        // As the game writes it ("2026-12-18T02:10:00Z"); any short printable text is kept.
        if (value.size() > 64 || !std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
            return "date takes a short text of printable characters";
        record.date = value;
    } else if (key == "mode") {
        if (value != "normal" && value != "practice") return "mode takes normal or practice";
        record.practice = value == "practice";
    } else if (key == "start") {
        if (!ParseWholeNumber(value, 1, kStages, record.start))
            return "start takes a number from 1 to " + std::to_string(kStages);
    } else if (key == "stages" || key == "script") {
        if (!IsHash(value)) return key + " takes 16 hex digits";
        (key == "stages" ? record.content.stages : record.content.script) = value;
    }
    // An unknown key also ends here and is passed over, unlike in the records' text, where it is
    // refused.
    return "";
}
}  // namespace

// A press lasts one frame: with presses 12 and 340, frame 12 gives kMouseLeft and frame 13 gives
// 0. An unsorted list could miss a press.
int CReplayRecord::ButtonsAt(int frame) const {
    return std::binary_search(presses.begin(), presses.end(), frame) ? kMouseLeft : 0;
}

bool CReplayRecord::SkipsBefore(int frame) const { return std::binary_search(skips.begin(), skips.end(), frame); }

std::string FormatReplay(const CReplayRecord& record) {
    std::string text = "# Tornelle replay: tornelle --watch FILE plays it\n";
    text += "seed " + std::to_string(record.seed) + "\n";
    // A game's replay reads as it did before practice games had any.
    if (record.practice) text += "mode practice\nstart " + std::to_string(record.start) + "\n";
    text += "press " + JoinFrames(record.presses) + "\n";
    if (!record.skips.empty()) text += "skip " + JoinFrames(record.skips) + "\n";
    text += "frames " + std::to_string(record.frames) + "\n";
    // Unset values are left out, since ApplyLine would refuse a score of -1 or a stage below 1
    // when the text is read back.
    if (record.score >= 0) text += "score " + std::to_string(record.score) + "\n";
    if (record.stage >= 1) text += "stage " + std::to_string(record.stage) + "\n";
    if (!record.result.empty()) text += "result " + record.result + "\n";
    if (!record.date.empty()) text += "date " + record.date + "\n";
    if (!record.content.stages.empty()) text += "stages " + record.content.stages + "\n";
    if (!record.content.script.empty()) text += "script " + record.content.script + "\n";
    return text;
}

std::string ParseReplay(const std::string& text, CReplayRecord& record) {
    if (text.find('\0') != std::string::npos) return "it is not a replay";  // a binary file
    CReplayRecord read;
    // Flags are needed because 0 is a valid seed and a valid number of frames, so the values
    // cannot show whether their lines were there.
    bool seed = false, frames = false;
    const std::string why = ReadKeyValueLines(text, [&](const std::string& key, const std::string& value, int number) {
        const std::string refused = ApplyLine(key, value, read);
        if (!refused.empty()) return "line " + std::to_string(number) + ": " + refused;
        seed |= key == "seed";
        frames |= key == "frames";
        return std::string();
    });
    if (!why.empty()) return why;
    if (!seed || !frames) return !seed ? "it gives no seed" : "it gives no frames";
    // Checked after the last line because start may come before mode in the text.
    if (!read.practice && read.start != 1) return "only a practice game (mode practice) starts past stage 1";
    // With presses at 100 and 900 and a skip at 40, last is 900 and up to 4500 frames are
    // accepted; 4501 are refused. With no input last is 0, which allows 3600.
    const int last =
        std::max(read.presses.empty() ? 0 : read.presses.back(), read.skips.empty() ? 0 : read.skips.back());
    if (read.frames - last > kFramesPastLastPress)
        return "it asks for " + std::to_string(read.frames) + " frames, but a game ends within " +
               std::to_string(kFramesPastLastPress) + " frames of its last press (frame " + std::to_string(last) +
               "): at most " + std::to_string(last + kFramesPastLastPress);
    // Only a text that passed every check reaches the caller's record; a refused one leaves it
    // unchanged.
    record = std::move(read);
    return "";
}

std::string ReadReplayFile(const std::string& path, CReplayRecord& record) {
    // One byte over the limit is asked for, so that a larger file is refused below and not parsed
    // as if it were whole.
    const CSmallFile file = ReadSmallFile(path, kMaxReplayBytes + 1);
    switch (file.state) {
        case CSmallFile::State::Missing: return "there is no such file";
        case CSmallFile::State::NotRegular: return "it is not a file";
        case CSmallFile::State::Failed: return std::string("it cannot be read (") + std::strerror(file.error) + ")";
        case CSmallFile::State::Read: break;
    }
    if (file.bytes.size() > kMaxReplayBytes) return "it is larger than a replay can be";
    return ParseReplay(file.bytes, record);
}

std::string KeepReplay(const std::string& folder, const CReplayRecord& record) {
    const std::string last = folder + "/last.replay", best = folder + "/best.replay";
    if (!MakeScoreFolder(last)) return "cannot make the folder " + folder;
    const std::string text = FormatReplay(record);
    // Gives "" or the reason, so the calls below can go on after a failure and still report it.
    auto write = [&](const std::string& path) {
        int error = 0;
        if (ReplaceFileAtomically(path, text.data(), text.size(), SystemFileOps(), &error)) return std::string();
        return "cannot write " + path + " (" + std::strerror(error) + ")";
    };
    // Returns before best.replay is looked at, so a practice score is never compared with a
    // game's.
    if (record.practice) return write(folder + "/practice.replay");  // never a game's last or best
    // The first failure is the one returned; the later writes are still tried.
    std::string why = write(last);
    if (record.daily) {
        const std::string dailyWhy = write(folder + "/daily.replay");
        if (why.empty()) why = dailyWhy;
    }
    CReplayRecord kept;
    // A missing or unreadable best is replaced whatever the new score. A kept replay without a
    // score reads as -1, so a score of 0 replaces it, while a tie keeps the earlier game.
    if (!ReadReplayFile(best, kept).empty() || kept.score < record.score) {
        const std::string bestWhy = write(best);
        if (why.empty()) why = bestWhy;
    }
    return why;
}
