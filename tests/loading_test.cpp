// Loading at start-up through the recording kit: the whole catalogue from the shipped content,
// and the messages that end the game when it cannot run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>

#include <sys/resource.h>

#include <csignal>
#include <sstream>

#include "game/game_main.h"
#include "kit/archive.h"
#include "kit/files.h"
#include "kit/recording/recording_kit.h"
#include "shell/content_location.h"
#include "shell/frame_loop.h"
#include "shell/start_messages.h"
#include "test_support.h"
#include "zip_maker.h"

namespace {

// Starts the game on a recording kit in scratch folders and compares what the kit noted (images,
// fonts, sounds, message boxes, presented frames) and what reached standard error. One test loads
// a CGameMain by hand; the other starts go through RunGame, which gives 0 when the game ran and -1
// when it could not start. The working directory, the content place, standard error and the file
// size limit belong to the whole process, so a change to them has to be undone before the next
// test relies on them.
const std::string kFontFailed = "\x83\x74\x83\x48\x83\x93\x83\x67\x93\xC7\x8D\x9E\x8E\xB8\x94\x73";
const std::string kFaceName = "\x83\x81\x83\x43\x83\x8A\x83\x49";

TEST(LoadingTest, LoadsTheWholeCatalogue) {
    test::CScratchDir dir;
    // The link brings in the shipped content, while the folder around it stays empty, so there is
    // no score.dat to read.
    std::filesystem::create_directory_symlink(test::SourcePath("file"), dir.File("file"));
    test::CWorkingDir cwd(dir.path);
    CRecordingKit kit;
    // This test does not go through RunGame, so it puts the kit in use and starts it itself before
    // Load.
    const test::CKitInUse inUse(kit);
    kit.Start();
    {
        CGameMain game;
        ASSERT_TRUE(game.Load());
        EXPECT_TRUE(kit.messageBoxes.empty());
        ASSERT_EQ(game.sprites.size(), 8u);
        // The first six sprites have one picture each: a loaded handle is above 0, and -1 marks a
        // slot that holds none.
        for (int i = 0; i < 6; ++i) {
            EXPECT_GT(game.sprites[static_cast<std::size_t>(i)]->handles[0], 0) << i;
            EXPECT_EQ(game.sprites[static_cast<std::size_t>(i)]->handles[1], -1) << i;
        }
        for (int tile = 0; tile < 5; ++tile) EXPECT_GT(game.sprites[6]->handles[tile], 0) << tile;
        EXPECT_EQ(game.sprites[6]->handles[5], -1);
        // Handles count from 1 and the kit's lists from 0, hence the minus 1. The sprite's handle
        // 4 must be the tile numbered 4, so the tiles are stored in order.
        EXPECT_EQ(kit.images[static_cast<std::size_t>(game.sprites[6]->handles[4] - 1)].tile, 4);
        EXPECT_GT(game.sprites[7]->handles[1], 0);
        EXPECT_EQ(game.sprites[7]->handles[2], -1);
        for (std::int32_t image : {game.imgGoCooking, game.imgTitle, game.imgDish[0], game.imgDish[4]})
            EXPECT_GT(image, 0);
        EXPECT_EQ(game.stages.size(), 10u);
        // With no score file in the folder this is the built-in table.
        EXPECT_EQ(game.highScores, (std::vector<std::int32_t>{50000, 40000, 20000, 5000, 1000}));
        // The game shows 21 events, so the script must give at least that many; more do no harm.
        EXPECT_GE(game.messageWindow.events.size(), 21u);
        EXPECT_TRUE(game.scoreWindow.events.empty());
        EXPECT_EQ(game.scoreWindow.messageBox.x, 50);
        EXPECT_EQ(game.scoreWindow.messageBox.height, 200);

        // The numbers' font, asked for by its face name, which also becomes the default.
        ASSERT_GT(game.font, 0);
        const CRecordedFont& font = kit.fonts[static_cast<std::size_t>(game.font - 1)];
        EXPECT_EQ(font.face, kFaceName);
        EXPECT_EQ(font.size, 24);
        EXPECT_EQ(font.thickness, 2);
        EXPECT_EQ(font.type, kFontEdge | kFontAntialias);
        EXPECT_EQ(kit.defaultFace, kFaceName);
        EXPECT_EQ(kit.registeredFonts, 1);
        EXPECT_EQ(kit.fonts[static_cast<std::size_t>(game.messageWindow.textFont - 1)].face, "")
            << "the windows' font is made before the default face changes";

        // The tick and the music are quiet; the music loops from the start, before any frame.
        std::vector<std::pair<int, int>> volumes;
        // Every Play call overwrites this flag, so it ends true only when the last sound played is
        // the looping music. Calls made before the first frame is presented carry frame number 1.
        bool musicLooped = false;
        for (const CSoundCall& call : kit.sounds) {
            if (call.kind == CSoundCall::Kind::Volume) volumes.emplace_back(call.handle, call.volume);
            if (call.kind == CSoundCall::Kind::Play)
                musicLooped =
                    call.handle == game.bgm && call.playType == kPlayLoop && call.fromStart && call.frame == 1;
        }
        // Comparing the whole list also fixes the count and the order: one volume call for the
        // tick, then one for the music.
        EXPECT_EQ(volumes, (std::vector<std::pair<int, int>>{{game.seTick, 10}, {game.bgm, 10}}));
        EXPECT_TRUE(musicLooped);
        // Checked while the game still exists, so loading itself must have closed the files, not
        // the game's destructor.
        EXPECT_EQ(kit.Files().OpenCount(), 0u) << "every file is closed again";
    }
}

// Lines of standard error that name a path, in the order written.
std::vector<std::string> LinesNaming(const std::string& text, const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // The colon after the path makes the match end where the path ends, so a longer path that
    // merely begins the same way is not taken.
    for (std::string line; std::getline(in, line);)
        if (line.find(path + ":") != std::string::npos) lines.push_back(line);
    return lines;
}

TEST(LoadingTest, AssetsThatCannotLoadAreNamedOnStandardErrorAndTheGameGoesOn) {
    test::CScratchDir dir;
    test::PrepareGameDir(dir.path);
    namespace fs = std::filesystem;
    // Only pictures and sounds are copied in from the shipped content. The music is not, which is
    // why bgm1.mp3 is expected among the missing files.
    fs::copy(test::SourcePath("file/gra"), dir.File("file/gra"));
    fs::copy(test::SourcePath("file/se"), dir.File("file/se"));
    fs::remove(dir.File("file/gra/cook.png"));
    fs::copy_file(test::SourcePath("file/gra/mugi.png"), dir.File("file/gra/chara.png"),
                  fs::copy_options::overwrite_existing);  // 64 x 64: too small for two tiles
    test::WriteFile(dir.File("file/gra/title.png"), "no picture");
    fs::remove(dir.File("file/se/bi.mp3"));
    test::CWorkingDir cwd(dir.path);
    CRecordingKit kit;
    // The kit closes the window after five frames, which ends the run normally and gives an exact
    // frame count to check.
    kit.closeAfterFrames = 5;
    testing::internal::CaptureStderr();
    const int result = RunGame(kit);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(kit.presentedFrames, 5) << "the game runs without them";
    const struct {
        const char* path;
        const char* line;
    } expected[] = {
        {"file/gra/cook.png",
         "tornelle: cannot load file/gra/cook.png: not found; the game goes on without this picture"},
        {"file/gra/chara.png",
         "tornelle: cannot load file/gra/chara.png: too small for its tiles; the game goes on without this picture"},
        {"file/gra/title.png",
         "tornelle: cannot load file/gra/title.png: not a picture; the game goes on without this picture"},
        {"file/se/bi.mp3", "tornelle: cannot load file/se/bi.mp3: not found; the game goes on without this sound"},
        {"file/bgm/bgm1.mp3",
         "tornelle: cannot load file/bgm/bgm1.mp3: not found; the game goes on without this music"},
        {"file/gra/mugi.png", nullptr},
        {"file/se/basi.mp3", nullptr},
    };
    for (const auto& e : expected) {
        const std::vector<std::string> lines = LinesNaming(err, e.path);
        // Whole lists are compared, so a line printed twice fails just as a missing one does. A
        // null line stands for an asset that loads and must not be named at all.
        EXPECT_EQ(lines, e.line ? std::vector<std::string>{e.line} : std::vector<std::string>{}) << e.path;
    }
}

TEST(LoadingTest, AScriptTheDialogueCannotShowIsWarnedAboutAndTheGameGoesOn) {
    // The fixture's script: 21 events of one ASCII message each, CR LF line ends.
    const std::string script = test::ReadFile(test::SourcePath("tests/fixtures/replay/file/mes.txt"));
    std::string lfOnly = script;
    // The match starts at the CR, so erasing one character drops it and keeps the LF. The loop
    // ends when no pair is left.
    for (std::size_t at; (at = lfOnly.find("\r\n")) != std::string::npos;) lfOnly.erase(at, 1);
    // Events are numbered from 0, so cutting in front of number 12 leaves 0 to 11, the twelve the
    // warning counts.
    std::string twelveEvents = script.substr(0, script.find("<event>12"));
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> warnings;
    } cases[] = {
        {"as it is", script, {}},
        {"LF line ends",
         lfOnly,
         {"tornelle: warning: file/mes.txt: lines end with LF only; the script needs CR LF line ends, so its lines "
          "run together",
          // Read as pieces of 599 bytes, the script has few events.
          "tornelle: warning: file/mes.txt: 2 events, the game shows 21; the others stay empty"}},
        {"UTF-8 text",
         "\xEF\xBB\xBF" + script,
         {"tornelle: warning: file/mes.txt: the text is UTF-8, not Shift-JIS (CP932); the dialogue shows it garbled"}},
        {"a byte that is not Shift-JIS",
         script.substr(0, 30) + "\xFF" + script.substr(30),
         {"tornelle: warning: file/mes.txt: byte 0xFF at column 11 of line 3 is not Shift-JIS (CP932); the dialogue "
          "shows it garbled"}},
        {"twelve events",
         twelveEvents,
         {"tornelle: warning: file/mes.txt: 12 events, the game shows 21; the others stay empty"}},
    };
    for (const Case& c : cases) {
        test::CScratchDir dir;
        test::PrepareGameDir(dir.path);
        test::WriteFile(dir.File("file/mes.txt"), c.bytes);
        test::CWorkingDir cwd(dir.path);
        CRecordingKit kit;
        kit.closeAfterFrames = 3;
        testing::internal::CaptureStderr();
        const int result = RunGame(kit);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, 0) << c.name;
        EXPECT_EQ(kit.presentedFrames, 3) << c.name << ": the game starts all the same";
        EXPECT_EQ(LinesNaming(err, "file/mes.txt"), c.warnings) << c.name;
    }
}

// A game folder with one thing broken; the game must say so and end with -1 before any frame.
struct CBrokenCase {
    const char* name;
    // Called once the folder is filled and is the working directory, just before RunGame. It may
    // change files, the content place or the kit; being a plain function pointer, it takes only
    // lambdas that capture nothing.
    void (*breakIt)(const test::CScratchDir& dir, CRecordingKit& kit);
    std::string message;  // the start of the box's text
    std::string english;  // the English line that says what failed and what to do ("@" is the game's folder)
};

// Each case begins with a complete game folder and spoils it in one way. The single box that
// follows must begin with the case's message and hold its English line somewhere in the text.
TEST(LoadingTest, FailuresShowAMessageAndEndTheGame) {
    const CBrokenCase cases[] = {
        {"missing font",
         [](const test::CScratchDir& dir, CRecordingKit&) { std::filesystem::remove(dir.File("file/font/font.ttf")); },
         kFontFailed,
         "Cannot load the font file/font/font.ttf from @: it is missing; reinstall the game, or pass --data DIR with "
         "a folder that holds all its content"},
        {"no content folder anywhere",
         [](const test::CScratchDir& dir, CRecordingKit&) {
             std::filesystem::remove_all(dir.File("file"));
             // The place has an empty folder and a list of the places tried; the expected text
             // quotes that list.
             SetContentPlace(CContentPlace{"", false, {"/nowhere", "/usr/share/games/tornelle"}});
         },
         kFontFailed,
         "Cannot load the font file/font/font.ttf: no content folder found; looked in /nowhere and "
         "/usr/share/games/tornelle; run the game from its folder or pass --data DIR"},
        {"font file that is no font",
         [](const test::CScratchDir& dir, CRecordingKit&) {
             test::WriteFile(dir.File("file/font/font.ttf"), "not a font");
         },
         kFontFailed, "Cannot load the font file/font/font.ttf from @: it is not a font file;"},
        {"font file cut short: it registers but draws nothing",
         [](const test::CScratchDir&, CRecordingKit& kit) { kit.fontsDraw = false; }, kFontFailed,
         "from @: it cannot draw the game's text (cut short or damaged?);"},
        {"damaged archive named before the font it was to hold",
         [](const test::CScratchDir& dir, CRecordingKit&) {
             // With the loose font gone, only the archive could supply it. The box must therefore
             // name the archive first, as the cause, and the missing font second.
             std::filesystem::remove(dir.File("file/font/font.ttf"));
             test::WriteFile(dir.File("file.dat"), std::string("PK\x03\x04 cut short"));
         },
         "file.dat: not a valid archive (truncated?)\n" + kFontFailed,
         "Cannot load the font file/font/font.ttf from @: it is missing"},
        {"archive of more entries than the game mounts named before the font it was to hold",
         [](const test::CScratchDir& dir, CRecordingKit&) {
             std::filesystem::remove(dir.File("file/font/font.ttf"));
             // The archive holds the real font and is made with the game's key, so the number of
             // entries is the one reason to refuse it. The expected text counts 4097, one over the
             // limit, and the font still counts as missing because nothing is taken from a refused
             // archive.
             std::vector<CPackEntry> entries{
                 {"font/font.ttf", test::ReadBytes(test::SourcePath("file/font/font.ttf"))}};
             test::AddOneByteEntries(entries, CArchive::kMaxEntries + 1, "extra/");
             test::WriteFile(dir.File("file.dat"), test::MakeZip(entries, kArchiveKey));
         },
         "file.dat: 4097 entries, more than the 4096 an archive of the game may hold\n" + kFontFailed,
         "Cannot load the font file/font/font.ttf from @: it is missing"},
        {"nine stages",
         [](const test::CScratchDir& dir, CRecordingKit&) {
             std::string table = test::ReadFile(dir.File("file/stage.csv"));
             // Erasing without a length removes everything from the found position to the end, so
             // the table loses its tail and with it the tenth stage.
             table.erase(table.rfind("1,4", table.size() - 3));
             test::WriteFile(dir.File("file/stage.csv"), table);
         },
         "file/stage.csv",
         "Cannot start with the stage table of @; correct it, or pass --data DIR with another content folder"},
        {"stage table with LF line ends",
         [](const test::CScratchDir& dir, CRecordingKit&) {
             std::string table = test::ReadFile(dir.File("file/stage.csv"));
             // Without CR LF pairs the table has no line ends that count, which is why the message
             // reports 0 stages although the text of all ten is still there.
             for (std::size_t at; (at = table.find("\r\n")) != std::string::npos;) table.erase(at, 1);
             test::WriteFile(dir.File("file/stage.csv"), table);
         },
         "file/stage.csv: lines end with LF only; the table needs CR LF line ends (0 stages found, 10 needed)",
         "Cannot start with the stage table of @;"},
        {"empty recipe",
         [](const test::CScratchDir& dir, CRecordingKit&) {
             std::string table = test::ReadFile(dir.File("file/stage.csv"));
             const std::size_t stage0 = table.find("\r\n") + 2;
             // Removes what stands between the start of the line and its first "100,", which is
             // the recipe; the rest of the line stays as it was.
             table.erase(stage0, table.find("100,", stage0) - stage0);
             test::WriteFile(dir.File("file/stage.csv"), table);
         },
         "file/stage.csv line 2 (stage 0): empty recipe: with nothing to collect the dish can never be cooked",
         "Cannot start with the stage table of @;"},
        {"stage table over a megabyte, refused before it is read",
         [](const test::CScratchDir& dir, CRecordingKit&) {
             // 2 << 20 is 2097152 bytes, twice the 1048576 allowed.
             test::WriteFile(dir.File("file/stage.csv"), std::string(2 << 20, '1'));
         },
         "file/stage.csv: 2097152 bytes, more than the 1048576 bytes a text file of the game may have",
         "Cannot start with the stage table of @;"},
    };
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    for (const CBrokenCase& c : cases) {
        // The content is where the working directory is, whatever an earlier test left behind.
        ClearContentPlace();
        test::CScratchDir dir;
        test::PrepareGameDir(dir.path);
        test::CWorkingDir cwd(dir.path);
        CRecordingKit kit;
        kit.closeAfterFrames = 1;  // a game that wrongly starts still ends
        c.breakIt(dir, kit);
        EXPECT_EQ(RunGame(kit), -1) << c.name;
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, SIG_DFL);
        // Cleared before the assertion below, which leaves the test at once when it fails and
        // would otherwise hand this case's content place to the tests that follow.
        ClearContentPlace();
        ASSERT_EQ(kit.messageBoxes.size(), 1u) << c.name;
        const std::string& text = kit.messageBoxes[0].first;
        EXPECT_EQ(text.substr(0, c.message.size()), c.message) << c.name;
        std::string english = c.english;
        // The folder's name is known only at run time, so it is filled in here. The case without a
        // content folder has no @ and is compared as it stands.
        const std::size_t at = english.find('@');
        if (at != std::string::npos) english.replace(at, 1, std::filesystem::current_path().string());
        EXPECT_NE(text.find(english), std::string::npos) << c.name << ": " << text;
        EXPECT_EQ(kit.messageBoxes[0].second, "Tornelle") << c.name;
        EXPECT_EQ(kit.presentedFrames, 0) << c.name;
        // A start that fails must still shut the kit down.
        EXPECT_TRUE(kit.shutDown) << c.name;
    }
}

// The advice for a score file that cannot be made follows the system's reason: a full disk is no
// matter of permissions.
TEST(LoadingTest, ScoreFileAdviceFollowsTheCause) {
    // The reasons in brackets are the C library's own wording for each error number, so the table
    // depends on glibc's English messages.
    const struct {
        int error;
        const char* reason;
        const char* advice;
    } cases[] = {
        {ENOSPC, "(No space left on device)", "free some space on that disk"},
        {EDQUOT, "(Disk quota exceeded)", "free some space on that disk"},
        {EACCES, "(Permission denied)", "make that folder writable"},
        {EROFS, "(Read-only file system)", "make that folder writable"},
        {EFBIG, "(File too large)", "check that folder"},
    };
    for (const auto& c : cases) {
        // Searching backwards from position 0 can match only at the start, so the message may go
        // on after the advice. The message names the folder, /games, and not the file.
        const std::string message = ScoreFileNotMadeReason("/games/score.dat", c.error);
        EXPECT_EQ(message.rfind(std::string("cannot be made in /games ") + c.reason + ": " + c.advice, 0), 0u)
            << message;
    }
}

// A first start where the score file can be neither read nor made (here no file may grow past
// 0 bytes, as on a full disk) plays with the built-in table in memory, as a later start on the
// same disk does, and says so once.
TEST(LoadingTest, AScoreFileThatCannotBeMadeLeavesTheBuiltInTableInMemory) {
    test::CScratchDir dir;
    // Filled before the limit is lowered, since no file could be written afterwards.
    test::PrepareGameDir(dir.path);
    test::CWorkingDir cwd(dir.path);
    ClearContentPlace();
    CRecordingKit kit;
    kit.closeAfterFrames = 3;
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past the limit raises this signal, which by default ends the process. Once it is
    // ignored the write fails with EFBIG instead, the "File too large" expected below, so this has
    // to come before the limit is set.
    std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit, the one enforced, drops to 0. The hard limit stays high, so the saved
    // limit can be set again without special rights.
    const rlimit none{0, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &none);
    std::vector<std::int32_t> scores;
    // Standard error into a pipe, which the limit on files does not reach.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // Flushed before the switch so that earlier output still goes to the old standard error and
    // not into the pipe.
    std::fflush(stderr);
    const int savedError = dup(2);
    dup2(pipeEnds[1], 2);
    // The table is copied on every frame because the game is gone once RunGame returns. Nothing
    // reads the pipe until then, so the game's output has to fit the pipe's buffer or the run
    // would block.
    const int code = RunGame(kit, [&](const CGameMain& game, int) { scores = game.highScores; });
    std::fflush(stderr);
    dup2(savedError, 2);
    close(savedError);
    // Descriptor 2 was the other write end and has just been put back. With this one closed too,
    // read returns 0 after the last byte; left open, the loop below would wait forever.
    close(pipeEnds[1]);
    std::string err;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        err.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    // The limit is lifted before the signal gets its default action back, so no write in between
    // can end the process.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(kit.messageBoxes.empty());
    EXPECT_EQ(kit.presentedFrames, 3) << "the game played";
    EXPECT_EQ(scores, (std::vector<std::int32_t>{50000, 40000, 20000, 5000, 1000}));
    // A limit of 0 bars writing but not creating an empty file, so this also checks that no empty
    // one is left behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("score.dat")));
    const std::string said = "tornelle: score.dat cannot be made in " + std::filesystem::current_path().string() +
                             " (File too large): check that folder, or set XDG_DATA_HOME to another one; this run's "
                             "scores are kept in memory and not saved\n";
    EXPECT_NE(err.find(said), std::string::npos) << err << "\n" << said;
}

// Without any content the first thing said is where the content was looked for, not a warning
// about a script that is not there either.
TEST(LoadingTest, WithoutContentTheMissingContentIsSaidFirst) {
    // The folder is deliberately left empty: neither the font nor the script exists.
    test::CScratchDir dir;
    test::CWorkingDir cwd(dir.path);
    SetContentPlace(CContentPlace{"", false, {"/nowhere"}});
    CRecordingKit kit;
    kit.closeAfterFrames = 1;
    // Echoed boxes land on standard error with the warnings, so one captured text shows both.
    kit.echoMessageBoxes = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(kit), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    ClearContentPlace();
    // No mention of the script at all may appear, wherever it would stand in the output.
    EXPECT_EQ(err.find("mes.txt"), std::string::npos) << err;
    EXPECT_NE(err.find("no content folder found; looked in /nowhere"), std::string::npos) << err;
}

}  // namespace
