// The merges of the player's files that two runs sharing one storage both changed.
#include "shell/stored_merge.h"

#include <vector>

#include "game/score_file.h"
#include "shell/records.h"
#include "shell/replay_file.h"
#include "shell/settings_file.h"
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
bool Named(const std::string& path, const std::string& name) { return path == name || EndsWith(path, "/" + name); }
}  // namespace

std::string MergeSettingsText(const std::string& stored, const std::string& base, const std::string& local) {
    const CPlayerSettings kept = SettingsOf(stored);
    return UpdateSettingsText(stored, kept, SettingsToKeep(kept, SettingsOf(base), SettingsOf(local)));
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
    if (Named(path, "records.txt")) return MergeRecordsText(stored, base, local);
    return local;
}
