// The content checker as a program: each kind of broken content named by the line the checker
// prints and its exit code, the archive read as the folder it stands for, and its usage.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kit/archive.h"
#include "png_maker.h"
#include "test_support.h"
#include "zip_maker.h"

namespace {

namespace fs = std::filesystem;
using test::CRun;

// The arguments follow the program's name unquoted, so one string can carry several of them ("file
// file") or none at all (""). Relative names in them are meant to be found in folder, which is why
// the lines the checker prints can be compared without the scratch folder's path.
CRun Check(const std::string& folder, const std::string& arguments) {
    return test::RunIn(folder, std::string(TORNELLE_CHECK) + " " + arguments);
}

// True when the output holds the line exactly.
bool HasLine(const std::string& output, const std::string& line) {
    // The newline put before the output lets its first line match as well. The one after the line
    // makes "file: 1 error" miss "file: 1 error, 0 warnings"; a last line without a line end does
    // not match either.
    return ("\n" + output).find("\n" + line + "\n") != std::string::npos;
}

// A script with every event the game starts, each one message of one short row: event e's
// lines are 3e + 1 ("<event>"), 3e + 2 ("<face>") and 3e + 3 (its row). body replaces the
// message of one event; events sets how many there are.
std::string Script(int event = -1, const std::string& body = "", int events = 21) {
    // The default event, -1, equals no e, so nothing is replaced. A body must bring its own CR LF,
    // or the next <event> would run on in its last line. A body longer or shorter than two lines
    // moves the lines of the events after it, but not the <event> line of its own event.
    std::string script;
    for (int e = 0; e < events; ++e)
        script += "<event>" + std::to_string(e) + "\r\n" +
                  (e == event ? body : "<face>-1\r\nrow " + std::to_string(e) + "\r\n");
    return script;
}

// A ring with five cooking spots and four or more squares of each ingredient.
const std::string kRing = "0,1,2,3,4,5,0,1,2,3,4,5,0,1,2,3,4,5,0,1,2,3,4,5,1,2,3,0";

// A playable table: a header, then ten stages of flour and sugar on kRing, stage s on line s + 2.
// line replaces the line of one stage; end is the line end.
std::string Table(int stage = -1, const std::string& line = "", const std::string& end = "\r\n") {
    // In a stage's line the 100 closes the recipe and the ring follows: "1,2,100," asks for one
    // each of kinds 1 and 2, and a line that starts with "100," has an empty recipe. A replacement
    // line comes without its line end, which is added here as for the others.
    std::string table = "recipe,100,squares" + end;
    for (int s = 0; s < 10; ++s) table += (s == stage ? line : "1,2,100," + kRing) + end;
    return table;
}

// A ring with one cooking spot, then 27 squares of flour.
std::string OneSpotRing() {
    // It has 28 squares, as many as kRing, so the number of cooking spots is the fault and not the
    // length. A case that needs no spot at all cuts the leading "0" off and puts "1" there.
    std::string ring = "0";
    for (int i = 0; i < 27; ++i) ring += ",1";
    return ring;
}

// The first half of a file of the source tree: a small MP3 file stops in the middle of a frame,
// a font keeps its character map and loses its outlines.
std::string HalfOf(const std::string& path) {
    // The file is read from the source tree and left as it is there; the half is written only into
    // a case's scratch folder.
    const std::string whole = test::ReadFile(test::SourcePath(path));
    return whole.substr(0, whole.size() / 2);
}

// GoogleTest builds a new fixture object for each test, so a test may delete or replace files
// under dir without another test seeing it.
class ContentCheckTest : public ::testing::Test {
protected:
    // A copy of the shipped content with its script and stage table replaced by the small ones
    // above, which pass the check as they are.
    void SetUp() override {
        // The copy must come before the two writes: fs::copy with these options fails on a file
        // that already exists. The recursive option is needed for the folders below, such as gra,
        // font and se.
        fs::copy(test::SourcePath("file"), dir.File("file"), fs::copy_options::recursive);
        test::WriteFile(dir.File("file/mes.txt"), Script());
        test::WriteFile(dir.File("file/stage.csv"), Table());
    }
    test::CScratchDir dir;
};

// A case breaks one file of content that otherwise passes, so the expected summary also proves
// that the checker reports nothing beside that fault. Warnings alone leave the exit code at 0,
// while one error makes it 1.
TEST_F(ContentCheckTest, EachKindOfBrokenContentIsNamedWithItsLine) {
    struct Case {
        const char* name;
        const char* file;  // under file/; "" leaves everything as it is
        // These bytes replace the whole file, so a fault in one line still needs the complete
        // script or table around it. They are ignored when remove is set or file is "".
        std::string bytes;
        bool remove;
        std::string line;     // a line the checker must print
        std::string summary;  // its summary line; "" where one fault brings others with it
        int exitCode;
    } cases[] = {
        {"fixtures pass", "", "", false, "file: no problems", "file: no problems", 0},
        {"LF-only table", "stage.csv", Table(-1, "", "\n"), false,
         "file/stage.csv: error: lines end with LF only; the table needs CR LF line ends (0 stages found, 10 needed)",
         "file: 1 error, 0 warnings", 1},
        {"CR-only table", "stage.csv", Table(-1, "", "\r"), false,
         "file/stage.csv: error: lines end with CR only; the table needs CR LF line ends (0 stages found, 10 needed)",
         "file: 1 error, 0 warnings", 1},
        {"empty recipe", "stage.csv", Table(2, "100," + kRing), false,
         "file/stage.csv:4: error: stage 2: empty recipe: with nothing to collect the dish can never be cooked",
         "file: 1 error, 0 warnings", 1},
        {"recipe the ring cannot supply", "stage.csv", Table(5, "4,4,4,4,4,100," + kRing), false,
         "file/stage.csv:7: error: stage 5: the recipe needs egg 5 times, the ring has 4 egg squares, and each gives "
         "its ingredient once; add squares or take it out of the recipe",
         "file: 1 error, 0 warnings", 1},
        {"one cooking spot", "stage.csv", Table(7, "1,100," + OneSpotRing()), false,
         "file/stage.csv:9: warning: stage 7: one cooking spot: a stop on it before the recipe is complete uses it "
         "up and the stage can no longer be won; add a second",
         "file: 0 errors, 1 warning", 0},
        {"ring without a cooking spot", "stage.csv", Table(3, "1,100,1" + std::string(OneSpotRing()).substr(1)), false,
         "file/stage.csv:5: error: stage 3: no cooking spot (kind 0): the dish can never be cooked",
         "file: 1 error, 0 warnings", 1},
        {"field that is not a number", "stage.csv", Table(1, "1,2,100,0x" + kRing.substr(1)), false,
         "file/stage.csv:3: warning: field \"0x\" is not a whole number; the game reads it as 0",
         "file: 0 errors, 1 warning", 0},
        {"header left out", "stage.csv", "1,2,100," + kRing + "\r\n" + Table().substr(Table().find('\n') + 1), false,
         "file/stage.csv:1: warning: the first line is the header, which the game skips, but this one looks like a "
         "stage; add a header line above it",
         "file: 0 errors, 1 warning", 0},
        {"stage never played", "stage.csv", Table() + "1,2,100," + kRing + "\r\n", false,
         "file/stage.csv:12: warning: stage 10: never played: a game has 10 stages, 0 to 9",
         "file: 0 errors, 1 warning", 0},
        {"UTF-8 script", "mes.txt", Script(2, "<face>-1\r\n\xE3\x81\x93\xE3\x82\x93\r\n"), false,
         "file/mes.txt:9: error: the text is UTF-8, not Shift-JIS (CP932): the game shows it garbled; save the file "
         "as Shift-JIS (CP932)",
         "file: 1 error, 0 warnings", 1},
        {"byte that is not Shift-JIS", "mes.txt", Script(3, "<face>-1\r\nab\xFF\r\n"), false,
         "file/mes.txt:12: error: byte 0xFF at column 3 of line 12 is not Shift-JIS (CP932): the game shows it "
         "garbled; save the file as Shift-JIS (CP932)",
         "file: 1 error, 0 warnings", 1},
        {"LF-only script", "mes.txt", "<event>0\n<face>-1\nrow\n", false,
         "file/mes.txt: error: lines end with LF only; the script needs CR LF line ends: the game runs its lines "
         "together",
         "file: 1 error, 0 warnings", 1},
        {"too few events", "mes.txt", Script(-1, "", 12), false,
         "file/mes.txt: error: 12 events, the game starts 21: 0 to 10 are the story's pages, 11 to 20 the stages' "
         "messages; add <event> lines",
         "file: 1 error, 0 warnings", 1},
        {"tag not at the start of its line", "mes.txt", Script(4, "<face>-1\r\nsee <w> here\r\n"), false,
         "file/mes.txt:15: error: the tag <w> is not at the start of the line: the game reads the line as that tag "
         "all the same and cuts its first 3 bytes; text cannot hold a tag",
         "file: 1 error, 0 warnings", 1},
        {"text before the event's first message", "mes.txt", Script(6, "stray\r\n<face>-1\r\nrow\r\n"), false,
         "file/mes.txt:20: warning: before the event's first <face> line, which starts a message: the game skips it",
         "file: 0 errors, 1 warning", 0},
        {"event without a message", "mes.txt", Script(9, ""), false,
         "file/mes.txt:28: error: event 9 has no message (a <face> line starts one): the window stays empty when the "
         "game shows it",
         "file: 1 error, 0 warnings", 1},
        {"event never shown", "mes.txt", Script(-1, "", 22), false,
         "file/mes.txt:64: warning: event 21 is never shown: the game starts events 0 to 20",
         "file: 0 errors, 1 warning", 0},
        {"line over 599 bytes", "mes.txt", Script(5, "<face>-1\r\n" + std::string(700, 'a') + "\r\n"), false,
         "file/mes.txt:18: error: longer than the 599 bytes the game reads at once: the rest is read as a line of its "
         "own; break it with a new line",
         "", 1},
        {"box past the screen", "mes.txt", Script(7, "<face>-1\r\n<w>300,400,420,110,-1,-1\r\nrow\r\n"), false,
         "file/mes.txt:23: warning: event 7, message 1: its <w> box reaches past the 640 x 480 screen",
         "file: 0 errors, 1 warning", 0},
        {"font cut short", "font/font.ttf", HalfOf("file/font/font.ttf"), false,
         "file/font/font.ttf: error: cannot draw the digits of the score: the game refuses to start", "", 1},
        {"row 30 px too wide", "mes.txt",
         Script(20, "<face>-1\r\n<w>100,280,430,110,-1,-1\r\n" + std::string(40, '0') + "\r\n"), false,
         "file/mes.txt:64: error: event 20, message 1, row 1: 440 px wide, 30 px over the 410 px its box holds; "
         "shorten it or move words to another row",
         "file: 1 error, 0 warnings", 1},
        {"four rows", "mes.txt", Script(15, "<face>-1\r\none<p>two<p>three<p>four\r\n"), false,
         "file/mes.txt:48: error: event 15, message 1: 4 rows, its box holds 3; the rest is drawn below it",
         "file: 1 error, 0 warnings", 1},
        {"missing picture", "gra/cook.png", "", true,
         "file/gra/cook.png: error: not found: the game draws nothing in its place; add the file (names are "
         "case-sensitive)",
         "file: 1 error, 0 warnings", 1},
        {"picture too small for its tiles", "gra/effect1.png", test::MakePng(200, 64), false,
         "file/gra/effect1.png: error: too small for its tiles: 200 x 64, its 5 tiles of 64 x 64 need 320 x 64, so "
         "the game draws nothing; draw it at 320 x 64",
         "file: 1 error, 0 warnings", 1},
        {"picture of another size", "gra/haikei.png", test::MakePng(320, 240), false,
         "file/gra/haikei.png: warning: 320 x 240, the layouts assume 640 x 480; it is drawn at its own size all the "
         "same",
         "file: 0 errors, 1 warning", 0},
        {"truncated MP3", "se/basi.mp3", HalfOf("tests/fixtures/sounds/tone.mp3"), false,
         "file/se/basi.mp3: error: cut short: it ends 36 bytes into a frame of 72: the game plays it only up to where "
         "it ends; copy or remake the file",
         "file: 1 error, 0 warnings", 1},
    };
    // Cases do not build on each other: each starts from the passing content in dir, which this
    // loop only reads.
    for (const Case& c : cases) {
        test::CScratchDir caseDir;
        fs::copy(dir.File("file"), caseDir.File("file"), fs::copy_options::recursive);
        // With file "" this names the folder itself, and neither branch below touches it.
        const std::string path = caseDir.File(std::string("file/") + c.file);
        // Removal is tested first because a case that removes a file has empty bytes too; writing
        // those would leave an empty file, which is not a missing one.
        if (c.remove)
            fs::remove(path);
        else if (*c.file)
            test::WriteFile(path, c.bytes);
        // The folder is given by its relative name, and the checker starts its lines with the name
        // as given: "file/mes.txt:9: ...".
        const CRun run = Check(caseDir.path, "file");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.output;
        if (!c.line.empty()) {
            EXPECT_TRUE(HasLine(run.output, c.line)) << c.name << "\n" << run.output;
        }
        // An empty summary leaves the counts unchecked. The line of 700 bytes, for example, is
        // read as 599 and then 101 more, and the cut font can spoil more than the score's digits.
        if (!c.summary.empty()) {
            EXPECT_TRUE(HasLine(run.output, c.summary)) << c.name << "\n" << run.output;
        }
    }
}

// The archive gets a name other than "file", because the folder it was packed from still lies
// beside it with the same picture missing. The prefix "mine.dat/" in the expected line shows which
// of the two was read.
TEST_F(ContentCheckTest, AnArchiveIsReadAsTheFolderItStandsFor) {
    // The picture has to go before the packing, or the archive would still hold it.
    fs::remove(dir.File("file/gra/cook.png"));
    ASSERT_EQ(test::PackFolder(dir.File("file"), dir.File("mine.dat")), "");
    const CRun run = Check(dir.path, "mine.dat");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(HasLine(run.output,
                        "mine.dat/gra/cook.png: error: not found: the game draws nothing in its place; "
                        "add the file (names are case-sensitive)"))
        << run.output;
    // A single error also means that the rest of the content was found in the archive.
    EXPECT_TRUE(HasLine(run.output, "mine.dat: 1 error, 0 warnings")) << run.output;

    // Plain text is no scrambled zip archive, so this must be reported as a fault of the archive
    // itself and not as a list of files that were not found.
    test::WriteFile(dir.File("broken.dat"), "not an archive");
    const CRun broken = Check(dir.path, "broken.dat");
    EXPECT_EQ(broken.exitCode, 1) << broken.output;
    // Only the start of the message is pinned here, so HasLine, which wants the complete line,
    // would not do.
    EXPECT_NE(broken.output.find("broken.dat: error: not a valid archive"), std::string::npos) << broken.output;
}

TEST_F(ContentCheckTest, AnArchiveOfMoreEntriesThanTheGameMountsIsRefused) {
    // The content, then one-byte files beside it up to the bound, then one more.
    std::vector<CPackEntry> entries;
    std::string error;
    // A failure stops the test here, since an archive without the content would be reported for
    // its missing files and say nothing about the bound.
    ASSERT_TRUE(CollectFolder(dir.File("file"), entries, error)) << error;
    // The content's own files count towards the bound: the small entries only fill up what is left
    // to 4096.
    test::AddOneByteEntries(entries, CArchive::kMaxEntries, "extra/");
    // The order matters, because entries is kept between the rounds: 4096 entries in the first,
    // and 4097 once the second has added its own.
    for (const bool over : {false, true}) {
        if (over) entries.push_back({"extra/one-over", {'x'}});
        test::WriteFile(dir.File("mine.dat"), test::MakeZip(entries, kArchiveKey));
        const CRun run = Check(dir.path, "mine.dat");
        EXPECT_EQ(run.exitCode, over ? 1 : 0) << run.output;
        // The numbers are written out, so a change of CArchive::kMaxEntries has to be made here as
        // well.
        const std::string line =
            over ? "mine.dat: error: 4097 entries, more than the 4096 an archive of the game may hold"
                 : "mine.dat: no problems";
        EXPECT_TRUE(HasLine(run.output, line)) << run.output;
        // The whole output is compared, because HasLine would accept further lines, such as
        // content reported as not found in an archive that was refused.
        if (over) {
            EXPECT_EQ(run.output, std::string(line) + "\nmine.dat: 1 error, 0 warnings\n")
                << "the cause alone, not what follows from it";
        }
    }
}

// Exit code 2 is kept for arguments the checker cannot use, apart from 1 for content that is
// broken or not there. Asking for help counts as success.
TEST_F(ContentCheckTest, BadUsageAndMissingContent) {
    struct Case {
        const char* arguments;
        int exitCode;
        const char* says;
    } cases[] = {
        {"--help", 0, "usage: tornelle-check"},
        {"--nonsense", 2, "usage: tornelle-check"},
        {"file file", 2, "usage: tornelle-check"},
        {"missing", 1, "tornelle-check: missing: no such folder or archive"},
    };
    // The working directory holds content that passes, so what a case reports comes from its
    // arguments.
    for (const Case& c : cases) {
        const CRun run = Check(dir.path, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        // The usage text is looked for anywhere in the output, as more may stand around it.
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
    }
    // Without an argument it checks the folder "file" of the working directory.
    const CRun run = Check(dir.path, "");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The summary names "file" although no argument did, which shows that the default folder was
    // checked.
    EXPECT_TRUE(HasLine(run.output, "file: no problems")) << run.output;
}

}  // namespace
