// What tells one content from another for replays: hashes of the two files that decide how a
// game plays, the stage table and the message script (whose events the stages show).
#pragma once

#include <string>

class CFileLayer;

struct CContentIdentity {
    std::string stages;  // of the stage table's bytes, 16 hex digits; "" when it cannot be read
    std::string script;  // of the message script's bytes, the same
};

// The identity of the content the file layer reads (from a folder or an archive alike).
CContentIdentity ContentIdentity(const CFileLayer& files);
// 64-bit FNV-1a of bytes as 16 lower-case hex digits.
std::string HashText(const std::string& bytes);
// "" when a replay recorded with `recorded` plays with the content `here` (a replay that names
// no content plays with any), else which file differs, in words for the player.
std::string ContentDifference(const CContentIdentity& recorded, const CContentIdentity& here);
