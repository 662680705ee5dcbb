// The replay recorder: presses, skips, a game's settled end and the seed of the next game.
#include "shell/replay_recorder.h"

#include <ctime>

#include "game/game_main.h"
#include "game/left_button.h"
#include "kit/files.h"
#include "kit/host_kit.h"
#include "shell/daily_seed.h"

std::string DateNow() { return FormatUtc(std::time(nullptr), "%Y-%m-%dT%H:%M:%SZ"); }

bool CReplayRecorder::IsEnd(int state) { return state == GameOver || state == AllClear; }

bool CReplayRecorder::HasSettled(const CGameMain& game) {
    // The frames after which a press starts the next game (game/scene_states.cpp).
    return (game.state == GameOver && game.frameCount > 150) || (game.state == AllClear && game.frameCount > 120);
}

void CReplayRecorder::BeginRun(CHostKit& kit) { BeginGame(kit, ContentIdentity(kit.Files()), 0); }

void CReplayRecorder::BeginGame(CHostKit& kit, CContentIdentity content, int frame) {
    record = CReplayRecord();
    record.seed = seedSource();
    kit.SeedRandom(record.seed);
    record.content = std::move(content);
    firstFrame = lastFrame = frame;
    kept = false;
}

void CReplayRecorder::BeginPractice(CHostKit& kit, int frame, int stage) {
    BeginGame(kit, record.content, frame);
    record.practice = true;
    record.start = stage;
}

void CReplayRecorder::BeginDaily(CHostKit& kit, int frame, std::uint64_t seed) {
    BeginGame(kit, record.content, frame);
    record.seed = seed;
    record.daily = true;
    kit.SeedRandom(seed);
}

void CReplayRecorder::NoteSkip(int frame) {
    if (!kept) record.skips.push_back(frame - firstFrame);
}

void CReplayRecorder::AfterFrame(int frame, int stateBefore, const CGameMain& game, CHostKit& kit) {
    lastFrame = frame;
    if (IsEnd(stateBefore) && !IsEnd(game.state)) {
        // The press on the end's screen started a new game: it is recorded from here, with a
        // seed of its own, so that its replay starts as a fresh run does.
        BeginGame(kit, record.content, frame);
        return;
    }
    if (stateBefore == Title && game.practice) {
        BeginPractice(kit, frame, game.stageIndex + 1);  // a press on the title chose practice
        return;
    }
    if (kept) return;
    if (leftButtonFrames == 1) record.presses.push_back(frame - firstFrame);
    if (HasSettled(game)) Keep(game, frame - firstFrame);
}

void CReplayRecorder::Finish(const CGameMain& game) {
    if (!kept && IsEnd(game.state)) Keep(game, lastFrame - firstFrame);
}

void CReplayRecorder::Keep(const CGameMain& game, int frames) {
    kept = true;
    record.frames = frames;
    SetOutcome(game, record);
    record.date = DateNow();
    keep(record);
}

void CReplayRecorder::SetOutcome(const CGameMain& game, CReplayRecord& record) {
    record.score = game.score;
    const bool won = game.state == AllClear;
    record.result = won ? "won" : "lost";
    record.stage = won ? kStages : game.stageIndex + 1;
}
