// libFuzzer entry for the archive reader; the work is FuzzArchive in archive_fuzz_body.cpp.
#include <cstddef>
#include <cstdint>

int FuzzArchive(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return FuzzArchive(data, size); }
