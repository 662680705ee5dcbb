// tornelle-playtest: bots of three skills play many whole games of the real game, in-process and
// without a window, and the tool prints how they fared: wins, the stage reached, each stage's
// clear rate, the stops and the winners' scores. Exit 0, 1 when the game cannot run, 2 for bad
// usage.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/content_location.h"
#include "tools/playtest/playtest.h"

namespace {

struct CPlaytestOptions {
    std::string data;
    int games = 1000;
    int skill = -1;  // -1: all
    unsigned long long seed = 1;
    std::string csv;
    bool help = false;
};

const char* const kUsage =
    "usage: tornelle-playtest [--data DIR] [--games N] [--skill perfect|skilled|casual|all] [--seed S] "
    "[--csv FILE]\n"
    "  --data DIR    play the content in DIR (the folder holding file/ or file.dat); by default the\n"
    "                content the game itself would find\n"
    "  --games N     whole games per skill (1000)\n"
    "  --skill S     the bots that play: perfect (presses on the frame it aims at), skilled (within 2\n"
    "                frames of it), casual (within 4), or all (the default)\n"
    "  --seed S      the run's seed (1): the same seed plays the same games\n"
    "  --csv FILE    also write one line per game to FILE\n";

bool ParseNumber(const std::string& text, unsigned long long max, unsigned long long& value) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value <= max;
}

// Reads one option with its value; "" or why it is wrong.
std::string TakeOption(const std::string& name, const std::string& value, CPlaytestOptions& options) {
    unsigned long long number = 0;
    if (name == "--data") {
        if (value.empty()) return "--data takes a folder";
        options.data = value;
    } else if (name == "--games") {
        if (!ParseNumber(value, 10000000, number) || number == 0) return "--games takes a whole number from 1";
        options.games = static_cast<int>(number);
    } else if (name == "--skill") {
        options.skill = -2;
        for (int s = 0; s < kSkillCount; ++s)
            if (value == kSkills[s].name) options.skill = s;
        if (value == "all") options.skill = -1;
        if (options.skill == -2) return "--skill takes perfect, skilled, casual or all";
    } else if (name == "--seed") {
        if (!ParseNumber(value, ~0ULL, number)) return "--seed takes a whole number";
        options.seed = number;
    } else if (name == "--csv") {
        if (value.empty()) return "--csv takes a file name";
        options.csv = value;
    } else {
        return "unknown option \"" + name + "\"";
    }
    return "";
}

std::string ParseArguments(int argc, char** argv, CPlaytestOptions& options) {
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (name == "--help") {
            options.help = true;
            continue;
        }
        std::string value;
        const std::size_t equals = name.find('=');
        if (equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            return name + " needs a value";
        }
        const std::string problem = TakeOption(name, value, options);
        if (!problem.empty()) return problem;
    }
    return "";
}

// A progress line on a terminal: the skill and the games played so far, about a hundred times a run.
void ShowProgress(const char* skill, int played, int games) {
    const int every = games / 100 > 0 ? games / 100 : 1;
    if (played % every == 0 || played == games) std::fprintf(stderr, "\r%s: %d of %d games", skill, played, games);
    if (played == games) std::fputs("\r\033[K", stderr);
}

}  // namespace

int main(int argc, char** argv) {
    CPlaytestOptions options;
    const std::string problem = ParseArguments(argc, argv, options);
    if (!problem.empty()) {
        std::fprintf(stderr, "tornelle-playtest: %s\n%s", problem.c_str(), kUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const CContentPlace place = FindContent(ProgramContentSearch(options.data));
    if (place.folder.empty()) {
        std::fprintf(stderr, "tornelle-playtest: no content (a file folder or file.dat) in %s\n",
                     JoinPlaces(place.tried).c_str());
        return 1;
    }
    SetContentPlace(place);
    std::FILE* csv = nullptr;
    if (!options.csv.empty()) {
        csv = std::fopen(options.csv.c_str(), "w");
        if (!csv) {
            std::fprintf(stderr, "tornelle-playtest: cannot write %s (%s)\n", options.csv.c_str(), std::strerror(errno));
            return 1;
        }
        std::fputs(CsvHeader().c_str(), csv);
    }

    std::printf("playtest of %s: %d games per skill, seed %llu\n", place.folder.c_str(), options.games, options.seed);
    const bool terminal = isatty(STDERR_FILENO) == 1;
    int status = 0;
    for (int skill = 0; skill < kSkillCount && status == 0; ++skill) {
        if (options.skill >= 0 && skill != options.skill) continue;
        const char* name = kSkills[skill].name;
        CPlaytestSummary summary(name);
        const bool played = PlaySkill(skill, place.folder, options.seed, options.games, summary,
                                      [&](int game, std::uint64_t seed, const CGameResult& result) {
                                          if (csv) std::fputs(CsvRow(name, game, seed, result).c_str(), csv);
                                          if (terminal) ShowProgress(name, game + 1, options.games);
                                      });
        if (!played) {
            std::fprintf(stderr, "tornelle-playtest: the game cannot run on %s\n", place.folder.c_str());
            status = 1;
            break;
        }
        std::fputs(summary.Report().c_str(), stdout);
        std::fflush(stdout);
    }
    if (csv && std::fclose(csv) != 0) {
        std::fprintf(stderr, "tornelle-playtest: cannot write %s (%s)\n", options.csv.c_str(), std::strerror(errno));
        status = 1;
    }
    return status;
}
