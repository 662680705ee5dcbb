// Fuzz body for the kit's archive reader: the input is taken as a zip archive's bytes, scrambled
// with the game's key and handed to the same unscramble-and-mount path that the game's file
// layer uses; then every listed entry and a few fixed names are read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/archive.h"
#include "kit/archive_scramble.h"
#include "shell/settings.h"

int FuzzArchive(const std::uint8_t* data, std::size_t size) {
    // Scrambling the input first keeps the fuzzer's inputs (and its seeds) plain zip files.
    std::vector<std::uint8_t> bytes(data, data + size);
    ScrambleArchive(bytes.data(), bytes.size(), kArchiveKey);
    CArchive archive(std::move(bytes), kArchiveKey);
    std::vector<std::uint8_t> entry;
    for (const std::string& name : archive.Entries()) archive.Read(name, entry);
    for (const char* name : {"mes.txt", "gra/cook.png", "../x", "a", "a/b"}) archive.Read(name, entry);
    return 0;
}
