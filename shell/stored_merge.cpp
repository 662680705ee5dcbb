// The merges of the player's files that two runs sharing one storage both changed.
#include "shell/stored_merge.h"

#include <vector>

#include "game/score_file.h"
#include "shell/replay_file.h"
#include "shell/settings_text.h"

namespace {
CPlayerSettings SettingsOf(const std::string& text) {
    CPlayerSettings settings;
    std::vector<std::string> warnings;  // a line not understood counts as absent, as at start
    ParseSettings(text, settings, warnings);
    return settings;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The file's own name matches: "x/score.dat" and "score.dat", never "x/myscore.dat".
bool Named(const std::string& path, const std::string& name) {
    return path == name || EndsWith(path, "/" + name);
}
}  // namespace

std::string MergeSettingsText(const std::string& stored, const std::string& base, const std::string& local) {
    const CPlayerSettings kept = SettingsOf(stored), before = SettingsOf(base), now = SettingsOf(local);
    CPlayerSettings merged = kept;
    if (now.fullScreen != before.fullScreen) merged.fullScreen = now.fullScreen;
    if (now.scale != before.scale) merged.scale = now.scale;
    if (now.scaling != before.scaling) merged.scaling = now.scaling;
    if (now.muted != before.muted) merged.muted = now.muted;
    if (now.music != before.music) merged.music = now.music;
    if (now.effects != before.effects) merged.effects = now.effects;
    if (now.flash != before.flash) merged.flash = now.flash;
    return UpdateSettingsText(stored, kept, merged);
}

std::string MergeBestReplay(const std::string& stored, const std::string& local) {
    CReplayRecord kept, now;
    if (!ParseReplay(stored, kept).empty()) return local;
    if (!ParseReplay(local, now).empty()) return stored;
    return kept.score < now.score ? local : stored;
}

std::string MergeStoredFile(const std::string& path, const std::string& stored, const std::string& base,
                            const std::string& local) {
    if (Named(path, "score.dat")) return MergeScoreRecords(stored, base, local);
    if (Named(path, "settings.ini")) return MergeSettingsText(stored, base, local);
    if (Named(path, "best.replay")) return MergeBestReplay(stored, local);
    return local;
}
