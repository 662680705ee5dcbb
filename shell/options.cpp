// The program's options and their reading: its own rows, and those the settings' table gives.
#include "shell/options.h"

#include <algorithm>

#include "kit/host_kit.h"
#include "shell/option_table.h"
#include "shell/settings_table.h"

#ifndef TORNELLE_VERSION
// Turns the command line into a COptions record, and later lays that record over the player's
// settings. One list of rows, built from this file's options and the settings' table, serves both
// the parser and the usage text, so a new row appears in both. Setting options are handled in two
// steps: parsing tries the value and keeps its text, and ApplyOptions reads the same text into the
// real settings. ParseOptions therefore has to accept the arguments before ApplyOptions is called.
#define TORNELLE_VERSION "unknown"
#endif

namespace {
using CRow = COptionRow<COptions>;

// The program's options: its own, then one or two for each setting of the table.
std::vector<CRow> MakeOptions() {
    // The order here is the order of the usage lines. Names must be unique across the whole list:
    // the parser takes the last row that matches.
    std::vector<CRow> rows = {
        {"--help", nullptr, "print this help and the keys, and exit",
         [](COptions& o, const std::string&) {
             // Sets a flag and no more; parsing goes on, so a bad argument after --help is still
             // an error.
             o.help = true;
             return std::string();
         }},
        {"--version", nullptr, "print the version and exit",
         [](COptions& o, const std::string&) {
             o.version = true;
             return std::string();
         }},
        {"--records", nullptr, "print the player's records (games, bests, time played) and exit",
         [](COptions& o, const std::string&) {
             o.records = true;
             return std::string();
         }},
    };
    for (const CSettingRow& setting : SettingRows())
        for (const CSettingOption& option : setting.options) {
            if (!option.name) continue;
            // Copied into strings because the lambda outlives this loop. The name, help and fixed
            // value stay bare pointers, so the settings' table must keep their text alive as long
            // as the rows.
            const std::string key = setting.key, name = option.name;
            const char* fixed = option.fixedValue;
            // An option with a fixed value gets a null valueName, which makes the parser refuse
            // "--name=value"; the fixed text then stands in for the empty value passed.
            rows.push_back({option.name, fixed ? nullptr : option.valueName, option.help,
                            [key, name, fixed](COptions& o, const std::string& value) {
                                const std::string given = fixed ? fixed : value;
                                // A trial read into a throwaway record, so a bad value is reported
                                // while parsing and no real setting is touched.
                                CPlayerSettings scratch;
                                const std::string why = FindSetting(key)->read(given, scratch);
                                if (!why.empty()) return name + " " + why;
                                // Repeats are all kept, and applied in this order, so the last one
                                // given wins.
                                o.settings.emplace_back(key, given);
                                return std::string();
                            }});
        }
    const std::vector<CRow> more = {
        {"--data", "DIR", "read the game's content from DIR (or set TORNELLE_DATA)",
         [](COptions& o, const std::string& value) {
             // The parser lets "--data=" through with an empty value, so it is caught here.
             if (value.empty()) return std::string("--data takes a folder");
             o.dataFolder = value;
             return std::string();
         }},
        {"--watch", "FILE|URL",
         "play a kept replay (a file, or a board's run by its address) in the window (F fast-forwards, P pauses) instead of playing",
         [](COptions& o, const std::string& value) {
             if (value.empty()) return std::string("--watch takes a replay file or address");
             o.watchFile = value;
             return std::string();
         }},
        {"--no-pause-on-focus-loss", nullptr, "keep playing while the window is in the background",
         [](COptions& o, const std::string&) {
             o.noPauseOnFocusLoss = true;
             return std::string();
         }},
    };
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

const std::vector<CRow>& Options() {
    // Built on the first call and then reused, so it does not depend on the order in which other
    // files' statics are initialised.
    static const std::vector<CRow> rows = MakeOptions();
    return rows;
}
}  // namespace

// On an error, options keeps what the arguments before the bad one had set.
std::string ParseOptions(const std::vector<std::string>& arguments, COptions& options) {
    return ParseOptionTable(arguments, Options(), options);
}

std::string UsageText() {
    // The option lines come from the table, but the keys are written by hand: a changed key needs
    // an edit here and in the help card's rows.
    return "usage: tornelle [OPTION]...\nA cooking game played with the left mouse button.\n\n" +
           OptionLines(Options()) +
           "\nKeys:\n"
           "  click, Space, Enter, pad A     the game's button: stop the cursor, turn pages\n"
           "  right click, S, pad B          skip the story\n"
           "  P, pad Start                   pause; again (or a click) to go on\n"
           "  F1, H                          the help card in the game\n"
           "  1 ... 9, 0 on the title        practise from stage 1 ... 9, 10 (a stage reached)\n"
           "  D, pad Y on the title          the day's game (the same for everyone today)\n"
           "  B on the title                 the score board's best runs (with a board set)\n"
           "  Y / N, pad A / B               send a finished game to the board, or not\n"
           "  pad shoulders, then A          choose the stage to practise from, then start\n"
           "  F11, Alt+Enter; Esc            full screen or a window; leave full screen\n"
           "  M; - =; [ ]                    mute; the effects' volume; the music's volume\n"
           "  F, pad right shoulder          fast-forward a watched replay\n"
           "  Ctrl+Q                         quit\n";
}

std::string VersionText() { return std::string("tornelle ") + TORNELLE_VERSION + "\n"; }

void ApplyOptions(const COptions& options, CPlayerSettings& settings) {
    // The answer from read is dropped and the lookup is not checked, because ParseOptions stored
    // only keys from the table with values that had passed the trial.
    for (const auto& given : options.settings) FindSetting(given.first)->read(given.second, settings);
    // Comes after the settings, so it overrides them; it can turn the pause off but never on.
    if (options.noPauseOnFocusLoss) settings.pauseOnFocusLoss = false;
}
