// The test program's entry: a headless SDL set-up for every test, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kit/headless.h"

int main(int argc, char** argv) {
    // The SDL kit is tested for real without a display or a sound device.
    UseHeadlessDrivers();
    setenv("XDG_CACHE_HOME", (std::string(TORNELLE_BUILD_DIR) + "/cache").c_str(), 0);
    // The program run by the tests keeps its settings in the build folder, not the player's.
    setenv("XDG_CONFIG_HOME", (std::string(TORNELLE_BUILD_DIR) + "/config").c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
