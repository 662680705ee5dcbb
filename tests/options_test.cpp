// The command line: a table of good and bad command lines, the program's exit codes and output
// for --help, --version, a bad line and a content folder without content, and a bad settings
// file that does not stop the game.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "shell/options.h"
#include "test_support.h"

namespace {

// Tests the command line at two levels. The first tests call ParseOptions, which returns an empty
// string or the complaint, and ApplyOptions, which then lays only the given options over a set of
// player settings. The later ones start the built programs through the shell and judge them by
// exit code, standard output and standard error, caught in files in a scratch folder. Exit code 0
// stands for an answer or a normal end, and 2 for a bad command line or content folder. The last
// one runs the game itself in a child process and ends it with a signal.
TEST(OptionsTest, GoodCommandLines) {
    struct CCase {
        std::vector<std::string> arguments;
        CPlayerSettings expected;  // over the defaults
        bool help, version;
    };
    // windowed stays at the defaults, because --windowed after --fullscreen takes the window back:
    // the later option wins.
    CPlayerSettings full, scaled, quiet, soft, off, steady, windowed;
    full.fullScreen = true;
    scaled.scale = 3;
    quiet.muted = true;
    soft.flash = FlashMode::Soft;
    off.flash = FlashMode::Off;
    steady.pauseOnFocusLoss = false;
    CPlayerSettings filled, balanced;
    filled.scaling = PictureScaling::Fit;
    balanced.music = 3;
    balanced.effects = 0;
    CPlayerSettings all = full;
    all.scale = 8;
    all.muted = true;
    all.flash = FlashMode::Off;
    all.pauseOnFocusLoss = false;
    const CCase cases[] = {
        {{}, CPlayerSettings(), false, false},
        {{"--help"}, CPlayerSettings(), true, false},
        {{"--version"}, CPlayerSettings(), false, true},
        {{"--fullscreen"}, full, false, false},
        {{"--fullscreen", "--windowed"}, windowed, false, false},
        {{"--scale", "3"}, scaled, false, false},
        {{"--scale=3"}, scaled, false, false},
        {{"--mute"}, quiet, false, false},
        {{"--flash", "soft"}, soft, false, false},
        {{"--flash=off"}, off, false, false},
        {{"--no-pause-on-focus-loss"}, steady, false, false},
        {{"--scaling", "fit"}, filled, false, false},
        {{"--scaling=fit", "--scaling", "integer"}, CPlayerSettings(), false, false},
        {{"--music", "3", "--effects=0"}, balanced, false, false},
        {{"--music=0", "--music", "10"}, CPlayerSettings(), false, false},
        {{"--mute", "--flash", "off", "--scale", "8", "--fullscreen", "--no-pause-on-focus-loss"}, all, false, false},
    };
    for (const CCase& c : cases) {
        COptions options;
        const std::string joined = ::testing::PrintToString(c.arguments);
        ASSERT_EQ(ParseOptions(c.arguments, options), "") << joined;
        CPlayerSettings settings;
        ApplyOptions(options, settings);
        // The whole settings are compared, so an option that also changed another field would fail
        // its row.
        EXPECT_EQ(settings, c.expected) << joined;
        EXPECT_EQ(options.help, c.help) << joined;
        EXPECT_EQ(options.version, c.version) << joined;
    }
}

TEST(OptionsTest, OptionsWinOverTheFileOnlyWhereGiven) {
    CPlayerSettings file;
    file.fullScreen = true;
    file.muted = true;
    file.flash = FlashMode::Soft;
    COptions options;
    ASSERT_EQ(ParseOptions({"--windowed"}, options), "");
    // Only the screen mode was given, so muted and flash keep the file's values.
    ApplyOptions(options, file);
    EXPECT_FALSE(file.fullScreen);
    EXPECT_TRUE(file.muted);
    EXPECT_EQ(file.flash, FlashMode::Soft);
}

TEST(OptionsTest, BadCommandLines) {
    struct CCase {
        std::vector<std::string> arguments;
        const char* says;
    } const cases[] = {
        {{"--frobnicate"}, "unknown option"},
        {{"-h"}, "unknown option"},
        {{"fullscreen"}, "unknown option"},
        {{"--scale"}, "needs a value"},
        {{"--scale", "0"}, "--scale takes"},
        {{"--scale", "9"}, "--scale takes"},
        {{"--scale", "2x"}, "--scale takes"},
        {{"--scale", "-1"}, "--scale takes"},
        {{"--scale="}, "--scale takes"},
        {{"--flash", "bright"}, "--flash takes"},
        {{"--scaling", "stretch"}, "--scaling takes integer or fit"},
        {{"--music", "11"}, "--music takes a whole number from 0 to 10"},
        {{"--effects", "-1"}, "--effects takes a whole number from 0 to 10"},
        {{"--effects", "half"}, "--effects takes"},
        {{"--flash"}, "needs a value"},
        {{"--mute=yes"}, "takes no value"},
        {{"--mute", "extra"}, "unknown option"},
        {{"--data="}, "--data takes a folder"},
        {{"--watch", ""}, "--watch takes a replay file"},
    };
    // Only part of the message is matched. "--scale -1" draws the complaint about the range, so
    // the word after an option is its value even with a dash; "--scale=" has an empty value, while
    // a bare "--scale" has none.
    for (const CCase& c : cases) {
        COptions options;
        const std::string why = ParseOptions(c.arguments, options);
        EXPECT_NE(why.find(c.says), std::string::npos) << ::testing::PrintToString(c.arguments) << ": " << why;
    }
}

TEST(OptionsTest, UsageNamesEveryOption) {
    const std::string usage = UsageText();
    for (const char* name : {"--help", "--version", "--fullscreen", "--windowed", "--scale N", "--mute",
                             "--flash full|soft|off", "--no-pause-on-focus-loss", "--music N", "--effects N"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
}

TEST(OptionsTest, UsageListsTheKeys) {
    // The line breaks around "Keys:" demand a heading on a line of its own.
    const std::string usage = UsageText();
    for (const char* key :
         {"\nKeys:\n", "Space", "right click, S", "P, pad Start", "F1, H", "F11, Alt+Enter", "Esc", "Ctrl+Q"})
        EXPECT_NE(usage.find(key), std::string::npos) << key;
}

TEST(OptionsTest, EveryProgramAnswersHelpWithItsUsageAndExitsZero) {
    const struct {
        const char* program;
        const char* name;
    } programs[] = {{TORNELLE_BINARY, "tornelle"},
                    {TORNELLE_REPLAY, "tornelle-replay"},
                    {TORNELLE_CHECK, "tornelle-check"},
                    {TORNELLE_PACK, "tornelle-pack"},
                    {TORNELLE_PLAYTEST, "tornelle-playtest"}};
    for (const auto& p : programs) {
        test::CScratchDir outputs;
        const std::string command =
            std::string(p.program) + " --help >" + outputs.File("out") + " 2>" + outputs.File("err");
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << p.name;
        EXPECT_EQ(WEXITSTATUS(status), 0) << p.name;
        const std::string out = test::ReadFile(outputs.File("out"));
        // rfind with position 0 tests only the start of the text. The space after the name keeps
        // "tornelle" from matching the usage of "tornelle-replay".
        EXPECT_EQ(out.rfind(std::string("usage: ") + p.name + " ", 0), 0u) << p.name << ": " << out;
        EXPECT_EQ(test::ReadFile(outputs.File("err")), "") << p.name;
    }
}

// Runs the program with arguments in a folder; returns its exit code, with its standard output
// and standard error in out and err.
int RunProgram(const std::string& arguments, std::string& out, std::string& err, const std::string& folder = ".",
               const std::string& environment = "") {
    test::CScratchDir outputs;
    // system runs this in a shell of its own, so the cd does not move the test. The redirections
    // open after the cd, so the output paths must be absolute, and so must the program's.
    // environment goes to env and may hold both -u NAME to remove a variable and NAME=value to set
    // one.
    const std::string command = "cd '" + folder + "' && env " + environment + " " + TORNELLE_BINARY + " " + arguments +
                                " >" + outputs.File("out") + " 2>" + outputs.File("err");
    const int status = std::system(command.c_str());
    out = test::ReadFile(outputs.File("out"));
    err = test::ReadFile(outputs.File("err"));
    // -1 marks an end by signal, a value that no exit code can have.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OptionsTest, ProgramAnswersHelpVersionAndBadLines) {
    std::string out, err;
    test::CScratchDir game;
    test::PrepareGameDir(game.path);
    EXPECT_EQ(RunProgram("--help", out, err, game.path), 0);
    // The usage comes first and the folders of this run after it, so only the start is compared.
    EXPECT_EQ(out.rfind(UsageText(), 0), 0u) << out;
    EXPECT_NE(out.find("\nThis run:\n  content   " + game.path + "\n  scores    " + game.path + "/score.dat\n"),
              std::string::npos)
        << "where this run finds its content and keeps its scores and settings: " << out;
    EXPECT_NE(out.find("\n  settings  "), std::string::npos) << out;
    EXPECT_EQ(RunProgram("--version", out, err), 0);
    EXPECT_EQ(out.rfind("tornelle ", 0), 0u) << out;
    EXPECT_EQ(RunProgram("--scale 99", out, err), 2);
    EXPECT_TRUE(out.empty());
    EXPECT_NE(err.find("--scale takes"), std::string::npos) << err;
    EXPECT_NE(err.find(UsageText()), std::string::npos) << "the usage goes to standard error";
    EXPECT_EQ(RunProgram("--nonsense", out, err), 2);
}

TEST(OptionsTest, ADataFolderWithoutContentIsAUsageError) {
    // Without a display, a program that went on to open its window would end with 255 instead.
    test::CScratchDir dir;
    std::filesystem::create_directories(dir.File("empty"));
    // Options for env that take away the display variables, whatever the calling shell had set.
    // Assignments come after them, so the last case drops an inherited TORNELLE_DATA and then sets
    // its own.
    const std::string headless = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u TORNELLE_DATA";
    struct CCase {
        std::string arguments, environment;
        std::string says;
    } const cases[] = {
        {"--data /nonexistent", headless, "tornelle: the content folder /nonexistent given by --data does not exist\n"},
        {"--data " + dir.File("empty"), headless,
         "tornelle: the content folder " + dir.File("empty") + " given by --data holds neither file/ nor file.dat\n"},
        {"", headless + " TORNELLE_DATA=" + dir.File("empty"),
         "tornelle: the content folder " + dir.File("empty") +
             " given by TORNELLE_DATA holds neither file/ nor file.dat\n"},
    };
    for (const CCase& c : cases) {
        std::string out, err;
        EXPECT_EQ(RunProgram(c.arguments, out, err, dir.path, c.environment), 2) << c.arguments << ": " << err;
        // The message must be all of standard error: unlike a bad option, a bad folder does not
        // bring the usage with it.
        EXPECT_EQ(err, c.says) << c.arguments;
        EXPECT_TRUE(out.empty()) << c.arguments;
    }
    // --help still answers, and says where it looked.
    std::string out, err;
    EXPECT_EQ(RunProgram("--help --data /nonexistent", out, err, dir.path, headless), 0);
    EXPECT_NE(out.find("content   not found (looked in /nonexistent)"), std::string::npos) << out;
}

TEST(OptionsTest, BadSettingsFileDoesNotStopTheGame) {
    // The game runs on the offscreen driver until it is asked to end (SIGTERM, which SDL turns
    // into a quit); the bad lines are named and the mute toggled by nothing stays unwritten.
    test::CScratchDir game, config;
    test::PrepareGameDir(game.path);
    const std::string bad = "mute=true\nthis is not a setting\nscale=zero\n";
    test::WriteFile(config.File("tornelle/settings.ini"), bad);
    // exec, and then env starting the program in its own place, keep the game in the very process
    // that fork returned. Without exec a shell could remain in between, and the SIGTERM below
    // would reach it and not the game.
    const std::string command = "cd '" + game.path + "' && exec env SDL_VIDEODRIVER=offscreen XDG_CONFIG_HOME='" +
                                config.path + "' " + TORNELLE_BINARY + " --flash soft 2>" + config.File("err");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves at once, so the child neither goes on with the
        // tests nor flushes its copy of the parent's output buffers.
        _exit(127);
    }
    // Loading creates the score file, after SDL has set up its signal handling.
    for (int waited = 0; waited < 400 && !std::filesystem::exists(game.File("score.dat")); ++waited) usleep(50 * 1000);
    // The loop above sleeps 50 ms at most 400 times, 20 seconds in all, and goes on even if the
    // file never came. This adds 0.3 seconds for the game to get under way.
    usleep(300 * 1000);
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False if the signal itself killed the process, so this checks that SIGTERM became an
    // ordinary quit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string err = test::ReadFile(config.File("err"));
    EXPECT_NE(err.find("line 2 (\"this is not a setting\")"), std::string::npos) << err;
    EXPECT_NE(err.find("line 3 (\"scale=zero\")"), std::string::npos) << err;
    // --flash soft was given for this run, yet the file keeps its bytes: a command-line choice is
    // not saved.
    EXPECT_EQ(test::ReadFile(config.File("tornelle/settings.ini")), bad) << "nothing changed in play: not rewritten";
}

}  // namespace
