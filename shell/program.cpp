// The program's run: options over the settings file, the game, and the settings the player
// changed while playing written back to the file.
#include "shell/program.h"

#include <cstdio>

#include "shell/frame_loop.h"
#include "shell/options.h"
#include "shell/settings_file.h"

int RunProgram(const std::vector<std::string>& arguments, CKit& kit) {
    COptions options;
    const std::string problem = ParseOptions(arguments, options);
    if (!problem.empty()) {
        std::fprintf(stderr, "tornelle: %s\n%s", problem.c_str(), UsageText().c_str());
        return 2;
    }
    if (options.help || options.version) {
        std::fputs((options.help ? UsageText() : VersionText()).c_str(), stdout);
        return 0;
    }

    // A bad settings file is reported and otherwise ignored: the game starts whatever it holds.
    const std::string path = SettingsFilePath();
    CPlayerSettings fileSettings;
    std::vector<std::string> warnings;
    LoadSettingsFile(path, fileSettings, warnings);
    for (const std::string& warning : warnings) std::fprintf(stderr, "tornelle: %s: %s\n", path.c_str(), warning.c_str());
    CPlayerSettings settings = fileSettings;
    settings.pauseOnFocusLoss = true;
    ApplyOptions(options, settings);

    CGameRunner runner(kit, nullptr, settings);
    if (runner.Start() == -1) return -1;
    const CPlayerSettings atStart = runner.Settings();
    while (runner.Step()) {
    }
    const CPlayerSettings keep = SettingsToKeep(fileSettings, atStart, runner.Settings());
    runner.Finish();
    if (keep != fileSettings && !SaveSettingsFile(path, keep))
        std::fprintf(stderr, "tornelle: cannot keep the settings in %s\n", path.empty() ? "a settings file (no HOME)" : path.c_str());
    return 0;
}
