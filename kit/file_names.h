// The names atomic file replacement works with, the same on every system: a file's folder and
// name, and the names of the temporary files it makes.
#pragma once

#include <string>

// The folder a file path names its file in: "." for a bare name, "/" for a file at the root.
std::string FolderOf(const std::string& path);
// The file's own name: what follows the last '/'.
std::string NameOf(const std::string& path);
// True for a name made from prefix + "XXXXXX" as mkostemp or mkdtemp make them: six letters or
// digits.
bool IsMadeFrom(const std::string& entry, const std::string& prefix);
