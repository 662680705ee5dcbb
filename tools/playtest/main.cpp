// tornelle-playtest: bots of three skills play many whole games of the real game, in-process and
// without a window, and the tool prints how they fared: wins, the stage reached, each stage's
// clear rate, the stops and the winners' scores. Exit 0, 1 when the game cannot run, 2 for bad
// usage.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kit/host.h"
#include "kit/output_file.h"
#include "shell/content_location.h"
#include "shell/option_table.h"
#include "tools/playtest/playtest.h"

namespace {

// Holds the defaults that stand when an option is not given; the rows of kOptions overwrite them
// and main reads them once parsing is done.
struct CPlaytestOptions {
    std::string data;
    int games = 1000;
    int skill = -1;  // -1: all
    unsigned long long seed = 1;
    std::string csv;
    bool help = false;
};

// Returns true only when the whole text is a decimal number no greater than max. strtoull would
// accept a leading minus and wrap the value round, hence the test of the first character. value
// may be overwritten even when the result is false, so callers copy it only on success.
bool ParseNumber(const std::string& text, unsigned long long max, unsigned long long& value) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so a stale error would
    // refuse a good number.
    errno = 0;
    value = std::strtoull(text.c_str(), &end, 10);
    // For "12x" end stops at the x, so the text is refused. The errno test matters most for
    // --seed, whose max is the largest value the type holds: an overflowing number comes back as
    // that same value and would pass the comparison.
    return errno == 0 && *end == '\0' && value <= max;
}

// Each row's function stores its value and returns an empty string, or returns the message that
// main prints above the usage. The help text is built from the same rows.
const COptionRow<CPlaytestOptions> kOptions[] = {
    {"--help", nullptr, "print this help and exit",
     [](CPlaytestOptions& o, const std::string&) {
         o.help = true;
         return std::string();
     }},
    {"--data", "DIR", "the content to play: DIR holds file/ or file.dat (else the game's own)",
     [](CPlaytestOptions& o, const std::string& value) {
         if (value.empty()) return std::string("--data takes a folder");
         o.data = value;
         return std::string();
     }},
    {"--games", "N", "whole games per skill (1000)",
     [](CPlaytestOptions& o, const std::string& value) {
         unsigned long long number = 0;
         if (!ParseNumber(value, 10000000, number) || number == 0)
             return std::string("--games takes a whole number from 1");
         // The limit of 10000000 above keeps this cast within int.
         o.games = static_cast<int>(number);
         return std::string();
     }},
    {"--skill", "S", "perfect (on the frame), skilled (within 2), casual (within 4) or all",
     [](CPlaytestOptions& o, const std::string& value) {
         for (int s = 0; s < kSkillCount; ++s)
             if (value == kSkills[s].name) {
                 o.skill = s;
                 return std::string();
             }
         if (value != "all") return std::string("--skill takes perfect, skilled, casual or all");
         // Set outright, so that an index already stored does not survive "all".
         o.skill = -1;
         return std::string();
     }},
    {"--seed", "S", "the run's seed (1): the same seed plays the same games",
     [](CPlaytestOptions& o, const std::string& value) {
         unsigned long long number = 0;
         if (!ParseNumber(value, ~0ULL, number)) return std::string("--seed takes a whole number");
         o.seed = number;
         return std::string();
     }},
    {"--csv", "FILE", "also write one line per game to FILE",
     [](CPlaytestOptions& o, const std::string& value) {
         if (value.empty()) return std::string("--csv takes a file name");
         o.csv = value;
         return std::string();
     }},
};

std::string UsageText() { return "usage: tornelle-playtest [OPTION]...\n" + OptionLines(kOptions); }

// A progress line on a terminal: the skill and the games played so far, about a hundred times a run.
void ShowProgress(const char* skill, int played, int games) {
    // 1000 games give a step of 10; 50 games would give 0, and the remainder below would divide by
    // zero, so the step is at least 1.
    const int every = games / 100 > 0 ? games / 100 : 1;
    if (played % every == 0 || played == games) std::fprintf(stderr, "\r%s: %d of %d games", skill, played, games);
    // Wipes the progress line after the last game, so the report that follows starts on a clean
    // line.
    if (played == games) std::fputs("\r\033[K", stderr);
}

}  // namespace

int main(int argc, char** argv) {
    CPlaytestOptions options;
    const std::string problem = ParseOptionTable(ProgramArguments(argc, argv), kOptions, options);
    if (!problem.empty()) {
        std::fprintf(stderr, "tornelle-playtest: %s\n%s", problem.c_str(), UsageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    const CContentPlace place = FindContent(ProgramContentSearch(options.data));
    if (place.folder.empty()) {
        std::fprintf(stderr, "tornelle-playtest: no content (a file folder or file.dat) in %s\n",
                     JoinPlaces(place.tried).c_str());
        return 1;
    }
    SetContentPlace(place);
    std::unique_ptr<COutputFile> csv;
    // Opened before the first game, so a file that cannot be written ends the run at once and not
    // after thousands of games. Without --csv the pointer stays null, which the later uses test.
    if (!options.csv.empty()) {
        csv = std::make_unique<COutputFile>(options.csv);
        if (!csv->IsOpen()) {
            std::fprintf(stderr, "tornelle-playtest: cannot write %s\n", csv->Error().c_str());
            return 1;
        }
        csv->Write(CsvHeader());
    }

    std::printf("playtest of %s: %d games per skill, seed %llu\n", place.folder.c_str(), options.games, options.seed);
    // Progress goes to standard error, so that is the stream tested; redirected to a file, it gets
    // no carriage returns or escape codes.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    int status = 0;
    for (int skill = 0; skill < kSkillCount && status == 0; ++skill) {
        if (options.skill >= 0 && skill != options.skill) continue;
        const char* name = kSkills[skill].name;
        CPlaytestSummary summary(name);
        const bool played = PlaySkill(skill, place.folder, options.seed, options.games, summary,
                                      [&](int game, std::uint64_t seed, const CGameResult& result) {
                                          if (csv) csv->Write(CsvRow(name, game, seed, result));
                                          // game counts from 0, so the last call passes
                                          // options.games, the value at which ShowProgress clears
                                          // its line.
                                          if (terminal) ShowProgress(name, game + 1, options.games);
                                      });
        if (!played) {
            std::fprintf(stderr, "tornelle-playtest: the game cannot run on %s\n", place.folder.c_str());
            status = 1;
            break;
        }
        std::fputs(summary.Report().c_str(), stdout);
        // Each skill's report as it is done; one that cannot go out ends the run.
        const std::string unsaid = FlushStandardOutput();
        if (!unsaid.empty()) {
            std::fprintf(stderr, "tornelle-playtest: cannot write %s\n", unsaid.c_str());
            status = 1;
        }
    }
    // Reached after a failed run too. Closing here rather than leaving it to the destructor lets a
    // write error be reported and turn the exit code to 1.
    const std::string why = csv ? csv->Close() : std::string();
    if (!why.empty()) {
        std::fprintf(stderr, "tornelle-playtest: cannot write %s\n", why.c_str());
        status = 1;
    }
    return status;
}
