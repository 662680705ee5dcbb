// The start-up messages, worded from where the content was looked for and found.
#include "shell/start_messages.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "kit/files.h"
#include "kit/host.h"
#include "kit/kit.h"
#include "shell/content_advice.h"
#include "shell/content_location.h"
#include "shell/built_in.h"
#include "shell/user_places.h"

namespace {
// "フォント読込失敗" (font loading failed) in Shift-JIS: the game's own words for it.
const std::string kFontFailed = "\x83\x74\x83\x48\x83\x93\x83\x67\x93\xC7\x8D\x9E\x8E\xB8\x94\x73";

// Whether an errno value says the player's disk quota is used up (Windows has no such value).
bool IsQuotaError(int error) {
#ifdef EDQUOT
    return error == EDQUOT;
#else
    (void)error;
    return false;
#endif
}

// Where the content was found, for a message; "" when nowhere.
std::string Found() { return ContentPlace().folder; }
}  // namespace

std::string FontFailureMessage(const std::string& fontPath, const std::string& reason) {
    const CContentPlace& place = ContentPlace();
    if (place.folder.empty()) return kFontFailed + "\n" + NoContentAdvice(fontPath, place);
    return kFontFailed + "\nCannot load the font " + fontPath + " from " + Found() + ": " + reason +
           "; reinstall the game, or pass --data DIR with a folder that holds all its content";
}

std::string StageTableFailureMessage(const std::string& problem) {
    return problem + "\nCannot start with the stage table of " + Found() +
           "; correct it, or pass --data DIR with another content folder";
}

std::string ScoreFileNotMadeReason(const std::string& scoreFile, int error) {
    std::error_code failure;
    const std::filesystem::path absolute = std::filesystem::absolute(PathOf(scoreFile), failure);
    const std::string folder = TextOf((failure ? PathOf(scoreFile) : absolute).parent_path());
    // The advice follows the cause: a full disk is no matter of permissions.
    const std::string variable = kDataPlaceVariable;
    std::string advice = "check that folder, or set " + variable + " to another one";
    if (error == ENOSPC || IsQuotaError(error))
        advice = "free some space on that disk, or set " + variable + " to a folder on another one";
    else if (error == EACCES || error == EPERM || error == EROFS || error == 0)
        advice = "make that folder writable, or set " + variable + " to one that is";
    return "cannot be made in " + folder +
           (error != 0 ? " (" + std::string(std::strerror(error)) + ")" : std::string()) + ": " + advice;
}

void TellPlayer(const std::string& message) {
    std::string text;
    for (const std::string& problem : Kit().Files().ArchiveProblems()) text += problem + "\n";
    Kit().ShowMessageBox(text + message, kWindowTitle);
}
