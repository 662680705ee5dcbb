// The program's run: options over the settings file, the game, and the settings the player
// changed while playing written back to the file.
#include "shell/program.h"

#include <algorithm>
#include <cstdio>

#include "kit/files.h"
#include "kit/host_kit.h"
#include "kit/http/http_client.h"
#include "shell/content_location.h"
#include "shell/earlier_scores.h"
#include "shell/frame_loop.h"
#include "shell/options.h"
#include "shell/replay_file.h"
#include "shell/replay_recorder.h"
#include "game/game_main.h"
#include "shell/settings_file.h"
#include "shell/user_places.h"

namespace {
// The lines of --help that say where this run finds its content and keeps its files.
std::string WhereText(const CContentPlace& place, const std::string& scoreFile, const std::string& settingsFile) {
    std::string text = "\nThis run:\n  content   ";
    text += place.folder.empty() ? "not found (looked in " + JoinPlaces(place.tried) + ")" : place.folder;
    text += "\n  scores    ";
    if (scoreFile.empty())
        text += std::string("score.dat in the working directory (") + kNoDataPlace + ")";
    else
        text += scoreFile == "score.dat" ? place.folder + "/score.dat" : scoreFile;
    text +=
        "\n  settings  " + (settingsFile.empty() ? std::string("not kept (") + kNoSettingsPlace + ")" : settingsFile);
    const std::string replays = ReplayFolder();
    text += "\n  replays   " + (replays.empty() ? std::string("not kept (") + kNoDataPlace + ")" : replays);
    return text + "\n";
}
}  // namespace

CProgram::CProgram(CHostKit& kit, std::function<std::uint64_t()> seedSource)
    : kit(kit), seedSource(std::move(seedSource)) {}

CProgram::~CProgram() = default;

int CProgram::Begin(const std::vector<std::string>& arguments) {
    COptions options;
    const std::string problem = ParseOptions(arguments, options);
    if (!problem.empty()) {
        std::fprintf(stderr, "tornelle: %s\n%s", problem.c_str(), UsageText().c_str());
        return 2;
    }
    // The content: found before anything else, so --help can say where everything is.
    const CContentSearch search = ProgramContentSearch(options.dataFolder);
    const CContentPlace place = FindContent(search);
    SetContentPlace(place);
    const std::string scoreFile = ScoreFilePath(place);
    settingsPath = SettingsFilePath();
    records = std::make_unique<CRecordsFile>(RecordsFilePath(scoreFile));
    const std::string recordsRefused = records->Read();
    if (options.records) {
        if (!recordsRefused.empty()) {
            std::fprintf(stderr, "tornelle: %s: %s\n", records->Path().c_str(), recordsRefused.c_str());
            return 1;
        }
        std::fputs(RecordsReport(records->Records()).c_str(), stdout);
        return 0;
    }
    if (options.help || options.version) {
        std::fputs((options.help ? UsageText() + WhereText(place, scoreFile, settingsPath) : VersionText()).c_str(),
                   stdout);
        return 0;
    }
    // A folder named for the content that holds none is the player's mistake, told before any
    // window opens.
    const std::string givenProblem = GivenFolderProblem(search, place);
    if (!givenProblem.empty()) {
        std::fprintf(stderr, "tornelle: %s\n", givenProblem.c_str());
        return 2;
    }
    // The game reads its content from the folder it was found in. Where none was found, from
    // the first place looked (which holds none), and loading says where it looked.
    if (!place.inWorkingDirectory && !place.tried.empty())
        kit.Files().SetContentRoot(place.folder.empty() ? place.tried.front() : place.folder);
    if (!scoreFile.empty() && scoreFile != "score.dat" && !MakeScoreFolder(scoreFile))
        std::fprintf(stderr, "tornelle: cannot make the folder of %s\n", scoreFile.c_str());
    const std::string earlier = EarlierScoreFile();
    const std::string notMerged = earlier.empty() || scoreFile.empty() ? "" : MergeEarlierScores(earlier, scoreFile);
    if (!notMerged.empty())
        std::fprintf(stderr, "tornelle: the scores in %s are not yet in %s: %s; tried again at the next start\n",
                     earlier.c_str(), scoreFile.c_str(), notMerged.c_str());
    CReplayRecord watched;
    if (!options.watchFile.empty()) {
        const std::string why = ReadWatched(options.watchFile, watched);
        if (!why.empty()) {
            std::fprintf(stderr, "tornelle: %s: %s\n", options.watchFile.c_str(), why.c_str());
            return 2;
        }
    }

    // A bad settings file is reported and otherwise ignored: the game starts whatever it holds.
    std::vector<std::string> warnings;
    settingsFile = LoadSettingsFile(settingsPath, fileSettings, warnings);
    for (const std::string& warning : warnings)
        std::fprintf(stderr, "tornelle: %s: %s\n", settingsPath.c_str(), warning.c_str());
    CPlayerSettings settings = fileSettings;
    settings.pauseOnFocusLoss = true;
    ApplyOptions(options, settings);

    runner = std::make_unique<CGameRunner>(kit, nullptr, settings);
    watching = !options.watchFile.empty();
    if (!watching && !settings.scoreboard.empty())
        runner->UseBoard(std::make_unique<CBoardPlay>(settings, BoardQueueFolder()));
    runner->OnGameEnd([this](const CGameMain& game) { AddToRecords(&game); });
    if (!recordsRefused.empty()) {
        std::fprintf(stderr, "tornelle: %s: %s; it is left as it is and this run's records are not kept\n",
                     records->Path().c_str(), recordsRefused.c_str());
        recordsNotKeptTold = true;
        runner->TellNotKept(CSaveNotice::kRecords);
    }
    runner->ShowRecords(records->Records());
    if (!options.watchFile.empty()) {
        // Watching adds nothing to the player's high scores.
        runner->KeepScoresInMemory();
        runner->Watch(watched);
    } else {
        runner->SetScoreFile(scoreFile);  // "": the scene's own, score.dat in the working directory
        if (seedSource) runner->RecordReplays(seedSource, [this](const CReplayRecord& record) { KeepReplay(record); });
    }
    if (runner->Start() == -1) {
        runner.reset();
        return -1;
    }
    baseline = lastSeen = settling = runner->Settings();
    return kRunning;
}

bool CProgram::Step() {
    if (!runner || !runner->Step()) return false;
    const CPlayerSettings now = runner->Settings();
    settledFrames = now == settling ? std::min(settledFrames + 1, kSettleFrames + 1) : 0;
    settling = now;
    if (settledFrames == kSettleFrames) KeepChangedSettings();
    return true;
}

void CProgram::KeepChangedSettings() {
    if (!runner) return;
    const CPlayerSettings now = runner->Settings();
    if (now == lastSeen) return;  // a write that failed is tried again only after a new change
    lastSeen = now;
    KeepSettings(now);
}

int CProgram::Finish() {
    if (!runner) return 0;
    // Read while the kit still runs: the window's state is the kit's.
    const CPlayerSettings atEnd = runner->Settings();
    runner->Finish();
    AddToRecords(nullptr);  // the time played since the last game's end
    KeepSettings(atEnd);
    runner.reset();
    return 0;
}

void CProgram::KeepSettings(const CPlayerSettings& now) {
    const CPlayerSettings keep = SettingsToKeep(fileSettings, baseline, now);
    if (keep != fileSettings) {
        const std::string why = SaveSettingsFile(settingsFile, fileSettings, keep);
        if (!why.empty()) {
            runner->TellNotKept(CSaveNotice::kSettings);
            // Said once: a file that is never replaced would say it at every change.
            if (!settingsNotKeptTold)
                std::fprintf(stderr, "tornelle: %s %s; the settings changed in this run are not kept\n",
                             settingsPath.empty() ? "the settings file" : settingsPath.c_str(), why.c_str());
            settingsNotKeptTold = true;
            return;
        }
        kit.FilesWritten();
    }
    // What was kept is the file's now; later changes are counted from here.
    fileSettings = keep;
    baseline = now;
}

void CProgram::AddToRecords(const CGameMain* ended) {
    CRecordsGame game;
    game.frames = runner->Frames() - framesInRecords;
    framesInRecords = runner->Frames();
    if (ended && !watching && !ended->practice) {
        game.counted = true;
        game.won = ended->state == AllClear;
        game.stage = game.won ? kStages : std::min(ended->stageIndex + 1, kStages);
        game.score = ended->score;
        game.date = DateNow();
        game.longestCombo = ended->stops.longestCombo;
        game.greats = ended->stops.greats;
        game.misses = ended->stops.misses;
        game.bads = ended->stops.bads;
    }
    if (!game.counted && game.frames <= 0) return;
    const CRecords before = records->Records();
    const std::string why = records->Add(game);
    if (!why.empty()) {
        runner->TellNotKept(CSaveNotice::kRecords);
        if (!recordsNotKeptTold)
            std::fprintf(stderr, "tornelle: the records of this run are not kept: %s\n", why.c_str());
        recordsNotKeptTold = true;
    } else {
        kit.FilesWritten();
    }
    runner->ShowRecords(records->Records(), WhatWasBeaten(before, game));
}

std::string CProgram::ReadWatched(const std::string& path, CReplayRecord& record) {
    std::string why;
    if (IsHttpUrl(path)) {
        // A board's run: downloaded before the window opens.
        CHttpRequest request;
        request.url = path;
        const CHttpAnswer answer = ExchangeHttp(request);
        why = answer.status == 200 ? ParseReplay(answer.body, record)
              : answer.status == 0 ? "cannot be downloaded (" + answer.error + ")"
                                   : "cannot be downloaded (the server answered " + std::to_string(answer.status) + ")";
    } else {
        why = ReadReplayFile(path, record);
    }
    if (!why.empty()) return why;
    // Read as the game will read it, from the archives too.
    UseGameArchives(kit.Files());
    return ContentDifference(record.content, ContentIdentity(kit.Files()));
}

void CProgram::KeepReplay(const CReplayRecord& record) {
    // The board gets the game whether or not it could be kept here.
    if (!record.practice) runner->BoardGameEnded(FormatReplay(record));
    const std::string folder = ReplayFolder();
    const std::string why = folder.empty() ? std::string("there is no place for them (") + kNoDataPlace + ")"
                                           : ::KeepReplay(folder, record);
    if (why.empty()) {
        kit.FilesWritten();
        return;
    }
    runner->TellNotKept(CSaveNotice::kReplays);
    if (!replaysNotKeptTold) {
        std::fprintf(stderr, "tornelle: the replays of this run are not kept: %s\n", why.c_str());
        replaysNotKeptTold = true;
    }
}

int RunProgram(const std::vector<std::string>& arguments, CHostKit& kit, std::function<std::uint64_t()> seedSource) {
    CProgram program(kit, std::move(seedSource));
    const int code = program.Begin(arguments);
    if (code != CProgram::kRunning) return code;
    while (program.Step()) {}
    return program.Finish();
}
