// The pack tool as a program: it packs a folder into the archive the kit reads with the game's
// key setting, lists archives, and refuses what it cannot pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "kit/archive_scramble.h"
#include "kit/files.h"
#include "shell/built_in.h"
#include "kit/archive.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

using test::CRun;

// Runs tornelle-pack with arguments (already quoted for the shell) in a folder.
CRun Pack(const std::string& folder, const std::string& arguments) {
    return test::RunIn(folder, std::string(TORNELLE_PACK) + " " + arguments);
}

TEST(PackToolTest, PacksAFolderThatTheGameReadsWithoutIt) {
    test::CScratchDir dir;
    std::string noise(5000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    const std::vector<std::pair<std::string, std::string>> files = {
        {"bgm/bgm1.mp3", noise},
        {"gra/cook.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
        {"mes.txt", "\x82\xA0\r\nline\r\n"},
        {"stage.csv", "1,2,3\r\n"},
    };
    for (const auto& file : files) test::WriteFile(dir.File("file/" + file.first), file.second);

    // Not content the game could play: packed all the same when told to.
    CRun packed = Pack(dir.path, "--force file");
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    EXPECT_NE(packed.output.find("file.dat: 4 files"), std::string::npos) << packed.output;
    // A standard zip archive, scrambled with the game's key setting.
    Bytes archive = test::ReadBytes(dir.File("file.dat"));
    ASSERT_GT(archive.size(), 4u);
    EXPECT_NE(std::string(archive.begin(), archive.begin() + 4), "PK\x03\x04");
    ScrambleArchive(archive.data(), archive.size(), kArchiveKey);
    EXPECT_EQ(std::string(archive.begin(), archive.begin() + 4), "PK\x03\x04");

    CRun listed = Pack(dir.path, "--list file.dat");
    EXPECT_EQ(listed.exitCode, 0) << listed.output;
    EXPECT_EQ(listed.output,
              "      5000  bgm/bgm1.mp3\n"
              "        10  gra/cook.png\n"
              "        10  mes.txt\n"
              "         7  stage.csv\n");

    // Packing again (the folder named with a trailing slash) gives the same archive, written
    // through a temporary file of its own: a link left at a fixed name beside the archive is
    // neither followed nor removed, and nothing else is left behind.
    Bytes first = test::ReadBytes(dir.File("file.dat"));
    test::WriteFile(dir.File("victim"), "keep");
    std::filesystem::create_symlink("victim", dir.File("file.dat.part"));
    ASSERT_EQ(Pack(dir.path, "--force file/").exitCode, 0);
    EXPECT_EQ(test::ReadBytes(dir.File("file.dat")), first);
    EXPECT_EQ(test::ReadBytes(dir.File("victim")), Bytes({'k', 'e', 'e', 'p'}));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"file", "file.dat", "file.dat.part", "victim"}));
    std::filesystem::remove(dir.File("file.dat.part"));

    // The plain folder gone, the game's file layer finds everything in the archive.
    std::filesystem::rename(dir.File("file"), dir.File("kept"));
    test::CWorkingDir inDir(dir.path);
    CFileLayer layer;
    layer.SetArchiveLookup(true);
    layer.SetArchiveExtension(kArchiveExtension);
    layer.SetArchiveKey(kArchiveKey);
    for (const auto& file : files) {
        Bytes bytes;
        EXPECT_TRUE(layer.ReadAll("file/" + file.first, bytes)) << file.first;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), file.second) << file.first;
    }
}

TEST(PackToolTest, RefusesWhatItCannotPackOrList) {
    test::CScratchDir dir;
    test::WriteFile(dir.File("text.txt"), "not an archive");
    test::WriteFile(dir.File("odd/back\\slash.txt"), "a name the game cannot look up");
    std::filesystem::create_directories(dir.File("empty/inner"));
    struct Case {
        const char* arguments;
        int exitCode;
    } cases[] = {
        {"", 2},
        {"--list", 2},
        {"--bogus file", 2},
        {"--force", 2},
        {"--force --list file", 2},
        {"missing", 1},
        {"text.txt", 1},
        {"empty", 1},
        {"odd", 1},
        {".", 1},
        {"--list missing.dat", 1},
        {"--list text.txt", 1},
        {"--list empty", 1},
    };
    for (const Case& c : cases) {
        CRun run = Pack(dir.path, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << ": " << run.output;
        EXPECT_FALSE(run.output.empty()) << c.arguments << ": says why";
    }
    // Nothing was written: no archive, no half-written file.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path))
        left.push_back(std::filesystem::relative(entry.path(), dir.path).string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"empty", "empty/inner", "odd", "odd/back\\slash.txt", "text.txt"}));
}

TEST(PackToolTest, LinksOutOfTheFolderAreSkippedAndHugeFilesRefused) {
    test::CScratchDir dir;
    test::WriteFile(dir.File("secret"), "not content");
    test::WriteFile(dir.File("file/a.txt"), "content");
    std::filesystem::create_symlink(dir.File("secret"), dir.File("file/out.txt"));
    std::filesystem::create_symlink("a.txt", dir.File("file/in.txt"));
    CRun run = Pack(dir.path, "--force file");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("file/out.txt: a link out of the folder, not packed"), std::string::npos) << run.output;
    run = Pack(dir.path, "--list file.dat");
    EXPECT_NE(run.output.find("a.txt"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("in.txt"), std::string::npos) << "a link inside the folder is content";
    EXPECT_EQ(run.output.find("out.txt"), std::string::npos) << run.output;

    test::WriteFile(dir.File("big/huge.bin"), "");
    std::filesystem::resize_file(dir.File("big/huge.bin"), CArchive::kMaxEntryBytes + 1);  // sparse: costs nothing
    run = Pack(dir.path, "big");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("big/huge.bin: 268435457 bytes, too large to pack"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir.File("big.dat")));
}

TEST(PackToolTest, NamesWithControlCharactersAreRefusedShownEscaped) {
    struct Case {
        std::string name;    // under file/
        std::string quoted;  // as the refusal shows the path
    } cases[] = {
        {"a\nb.txt", "\"file/a\\nb.txt\""},
        {"tab\there.png", "\"file/tab\\there.png\""},
        {"cr\r.txt", "\"file/cr\\r.txt\""},
        {"bell\x07\x1b[1m.txt", "\"file/bell\\x07\\x1b[1m.txt\""},
        {"del\x7f \"q\" \\.txt", "\"file/del\\x7f \\\"q\\\" \\\\.txt\""},
        {"gra\n/cook.png", "\"file/gra\\n/cook.png\""},  // a folder's name
    };
    for (const Case& c : cases) {
        test::CScratchDir dir;
        test::WriteFile(dir.File("file/mes.txt"), "fine");
        test::WriteFile(dir.File("file/" + c.name), "odd");
        const CRun run = Pack(dir.path, "--force file");
        EXPECT_EQ(run.exitCode, 1) << c.quoted << ": " << run.output;
        EXPECT_NE(run.output.find("tornelle-pack: " + c.quoted + ": a name with a control character (shown escaped)"),
                  std::string::npos)
            << c.quoted << ": " << run.output;
        EXPECT_FALSE(std::filesystem::exists(dir.File("file.dat"))) << c.quoted;
    }
}

TEST(PackToolTest, NoMoreFilesThanAnArchiveMayHoldArePacked) {
    test::CScratchDir dir;
    for (std::uint64_t i = 0; i < CArchive::kMaxEntries; ++i)
        test::WriteFile(dir.File("many/" + std::to_string(i)), "x");
    CRun run = Pack(dir.path, "--force many");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("many.dat: 4096 files"), std::string::npos) << run.output;
    const Bytes atTheBound = test::ReadBytes(dir.File("many.dat"));

    test::WriteFile(dir.File("many/one-over"), "x");
    run = Pack(dir.path, "--force many");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("tornelle-pack: many: 4097 files, more than the 4096 an archive of the game may hold"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(test::ReadBytes(dir.File("many.dat")), atTheBound) << "the archive there is left as it was";
}

}  // namespace

namespace {

TEST(PackToolTest, ContentWithErrorsIsRefusedUnlessForced) {
    test::CScratchDir dir;
    std::filesystem::copy(test::SourcePath("file"), dir.File("file"), std::filesystem::copy_options::recursive);

    // The shipped content passes the check: packed without a word from it.
    CRun run = Pack(dir.path, "file");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
    std::filesystem::remove(dir.File("file.dat"));

    // A picture gone: the checker's line, the refusal, and no archive.
    std::filesystem::remove(dir.File("file/gra/cook.png"));
    run = Pack(dir.path, "file");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("file/gra/cook.png: error: not found"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("file: the content check found 1 error, 0 warnings; not packed"), std::string::npos)
        << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir.File("file.dat")));

    // Told to, it packs all the same, after saying what is wrong.
    run = Pack(dir.path, "--force file");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("file/gra/cook.png: error: not found"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir.File("file.dat")));
}

}  // namespace
