// libFuzzer program for the line reader with the 600- and 1000-byte buffers.
#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return RunFuzzEntry(FuzzLineReader, data, size);
}
