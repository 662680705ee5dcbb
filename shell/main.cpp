// The program's entry: the real kit running the program, each game seeded from the clock and
// kept as a replay.
#include <chrono>
#include <string>
#include <vector>

#include "kit/host.h"
#include "kit/make_kit.h"
#include "kit/host_kit.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    MarkProgramRunning();
    std::unique_ptr<CHostKit> kit = MakeSdlKit();
    return RunProgram(ProgramArguments(argc, argv), *kit, [] {
        return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    });
}
