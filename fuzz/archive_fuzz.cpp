// libFuzzer program for the archive reader: unscrambling and mounting a zip, reading its entries.
#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return RunFuzzEntry(FuzzArchive, data, size);
}
