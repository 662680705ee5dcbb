// The test program's entry: a headless SDL set-up for every test, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kit/headless.h"

namespace {
// Sets an environment variable, unless keep and it is set already.
void SetEnvironment(const char* name, const std::string& value, bool keep) {
#ifdef _WIN32
    if (!keep || !std::getenv(name)) _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), keep ? 0 : 1);
#endif
}
}  // namespace

int main(int argc, char** argv) {
    // The SDL kit is tested for real without a display or a sound device.
    UseHeadlessDrivers();
    SetEnvironment("XDG_CACHE_HOME", std::string(TORNELLE_BUILD_DIR) + "/cache", true);
    // The program run by the tests keeps its settings in the build folder, not the player's.
    SetEnvironment("XDG_CONFIG_HOME", std::string(TORNELLE_BUILD_DIR) + "/config", false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
