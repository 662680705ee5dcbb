// Replays the committed fuzz corpus (fuzz/corpus/<target>/) through the fuzz targets' bodies,
// so every input that once found a fault keeps being checked by the ordinary tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "fuzz/fuzz_entries.h"
#include "test_support.h"

namespace {

TEST(FuzzCorpusTest, EveryCommittedInputPassesItsTarget) {
    for (const CFuzzTarget& target : kFuzzTargets) {
        const std::filesystem::path folder = test::SourcePath(std::string("fuzz/corpus/") + target.name);
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
        std::size_t inputs = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            ++inputs;
            const std::vector<std::uint8_t> bytes = test::ReadBytes(entry.path().string());
            test::CInstalledKit installed;
            EXPECT_EQ(target.run(bytes.data(), bytes.size()), "") << target.name << ": " << entry.path();
        }
        EXPECT_GT(inputs, 0u) << target.name;
    }
}

// An empty file: no lines, no fields, no stages, no events.
TEST(FuzzCorpusTest, TargetsAcceptTheEmptyInput) {
    const std::uint8_t none = 0;
    for (const CFuzzTarget& target : kFuzzTargets) {
        test::CInstalledKit installed;
        EXPECT_EQ(target.run(&none, 0), "") << target.name;
    }
}

}  // namespace
