// libFuzzer program for loading a picture: the header check, then the decoder behind it.
#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return RunFuzzEntry(FuzzPicture, data, size);
}
