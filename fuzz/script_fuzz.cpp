// libFuzzer program for the message script parser.
#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return RunFuzzEntry(FuzzScript, data, size);
}
