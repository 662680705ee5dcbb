// libFuzzer program for Split and the decimal conversion of fields.
#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return RunFuzzEntry(FuzzSplit, data, size);
}
