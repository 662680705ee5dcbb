// CGameMain: the game's one scene and everything it holds, in one public record, with the
// nested object, panel and stage records and the scene code's file-scope variables. The scene is
// defined across game/, board/ and shell/loading.cpp; this header is its index: each operation
// is listed under the file that defines it, and each file-scope variable says who writes it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/rating.h"
#include "content/stage.h"
#include "dialogue/message_window.h"
#include "game/game_object.h"
#include "content/rules.h"

// The values of CGameMain::state.
enum SceneState : std::int32_t {
    StageSetup = 0,
    StartPrompt = 1,
    StopPause = 2,
    Spinning = 10,
    StageClear = 20,
    GameOver = 30,
    Story = 40,
    Title = 50,
    AllClear = 60,
};

class CGameMain final : public CGameScene {
public:
    // The moving picture object of the ring and the effect pool.
    class CObject final : public CActionObject {
    public:
        void Init() override {}
        void Update() override {}
        // Places the object: position, size and motion from the arguments; zero velocity,
        // timer -1 (no limit), frame 0, angle 0, scale 1. Keeps active and sprite.
        void Reset(float x, float y, float size, std::int32_t motion);
        // One frame of the object's life: retire at timer 0, the motion's own change, timer - 1,
        // then position + velocity.
        void Animate();
    };

    // The stage records, under the names the scene's code uses (content/stage.h).
    using CPanel = ::CPanel;
    using CStage = ::CStage;

    CGameMain() = default;
    // Kit handles are left to the kit's shutdown.
    ~CGameMain() = default;
    CGameMain(const CGameMain&) = delete;
    CGameMain& operator=(const CGameMain&) = delete;

    // ==== The scene's operations, by the file that defines them ================================

    // --- game/game_main.cpp: a new game and the frame -------------------------------------
    // Starts a new game.
    void Init() override;
    // Runs one frame: the state's logic, the effects, the drawing and the stop flash.
    void Update() override;

    // --- game/scene_states.cpp: the states other than Spinning -----------------------------
    // Leaves the opening story for the first stage's start picture, as the end of its last page
    // does. Only for the Story state; the shell calls it when the player skips the story.
    void SkipStory();
    // Starts a practice game at stage `stage` (0 to kStages - 1): a new game with full life and
    // score 0 that goes straight to that stage's start picture. It enters no score; its end
    // (game over, or the last stage cleared) returns to the title as a game's end does.
    void StartPractice(std::int32_t stage);

    // --- shell/loading.cpp: loading at start-up --------------------------------------------
    // Loads the scripts, font, stage table, high scores, pictures, sounds and music. Returns
    // false, after telling the player in a message box, when the game cannot run: no font or a
    // stage table it cannot play. A score file that can be neither read nor created leaves the
    // built-in table in memory (UseBuiltInScores), said on standard error.
    bool Load();
    // Loads scoreWindow as the panel behind the title's high scores: no script, its box at
    // (50, 250), 150 x 200.
    void LoadScoreWindow();
    // Appends one stage per line after the header of "file/stage.csv" (or of path) to stages,
    // storing the values as the file gives them, and the file line of each to stageLines.
    void LoadStages();
    void LoadStages(const std::string& path);

    // --- board/stage_start.cpp: a stage laid out -------------------------------------------
    // Copies stage `stage` of the table into currentStage and lays out the ring.
    void StartStage(std::int32_t stage);
    // The sprite in slot i of sprites (a SpriteSlot), or null when loading did not make it.
    CSprite* SpriteAt(std::int32_t i) const;

    // --- board/stop_rule.cpp: the rule (the rating itself is board/rating.h's RateStop) -------
    // (EvaluateStop also notes each stop in lastStop and stops.)
    // One frame of the Spinning state: the cursor's step, the stage's message, a click and the
    // stop countdown. Returns false in the frame that cooked a dish (frameCount then stays).
    bool StepSpinning();
    // The stop under the cursor: rated (RateStop), its entry collected, the end of the stop (the
    // square used, frameCount 0, StopPause or StageClear), scored, its effects spawned, and
    // GameOver when life ran out. Returns false when it cooked the dish.
    bool EvaluateStop();
    // A stop's life, combo, score and sound: a cooked dish 5000 x combo, a Great 1000 x combo,
    // a Miss or Bad 5 x its rating off life (never below 0) and the combo back to 0.
    void ScoreStop(const CStopRating& rated);
    // A stop's effects in the pool: the rating's pop-up, the burst (Great, Miss) and, for a Miss
    // that left life, the square's picture (of kind `kind`) thrown into the trash can.
    void SpawnStopEffects(std::int32_t rating, std::int32_t kind);

    // --- game/score_file.cpp: the high scores on disk --------------------------------------
    // Reads scoreFile into highScores, creating it with the built-in table when missing. A file
    // that exists but cannot be read, is not a regular file or is read-only gives the built-in
    // table (or its scores) and is never replaced; standard error says so once, as it does when
    // the lock to create the file is held elsewhere past scoreLockWaitMs (the built-in table then
    // serves the run). Returns false, having added nothing, when the file can be neither read
    // nor created (scoreFileError says why).
    bool ReadScoreFile();
    // For a run whose score file can be neither read nor made: the built-in table, kept in
    // memory; standard error says once why (the reason given), as for a file that cannot be
    // written.
    void UseBuiltInScores(const std::string& why);
    // Replaces scoreFile with the first five highScores, unless it exists and cannot be read or
    // written. A failure leaves the old file whole and standard error says once why (the
    // system's reason) and that this run's scores are kept in memory.
    void WriteScoreFile();
    // Enters score into the table on disk (re-read under a lock, so a score another game
    // wrote meanwhile stays), keeps the result in highScores and writes the score file. When the
    // lock cannot be had within scoreLockWaitMs, the score enters highScores only, and standard
    // error says so once.
    void EnterScore();

    // --- board/play_screen.cpp and board/overlays.cpp: the drawing -------------------------
    // Draws the frame: the play screen, then the current state's overlay. Drawing also runs the
    // message windows' Update (their own keys and timed steps) and blanks the score window.
    void DrawScene();
    void DrawPlayScreen();
    void DrawOverlays();

    // ==== What the scene holds ================================================================
    // The game's state (written by the states' steps and the rule), the stage table and the stage
    // in play, the object lists, the loaded pictures, sounds and font (written by loading), the
    // message windows and the high scores.
    std::int32_t state = StageSetup;
    std::vector<CStage> stages;
    std::vector<std::int32_t> stageLines;  // the line in the stage table file of each stage
    CStage currentStage;
    std::int32_t stageIndex = 0;
    std::array<std::int32_t, kStages> dishOfStage = {};
    std::int32_t cursor = -1;
    std::int32_t life = 0;
    std::int32_t combo = 0;
    std::int32_t score = 0;
    std::int32_t frameCount = 0;
    bool practice = false;  // the game in play is a practice game (StartPractice); a new game clears it
    // The stage (1 to 10) a press on the title starts a practice game at instead of a new game;
    // 0 for a new game. Set by the shell (a gamepad's or the page's choice); the press clears it.
    std::int32_t practiceChoice = 0;
    std::vector<CObject> ring;
    std::vector<CObject> effects;
    std::vector<std::unique_ptr<CSprite>> sprites;  // by SpriteSlot
    std::int32_t imgGoCooking = -1;
    std::int32_t imgMiss = -1;
    std::int32_t imgBad = -1;
    std::int32_t imgGreat = -1;
    std::int32_t imgNiceCooking = -1;
    std::int32_t imgStart = -1;
    std::int32_t imgTrashCan = -1;
    std::int32_t imgScore = -1;
    std::int32_t imgGameOver = -1;
    std::int32_t imgCong = -1;
    std::int32_t imgBackground = -1;
    std::int32_t imgHighScore = -1;
    std::int32_t imgTitle = -1;
    std::int32_t imgDish[kDishes] = {-1, -1, -1, -1, -1};
    std::int32_t seCorrect = -1;
    std::int32_t seWrong = -1;
    std::int32_t seDishShown = -1;
    std::int32_t sePi = -1;
    std::int32_t seCooked = -1;
    std::int32_t seTick = -1;
    std::int32_t font = -1;
    std::int32_t bgm = -1;
    CMessageWindow messageWindow;
    CMessageWindow scoreWindow;
    std::vector<std::int32_t> highScores;
    std::string scoreFile = "score.dat";  // the score file's path; "": none, the table kept in memory
    bool scoresNotSavedTold = false;      // standard error has said this run's scores are not saved
    int scoresNotSaved = 0;               // times the table could not be kept on disk (the shell shows it)
    std::int32_t scoreLockWaitMs = 3000;  // how long entering a score waits for another game's lock
    int scoreFileError = 0;               // errno of what kept the score file from being made
    // How strongly the stop flash covers its frame: 255 (the game's own look) draws it opaque,
    // 1 to 254 translucent at that opacity, 0 not at all. Set by the shell from the settings.
    std::int32_t flashOpacity = 255;
    // What the stops of the game in play came to, for whoever reads the game (the announcer, the
    // playtest, the records, a replay's verifier): the last stop, and counts since the game began.
    struct CStopRecord {
        std::int32_t rating = -1;   // Great, Miss or Bad (Rating); -1 before the game's first stop
        bool cooked = false;        // it cooked the dish
        std::int32_t points = 0;    // the points it brought
        std::int32_t lifeLost = 0;  // the life it cost
    };
    struct CStopCounts {
        std::int32_t greats = 0, misses = 0, bads = 0, dishes = 0;  // a cooked dish is no Great
        std::int32_t longestCombo = 0;
    };
    CStopRecord lastStop;
    CStopCounts stops;
    // The one-image sprites of the rating pop-ups (Great, Miss, Bad), made with the scene and
    // shared by every pop-up of that rating, so stops allocate nothing.
    CSprite ratingSprites[3];

private:
    // game/scene_states.cpp: one state's step each.
    void StepTitle();
    void StepStory();
    void StepStartPrompt();
    void StepStageClear();
    // Return true when the press restarted the game (the frame then ends at once).
    bool StepGameOver();
    bool StepAllClear();
    // game/game_main.cpp: the game-over curtain's fall and bounce, one frame of it; drawn before
    // it moves.
    void StepCurtain();
    // game/score_file.cpp: counts in scoresNotSaved that the table could not be kept and says
    // once on standard error that this run's scores are not saved, and why; writes the first five
    // highScores over scoreFile, or, with a reason to leave the file on disk alone (it cannot be
    // read or written), says that instead.
    void TellScoresNotSaved(const std::string& why);
    void WriteScores(const std::string& leaveAloneBecause);
};

// The slots of CGameMain::sprites. Slots 0 to 5 are the square kinds' pictures, so a kind is
// also its sprite's slot.
enum SpriteSlot : std::int32_t {
    SpriteCookingSpot = 0,
    SpriteFlour = 1,
    SpriteSugar = 2,
    SpriteMilk = 3,
    SpriteEgg = 4,
    SpriteChocolate = 5,
    SpriteBurst = 6,  // the burst of a Great or Miss stop, 5 tiles
    SpriteCook = 7,   // the cook, 2 tiles
    kSpriteSlots = 8,
};

// The index of the first inactive object of a list, 0 when all are active or the list is empty.
std::int32_t FirstFreeIndex(const std::vector<CGameMain::CObject>& objects);

// File-scope variables of the scene's code, one each for the whole run on its thread (a server
// verifies several games at once, one a thread), defined in game/scene_variables.cpp
// (leftButtonFrames, the sixth, is game/left_button.h's: the shell's frame step writes it). Who
// writes each:
// frames until a requested stop is evaluated, -1 = none: the rule (board/stop_rule.cpp) sets it
// at a press, counts it down and ends it; Update (game/game_main.cpp) paints the flash by it.
extern thread_local std::int32_t stopCountdown;
// the opening page (event) shown in Story: the story's steps (game/scene_states.cpp).
extern thread_local std::int32_t storyPage;
// frames drawn, driving the cook's animation: Update (game/game_main.cpp).
extern thread_local std::int32_t drawCounter;
// the game-over curtain's lower edge (pixels) and speed (pixels per frame): Update and
// StepCurtain (game/game_main.cpp); the overlays (board/overlays.cpp) draw it.
extern thread_local float curtainBottom;
extern thread_local float curtainSpeed;
// Sets all six file-scope variables of the calling thread back to their values at program start,
// for a new run.
void ResetSceneVariables();
