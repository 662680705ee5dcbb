// The content's identity: the stage table and the script hashed as the file layer reads them.
#include "shell/content_identity.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "content/stage_table.h"
#include "kit/files.h"
#include "kit/numbers.h"
#include "shell/asset_catalogue.h"

namespace {
// The hash of a file the file layer reads, or "" when it cannot (or it is over 16 MiB, far more
// than a stage table or a script holds).
std::string HashOfFile(const CFileLayer& files, const char* path) {
    std::vector<std::uint8_t> bytes;
    const std::int64_t size = files.Size(path);
    if (size < 0 || size > (std::int64_t{16} << 20) || !files.ReadAll(path, bytes)) return "";
    return HashText(std::string(bytes.begin(), bytes.end()));
}
}  // namespace

std::string HashText(const std::string& bytes) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(HashBytes(bytes)));
    return text;
}

CContentIdentity ContentIdentity(const CFileLayer& files) {
    return {HashOfFile(files, kStageTablePath), HashOfFile(files, kScriptPath)};
}

std::string ContentDifference(const CContentIdentity& recorded, const CContentIdentity& here) {
    std::string differences;
    auto compare = [&](const char* what, const char* path, const std::string& then, const std::string& now) {
        if (then.empty() || then == now) return;
        if (!differences.empty()) differences += "; ";
        differences += std::string(what) + " (" + path + ") differs: the replay's is " + then + ", this game's " +
                       (now.empty() ? std::string("cannot be read") : "is " + now);
    };
    compare("the stage table", kStageTablePath, recorded.stages, here.stages);
    compare("the script", kScriptPath, recorded.script, here.script);
    return differences.empty() ? "" : "the replay was played with other content: " + differences;
}
