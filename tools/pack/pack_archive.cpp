// The pack tool's work: folders into scrambled zip archives with libzip, checked by reading them
// back through the kit's own archive reader.
#include "tools/pack/pack_archive.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>

#include "kit/host.h"
#include "kit/archive.h"
#include "kit/archive_scramble.h"
#include "kit/files.h"

namespace {

// Every entry gets this modification time (2000-01-01), so packing is repeatable.
constexpr time_t kEntryTime = 946728000;

// True for a byte that a terminal or a listing of one name per line cannot show as it is.
bool IsControlByte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

bool HasControlByte(const std::string& name) {
    return std::any_of(name.begin(), name.end(), [](char c) { return IsControlByte(static_cast<unsigned char>(c)); });
}

// A name as messages show it: in double quotes, with control bytes, quotes and backslashes
// escaped (\n, \t, \r, \", \\, \xNN), so that nothing in it can pass for something else.
std::string Quoted(const std::string& name) {
    static const char kHex[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            quoted += "\\n";
        else if (c == '\t')
            quoted += "\\t";
        else if (c == '\r')
            quoted += "\\r";
        else if (c == '"' || c == '\\')
            quoted += std::string("\\") + c;
        else if (IsControlByte(byte))
            quoted += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
        else
            quoted += c;
    }
    return quoted + "\"";
}

std::string ZipError(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

// Copies the whole content of a libzip buffer source that an archive has been written into.
bool TakeBuffer(zip_source_t* source, std::vector<std::uint8_t>& bytes) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(source, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE)) return false;
    bytes.resize(static_cast<std::size_t>(stat.size));
    if (zip_source_open(source) < 0) return false;
    const zip_int64_t got = zip_source_read(source, bytes.data(), stat.size);
    zip_source_close(source);
    return got == static_cast<zip_int64_t>(stat.size);
}

}  // namespace

bool CollectFolder(const std::string& folder, std::vector<CPackEntry>& entries, std::string& error,
                   std::vector<std::string>* warnings) {
    namespace fs = std::filesystem;
    entries.clear();
    std::error_code code;
    const fs::path top = PathOf(folder);
    if (!fs::is_directory(top, code)) {
        error = folder + ": not a folder";
        return false;
    }
    const fs::path root = fs::canonical(top, code);
    // Files past the most an archive may hold are counted, not read, to name how many there are.
    std::uint64_t files = 0;
    fs::recursive_directory_iterator it(top, code), end;
    for (; !code && it != end; it.increment(code)) {
        if (!it->is_regular_file(code)) continue;
        std::error_code ignored;
        if (it->is_symlink(ignored)) {
            // A link may lead anywhere; only content inside the folder is packed.
            const fs::path target = fs::canonical(it->path(), ignored);
            const fs::path inside = target.lexically_relative(root);
            if (ignored || inside.empty() || *inside.begin() == "..") {
                if (warnings) warnings->push_back(TextOf(it->path()) + ": a link out of the folder, not packed");
                continue;
            }
        }
        const std::uintmax_t size = it->file_size(ignored);
        if (!ignored && size > static_cast<std::uintmax_t>(CArchive::kMaxEntryBytes)) {
            error = TextOf(it->path()) + ": " + std::to_string(size) + " bytes, too large to pack (at most " +
                    std::to_string(CArchive::kMaxEntryBytes) + ")";
            return false;
        }
        if (++files > CArchive::kMaxEntries) continue;
        CPackEntry entry;
        entry.name = TextOf(it->path().lexically_relative(top));
        // A listing shows one name per line: a newline, tab or other control byte would blur it.
        if (HasControlByte(entry.name)) {
            error = Quoted(TextOf(it->path())) + ": a name with a control character (shown escaped), which a " +
                    "listing of the archive could not show; rename the file";
            return false;
        }
        if (!CArchive::IsContentPath(entry.name)) {
            error = TextOf(it->path()) + ": a name the game could not look up";
            return false;
        }
        if (!CFileLayer::ReadPlainFile(TextOf(it->path()), entry.bytes)) {
            error = TextOf(it->path()) + ": cannot be read";
            return false;
        }
        entries.push_back(std::move(entry));
    }
    if (code) {
        error = folder + ": " + code.message();
        return false;
    }
    if (entries.empty()) {
        error = folder + ": holds no files";
        return false;
    }
    if (files > CArchive::kMaxEntries) {
        error = folder + ": " + std::to_string(files) + " files, more than the " +
                std::to_string(CArchive::kMaxEntries) + " an archive of the game may hold";
        entries.clear();
        return false;
    }
    std::sort(entries.begin(), entries.end(), [](const CPackEntry& a, const CPackEntry& b) { return a.name < b.name; });
    return true;
}

bool PackEntries(const std::vector<CPackEntry>& entries, const std::string& key, std::vector<std::uint8_t>& archive,
                 std::string& error) {
    archive.clear();
    if (entries.empty()) {
        error = "nothing to pack";
        return false;
    }
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    if (!buffer) {
        error = ZipError(&zipError);
        return false;
    }
    zip_source_keep(buffer);  // kept past zip_close, to read the archive out of it
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &zipError);
    if (!zip) {
        error = ZipError(&zipError);
        zip_source_free(buffer);
        return false;
    }
    bool ok = true;
    for (const CPackEntry& entry : entries) {
        // The entries' bytes outlive zip_close, which is when libzip reads them.
        zip_source_t* source = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index = source ? zip_file_add(zip, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source) zip_source_free(source);
            error = entry.name + ": " + zip_strerror(zip);
            ok = false;
            break;
        }
        zip_file_set_mtime(zip, static_cast<zip_uint64_t>(index), kEntryTime, 0);
    }
    if (ok && zip_close(zip) < 0) {
        error = zip_strerror(zip);
        ok = false;
    }
    if (!ok) zip_discard(zip);
    if (ok && !TakeBuffer(buffer, archive)) {
        error = "cannot read the written archive back";
        ok = false;
    }
    zip_source_free(buffer);
    if (!ok) archive.clear();
    ScrambleArchive(archive.data(), archive.size(), key);
    return ok;
}

bool VerifyArchive(const std::vector<std::uint8_t>& archive, const std::string& key,
                   const std::vector<CPackEntry>& entries, std::string& error) {
    CArchive reader(archive, key);
    if (!reader.Mounted()) {
        error = "the archive does not open";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    for (const CPackEntry& entry : entries) {
        if (!reader.Read(entry.name, bytes) || bytes != entry.bytes) {
            error = entry.name + ": reads back differently";
            return false;
        }
    }
    if (reader.Entries().size() != entries.size()) {
        error = "the archive lists other entries than were packed";
        return false;
    }
    return true;
}

bool ListArchive(std::vector<std::uint8_t> archive, const std::string& key, std::vector<CListedEntry>& entries,
                 std::string& error) {
    entries.clear();
    ScrambleArchive(archive.data(), archive.size(), key);
    const std::string notOurs = "not an archive scrambled with this game's key";
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &zipError);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError) : nullptr;
    if (!zip) {
        if (source) zip_source_free(source);
        zip_error_fini(&zipError);
        error = notOurs;
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) < 0 || !(stat.valid & ZIP_STAT_NAME)) {
            error = notOurs;
            zip_discard(zip);
            return false;
        }
        entries.push_back({stat.name, (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0});
    }
    zip_discard(zip);
    return true;
}
