// Where the content is looked for and where the scores are kept: the lookup order as a table,
// the score file's place, and the folder made for it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>

#include "shell/content_location.h"
#include "test_support.h"

namespace {

// The folders that hold content in a case; the lookup asks this instead of the file system.
std::set<std::string> holding;
// The lookup gets this as its predicate, and `holding` is shared by the whole file, so a case has
// to fill it before calling `FindContent`. The match is on the exact string: a folder handed over
// as /home/p/games/mine/../own would not match /home/p/games/own, so the relative case also proves
// that paths are normalised first.
bool Holds(const std::string& folder) { return holding.count(folder) > 0; }

TEST(ContentLocationTest, TheLookupOrder) {
    // The program path names the executable itself. Three places come from it: its folder
    // /opt/t/games, the parent /opt/t, and share/games/tornelle below that parent.
    const CContentSearch base{"", "", "/home/p/games", "/opt/t/games/tornelle", "/usr/share/games/tornelle"};
    // The order counts, because the cases compare whole vectors. The relocatable install drops the
    // last entry, since the search stops at the fourth place and never gets to the installed
    // folder.
    const std::vector<std::string> everyPlace{"/home/p/games", "/opt/t/games", "/opt/t", "/opt/t/share/games/tornelle",
                                              "/usr/share/games/tornelle"};
    struct Case {
        const char* name;
        std::string option, environment;
        std::set<std::string> holds;
        std::string found;
        // Ends with the folder that was found, if there was one; places after it must not be
        // listed.
        std::vector<std::string> tried;
    } cases[] = {
        {"--data alone is tried", "/data", "", {"/data", "/home/p/games"}, "/data", {"/data"}},
        {"--data without content: nothing else is tried", "/data", "", {"/home/p/games"}, "", {"/data"}},
        {"a relative --data is taken from the working directory",
         "mine/../own",
         "",
         {"/home/p/games/own"},
         "/home/p/games/own",
         {"/home/p/games/own"}},
        {"TORNELLE_DATA alone is tried", "", "/env", {"/env"}, "/env", {"/env"}},
        {"--data wins over TORNELLE_DATA", "/data", "/env", {"/data", "/env"}, "/data", {"/data"}},
        {"the working directory first", "", "", {"/home/p/games", "/opt/t/games"}, "/home/p/games", {"/home/p/games"}},
        {"beside the program", "", "", {"/opt/t/games"}, "/opt/t/games", {"/home/p/games", "/opt/t/games"}},
        {"the program's parent (a build folder)",
         "",
         "",
         {"/opt/t"},
         "/opt/t",
         {"/home/p/games", "/opt/t/games", "/opt/t"}},
        {"a relocatable install",
         "",
         "",
         {"/opt/t/share/games/tornelle"},
         "/opt/t/share/games/tornelle",
         {everyPlace.begin(), everyPlace.end() - 1}},
        {"the installed data folder", "", "", {"/usr/share/games/tornelle"}, "/usr/share/games/tornelle", everyPlace},
        {"nowhere: every place tried once, in order", "", "", {}, "", everyPlace},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one row's option or environment from leaking into the
        // next.
        CContentSearch search = base;
        search.dataOption = c.option;
        search.dataEnvironment = c.environment;
        holding = c.holds;
        const CContentPlace place = FindContent(search, Holds);
        EXPECT_EQ(place.folder, c.found) << c.name;
        EXPECT_EQ(place.tried, c.tried) << c.name;
        // True only for the working directory itself. The relative --data case finds
        // /home/p/games/own, a folder below it, and must report false.
        EXPECT_EQ(place.inWorkingDirectory, c.found == "/home/p/games") << c.name;
    }
    // The program in the working directory: each folder is looked in once.
    CContentSearch here = base;
    here.programPath = "/home/p/games/tornelle";
    // With nothing to find, the lookup runs to its end and lists each place it would ask. The
    // program's folder equals the working directory here, so four places are expected instead of
    // five.
    holding = {};
    EXPECT_EQ(FindContent(here, Holds).tried,
              (std::vector<std::string>{"/home/p/games", "/home/p", "/home/p/share/games/tornelle",
                                        "/usr/share/games/tornelle"}));
}

TEST(ContentLocationTest, AFolderHoldsContentWithAFileFolderOrAnArchive) {
    test::CScratchDir dir;
    EXPECT_FALSE(HoldsContent(dir.path));
    // The name alone is not enough: a plain file called "file" must not pass for the content
    // folder.
    test::WriteFile(dir.File("file"), "a file, not a folder");
    EXPECT_FALSE(HoldsContent(dir.path));
    // The text is no real archive, so the check may go by the presence of file.dat but not by its
    // format. Likewise the loose folder below is left empty and still counts.
    test::WriteFile(dir.File("packed/file.dat"), "an archive");
    EXPECT_TRUE(HoldsContent(dir.File("packed")));
    std::filesystem::create_directories(dir.File("loose/file"));
    EXPECT_TRUE(HoldsContent(dir.File("loose")));
}

TEST(ContentLocationTest, AGivenFolderWithoutContentIsNamedWithWhatItLacks) {
    test::CScratchDir dir;
    std::filesystem::create_directories(dir.File("empty"));
    std::filesystem::create_directories(dir.File("loose/file"));
    test::WriteFile(dir.File("plain"), "a file, not a folder");
    struct Case {
        std::string option, environment;
        std::string says;  // "" when the folder is fine or none was given
    } const cases[] = {
        {dir.File("missing"), "", "the content folder " + dir.File("missing") + " given by --data does not exist"},
        {"", dir.File("empty"),
         "the content folder " + dir.File("empty") + " given by TORNELLE_DATA holds neither file/ nor file.dat"},
        {dir.File("plain"), "", "the content folder " + dir.File("plain") + " given by --data is not a folder"},
        {dir.File("empty"), dir.File("loose"),
         "the content folder " + dir.File("empty") + " given by --data holds neither file/ nor file.dat"},
        {dir.File("loose"), "", ""},
        {"", dir.File("loose"), ""},
        {"", "", ""},  // nothing given: the lookup's own message says where it looked
    };
    for (const Case& c : cases) {
        // No predicate is passed, so real folders decide. The scratch folder serves as working
        // directory and holds no content itself, and the installed folder is one that does not
        // exist. The row with nothing given therefore finds nothing and must still yield no
        // message. Where both are given, --data is the one named, although the environment's
        // folder has content.
        CContentSearch search{c.option, c.environment, dir.path, "", dir.File("missing")};
        EXPECT_EQ(GivenFolderProblem(search, FindContent(search)), c.says) << c.option << " " << c.environment;
    }
    // A relative folder is named as it was looked for, from the working directory.
    CContentSearch relative{"empty/../missing", "", dir.path, "", ""};
    EXPECT_EQ(GivenFolderProblem(relative, FindContent(relative)),
              "the content folder " + dir.File("missing") + " given by --data does not exist");
}

TEST(ContentLocationTest, WhereTheScoresGo) {
    CContentPlace here{"/home/p/games", true, {"/home/p/games"}};
    CContentPlace installed{"/usr/share/games/tornelle", false, {"/home/p/games", "/usr/share/games/tornelle"}};
    struct Case {
        const char* name;
        // A pointer, so that the rows share the two places above.
        const CContentPlace* place;
        // Null stands for an unset variable and "" for one that is set but empty; both must fall
        // back to the home folder.
        const char* xdgDataHome;
        const char* home;
        std::string path;
    } cases[] = {
        {"content in the working directory: score.dat there", &here, "/x", "/home/p", "score.dat"},
        {"XDG_DATA_HOME", &installed, "/x/data", "/home/p", "/x/data/tornelle/score.dat"},
        {"XDG_DATA_HOME unset", &installed, nullptr, "/home/p", "/home/p/.local/share/tornelle/score.dat"},
        {"XDG_DATA_HOME empty", &installed, "", "/home/p", "/home/p/.local/share/tornelle/score.dat"},
        {"XDG_DATA_HOME relative is ignored", &installed, "rel", "/home/p", "/home/p/.local/share/tornelle/score.dat"},
        {"no place at all", &installed, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ScoreFilePath(*c.place, c.xdgDataHome, c.home), c.path) << c.name;
}

TEST(ContentLocationTest, TheScoreFolderIsMadeForThePlayerAlone) {
    test::CScratchDir dir;
    // The argument is the path of the score file, not of its folder. Three missing levels have to
    // be made in one call.
    ASSERT_TRUE(MakeScoreFolder(dir.File("data/deeper/tornelle/score.dat")));
    // The word struct is needed, because the function stat hides the type of the same name.
    struct stat info {};
    ASSERT_EQ(stat(dir.File("data/deeper/tornelle").c_str(), &info), 0);
    // The mask strips the file type bits from st_mode and leaves the permissions: everything for
    // the owner, nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(MakeScoreFolder(dir.File("data/deeper/tornelle/score.dat"))) << "an existing folder is fine";
    test::WriteFile(dir.File("blocked"), "a file where a folder should be");
    EXPECT_FALSE(MakeScoreFolder(dir.File("blocked/tornelle/score.dat")));
    // A bare file name has no folder part, so there is nothing to make. `ScoreFilePath` returns
    // just this path when the content is in the working directory.
    EXPECT_TRUE(MakeScoreFolder("score.dat")) << "the working directory exists";
}

// The last two places are joined by "and", earlier ones by commas; one place stands alone and an
// empty list gives an empty string.
TEST(ContentLocationTest, PlacesAreJoinedForMessages) {
    EXPECT_EQ(JoinPlaces({}), "");
    EXPECT_EQ(JoinPlaces({"/a"}), "/a");
    EXPECT_EQ(JoinPlaces({"/a", "/b", "/c"}), "/a, /b and /c");
}

}  // namespace
