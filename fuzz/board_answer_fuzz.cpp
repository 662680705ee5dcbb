// libFuzzer program for a score board's answers as the game reads them.
#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return RunFuzzEntry(FuzzBoardAnswer, data, size);
}
