// The shipped content packed into "file.dat", with no "file" folder: the game loads from the
// archive exactly what it loads from the plain files.
#include <gtest/gtest.h>

#include "game/game_main.h"
#include "kit/files.h"
#include "kit/recording/recording_kit.h"
#include "test_support.h"

namespace {

// Loads the game in a folder through the recording kit, with the archive settings that start-up
// gives the kit, and describes everything it loaded.
std::vector<std::string> LoadedIn(const std::string& folder) {
    test::CWorkingDir cwd(folder);
    CRecordingKit kit;
    kit.Files().SetArchiveLookup(true);
    kit.Files().SetArchiveExtension(kArchiveExtension);
    kit.Files().SetArchiveKey(kArchiveKey);
    const test::CKitInUse inUse(kit);
    kit.Start();
    std::vector<std::string> loaded;
    {
        CGameMain game;
        loaded.push_back(game.Load() ? "loaded" : "stopped");
        for (const CRecordedImage& image : kit.images)
            loaded.push_back("image " + image.path + " " + std::to_string(image.width) + "x" +
                             std::to_string(image.height) + " tile " + std::to_string(image.tile));
        for (const std::string& sound : kit.soundPaths) loaded.push_back("sound " + sound);
        loaded.push_back("fonts registered " + std::to_string(kit.registeredFonts));
        for (const auto& box : kit.messageBoxes) loaded.push_back("message " + box.first);
        for (const CGameMain::CStage& stage : game.stages) {
            std::string line = "stage";
            for (std::int32_t kind : stage.recipe) line += " " + std::to_string(kind);
            line += " /";
            for (const CGameMain::CPanel& panel : stage.panels) line += " " + std::to_string(panel.kind);
            loaded.push_back(line);
        }
        std::size_t rows = 0;
        for (const CEvent& event : game.messageWindow.events)
            for (const CMessageData& message : event.messages) rows += message.rows.size();
        loaded.push_back("events " + std::to_string(game.messageWindow.events.size()) + " rows " +
                         std::to_string(rows));
        loaded.push_back("open files " + std::to_string(kit.Files().OpenCount()));
    }
    return loaded;
}

TEST(ArchiveGameTest, TheShippedContentLoadsTheSameFromItsArchive) {
    test::CScratchDir plain, packed;
    std::filesystem::create_directory_symlink(test::SourcePath("file"), plain.File("file"));
    ASSERT_EQ(test::PackFolder(test::SourcePath("file"), packed.File("file.dat")), "");
    ASSERT_FALSE(std::filesystem::exists(packed.File("file")));

    const std::vector<std::string> fromPlain = LoadedIn(plain.path);
    ASSERT_EQ(fromPlain.front(), "loaded");
    // 26 pictures, two of them cut into tiles (5 + 2), six effects and the music, ten stages.
    EXPECT_EQ(std::count_if(fromPlain.begin(), fromPlain.end(),
                            [](const std::string& s) { return s.rfind("image ", 0) == 0; }),
              31);
    EXPECT_EQ(std::count_if(fromPlain.begin(), fromPlain.end(),
                            [](const std::string& s) { return s.rfind("sound ", 0) == 0; }),
              7);
    EXPECT_EQ(std::count_if(fromPlain.begin(), fromPlain.end(),
                            [](const std::string& s) { return s.rfind("stage ", 0) == 0; }),
              10);
    EXPECT_EQ(LoadedIn(packed.path), fromPlain);
}

}  // namespace
