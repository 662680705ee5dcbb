// libFuzzer program for the stage table loader and its check.
#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return RunFuzzEntry(FuzzStageTable, data, size);
}
