// The verifier: a watched replay on the recording kit, its end taken from the first frame in the
// game-over or all-clear state, as tornelle-replay takes it.
#include "scoreboard/verifier.h"

#include "game/game_main.h"
#include "kit/files.h"
#include "kit/recording/recording_kit.h"
#include "shell/frame_loop.h"

// Decides whether a replay really plays to the result it claims. The constructor hashes the
// content once; Verify compares the replay's content with those hashes, turns away what needs no
// playing, then runs the game until its end shows and checks the claims against what was measured.
// Verify keeps its kit, runner and measurements local and reads just the members set at
// construction, so calls share no changing state of this class.
CVerifier::CVerifier(std::string contentFolder, int maxFrames)
    : folder(std::move(contentFolder)), maxFrames(maxFrames) {
    CRecordingKit kit;
    kit.Files().SetContentRoot(folder);
    UseGameArchives(kit.Files());
    content = ContentIdentity(kit.Files());
}

std::string CVerifier::Verify(const CReplayRecord& replay, CRunOutcome& outcome) const {
    const std::string difference = ContentDifference(replay.content, content);
    if (!difference.empty()) return difference;
    if (replay.content.stages.empty()) return "the replay does not say what content it was played with";
    if (replay.practice) return "a practice game is not for the board";
    // Tested before anything is played, so maxFrames bounds the work one replay can ask for.
    if (replay.frames > maxFrames)
        return "the replay runs " + std::to_string(replay.frames) + " frames, more than the " +
               std::to_string(maxFrames) + " this board plays";

    CRecordingKit kit;
    kit.recordDraws = false;
    kit.recordSounds = false;
    kit.echoMessageBoxes = false;
    kit.Files().SetContentRoot(folder);
    bool ended = false;
    CRunOutcome measured;
    CGameRunner runner(kit, [&](const CGameMain& game, int frame) {
        // The first end frame is the one measured; ended keeps later frames from overwriting it.
        if (ended || !CReplayRecorder::IsEnd(game.state)) return;
        ended = true;
        measured.won = game.state == AllClear;
        // A lost game with stageIndex 3 reached stage 4; a won one counts as the last stage.
        measured.stage = measured.won ? kStages : game.stageIndex + 1;
        measured.score = game.score;
        measured.frames = frame;
        measured.greats = game.stops.greats;
        measured.misses = game.stops.misses;
        measured.bads = game.stops.bads;
    });
    runner.KeepScoresInMemory();
    runner.Watch(replay);
    if (runner.Start() != 0) return "the server cannot run the game";
    // A Step that fails leaves the loop with ended still false, so the replay is refused below.
    for (int frame = 1; frame <= replay.frames && !ended; ++frame)
        if (!runner.Step()) break;
    runner.Finish();
    if (!ended) return "the game does not end within the replay's " + std::to_string(replay.frames) + " frames";
    // A negative score means the replay claims none; likewise a stage below 1 or an empty result
    // is not compared.
    if (replay.score >= 0 && replay.score != measured.score)
        return "the replay claims a score of " + std::to_string(replay.score) + " but plays to " +
               std::to_string(measured.score);
    if (replay.stage >= 1 && replay.stage != measured.stage)
        return "the replay claims stage " + std::to_string(replay.stage) + " but plays to stage " +
               std::to_string(measured.stage);
    if (!replay.result.empty() && replay.result != (measured.won ? "won" : "lost"))
        return "the replay claims a " + replay.result + " game but plays to a " + (measured.won ? "won" : "lost") +
               " one";
    // Written only on success, so a refusal leaves the caller's outcome untouched.
    outcome = measured;
    return "";
}
