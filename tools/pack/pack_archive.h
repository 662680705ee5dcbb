// Making and listing the kit's archive files: standard zip archives written and read with
// libzip, scrambled with the archive key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One file of an archive: its content path inside the archive and its bytes.
struct CPackEntry {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// One entry as a listing shows it: its name and unpacked size in bytes.
struct CListedEntry {
    std::string name;
    std::uint64_t size = 0;
};

// Collects every regular file under folder, named by its path relative to the folder with '/'
// between parts, sorted by name. A link whose target lies outside the folder is skipped, with a
// line in warnings when given. Returns false with a message in error when the folder cannot be
// read, holds no file, holds a file whose name the kit could not look up or that holds a control
// character (a newline, a tab: the message shows it quoted and escaped), holds a file over
// CArchive::kMaxEntryBytes (which the game could not read back), or holds more files than
// CArchive::kMaxEntries (the message names how many).
bool CollectFolder(const std::string& folder, std::vector<CPackEntry>& entries, std::string& error,
                   std::vector<std::string>* warnings = nullptr);

// Writes the entries into a zip archive, in their order, and scrambles it with key. The same
// entries give the same bytes. Returns false with a message in error when libzip fails.
bool PackEntries(const std::vector<CPackEntry>& entries, const std::string& key, std::vector<std::uint8_t>& archive,
                 std::string& error);

// Reads the archive back as the kit does and compares every entry with what was packed. Returns
// false with a message in error at the first difference.
bool VerifyArchive(const std::vector<std::uint8_t>& archive, const std::string& key,
                   const std::vector<CPackEntry>& entries, std::string& error);

// Unscrambles an archive's bytes with key and lists its entries in archive order. Returns false
// with a message in error when the bytes are not a zip archive scrambled with that key.
bool ListArchive(std::vector<std::uint8_t> archive, const std::string& key, std::vector<CListedEntry>& entries,
                 std::string& error);
