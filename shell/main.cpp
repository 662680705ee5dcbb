// The program's entry: the real kit, seeded from the clock, running the game.
#include <chrono>

#include "kit/kit.h"
#include "shell/frame_loop.h"

int main() {
    std::unique_ptr<CKit> kit = MakeSdlKit();
    kit->SeedRandom(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return RunGame(*kit);
}
