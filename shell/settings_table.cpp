// The settings' rows: keys, options, help, and how each value is read and written.
#include "shell/settings_table.h"

#include "kit/host_kit.h"
#include "kit/http/http_client.h"

namespace {
// Matches the exact lower-case spelling only, so "True" or an empty value returns false. value is
// then left untouched, which is what lets a row's read promise unchanged settings on a refusal.
bool ParseBool(const std::string& text, bool& value) {
    for (const char* yes : {"1", "true", "yes", "on"})
        if (text == yes) {
            value = true;
            return true;
        }
    for (const char* no : {"0", "false", "no", "off"})
        if (text == no) {
            value = false;
            return true;
        }
    return false;
}

// One spelling for each state: a file line "mute=on" reads as true and compares as "true", so
// callers that compare written values see no change between the two.
std::string WriteBool(bool value) { return value ? "true" : "false"; }

// Row order is the order of a new file's lines, and of lines added to an old one. Keys must be
// unique, since FindSetting stops at the first match. The lambdas capture nothing, as they must to
// convert to the row's plain function pointers. The vector is built during static initialisation,
// so another source file's static initialiser must not rely on it.
const std::vector<CSettingRow> kRows = {
    {"fullscreen",
     [](const std::string& v, CPlayerSettings& s) {
         // The std::string around the message gives the whole conditional that type; with two bare
         // literals the lambda would return a const char* and no longer fit the read pointer.
         return ParseBool(v, s.fullScreen) ? "" : std::string("takes true or false");
     },
     [](const CPlayerSettings& s) { return WriteBool(s.fullScreen); },
     {{"--fullscreen", "true", nullptr, "play full screen"}, {"--windowed", "false", nullptr, "play in a window"}}},
    {"scale",
     [](const std::string& v, CPlayerSettings& s) {
         // 0 stands for auto in the member, and write turns anything below 1 back into "auto":
         // "auto" reads as 0 and is written as "auto", while 3 is written as "3".
         if (v == "auto") {
             s.scale = 0;
             return std::string();
         }
         return ParseScale(v, s.scale) ? ""
                                       : "takes auto or a whole number from 1 to " + std::to_string(kMaxWindowScale);
     },
     [](const CPlayerSettings& s) { return s.scale >= 1 ? std::to_string(s.scale) : std::string("auto"); },
     {{"--scale", nullptr, "N", "open the window at N times 640 x 480 (1 to 8, or auto)"}, {}}},
    {"scaling",
     [](const std::string& v, CPlayerSettings& s) {
         return ParseScaling(v, s.scaling) ? "" : std::string("takes integer or fit");
     },
     [](const CPlayerSettings& s) { return std::string(ScalingName(s.scaling)); },
     {{"--scaling", nullptr, "integer|fit",
       "fill a larger window by whole factors (crisp, with bars) or as far as 4:3 allows"},
      {}}},
    {"mute",
     [](const std::string& v, CPlayerSettings& s) {
         return ParseBool(v, s.muted) ? "" : std::string("takes true or false");
     },
     [](const CPlayerSettings& s) { return WriteBool(s.muted); },
     {{"--mute", "true", nullptr, "start with all sound and music muted"}, {}}},
    {"music",
     [](const std::string& v, CPlayerSettings& s) {
         return ParseVolume(v, s.music) ? "" : std::string("takes a whole number from 0 to 10");
     },
     [](const CPlayerSettings& s) { return std::to_string(s.music); },
     {{"--music", nullptr, "N", "the music's volume, 0 (silent) to 10 (full, the default)"}, {}}},
    {"effects",
     [](const std::string& v, CPlayerSettings& s) {
         return ParseVolume(v, s.effects) ? "" : std::string("takes a whole number from 0 to 10");
     },
     [](const CPlayerSettings& s) { return std::to_string(s.effects); },
     {{"--effects", nullptr, "N", "the sound effects' volume, 0 (silent) to 10 (full, the default)"}, {}}},
    {"flash",
     [](const std::string& v, CPlayerSettings& s) {
         return ParseFlash(v, s.flash) ? "" : std::string("takes full, soft or off");
     },
     [](const CPlayerSettings& s) { return std::string(FlashName(s.flash)); },
     {{"--flash", nullptr, "full|soft|off", "the stop flash: full, about a third as strong, or none"}, {}}},
    {"scoreboard",
     [](const std::string& v, CPlayerSettings& s) {
         // Empty is accepted so that a line "scoreboard=", which write produces when there is no
         // address, reads back without a warning and can clear an earlier one.
         if (!v.empty() && !IsHttpUrl(v)) return std::string("takes an http:// or https:// address, or nothing");
         s.scoreboard = v;
         return std::string();
     },
     [](const CPlayerSettings& s) { return s.scoreboard; },
     {{"--scoreboard", nullptr, "URL", "the score board to send finished games to (none by default: no network)"}, {}}},
    {"name",
     [](const std::string& v, CPlayerSettings& s) {
         // Checked before the assignment, so a refused name leaves the previous one in place.
         // Empty means no name yet and skips the check.
         if (!v.empty() && !IsBoardName(v))
             return std::string("takes a name of 1 to 64 bytes without control characters");
         s.boardName = v;
         return std::string();
     },
     [](const CPlayerSettings& s) { return s.boardName; },
     {{"--name", nullptr, "NAME", "your name on the score board (asked the first time a game is sent)"}, {}}},
    {"send",
     [](const std::string& v, CPlayerSettings& s) {
         return ParseSend(v, s.send) ? "" : std::string("takes ask, always or never");
     },
     [](const CPlayerSettings& s) { return std::string(SendName(s.send)); },
     {{"--send", nullptr, "ask|always|never",
       "send a finished game to the board: ask on the end screen (the default), always, or never"},
      {}}},
};
}  // namespace

const std::vector<CSettingRow>& SettingRows() { return kRows; }

// The match is exact, case included. The pointer stays good for the whole run, because the table
// is never changed.
const CSettingRow* FindSetting(const std::string& key) {
    for (const CSettingRow& row : kRows)
        if (key == row.key) return &row;
    return nullptr;
}

// Two settings are equal when every row would write the same text, so scales of 0 and -1 count as
// equal (both "auto"). A new row joins the comparison by itself.
bool CPlayerSettings::operator==(const CPlayerSettings& other) const {
    for (const CSettingRow& row : kRows)
        if (row.write(*this) != row.write(other)) return false;
    // This member has no row, so the loop cannot see it; any other member without a row needs its
    // own comparison here.
    return pauseOnFocusLoss == other.pauseOnFocusLoss;
}
