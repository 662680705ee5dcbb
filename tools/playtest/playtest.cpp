// One skill's games, played in one session: the content is loaded once and every game after
// the first starts from the last one's restart, as a player's next game does.
#include "tools/playtest/playtest.h"

bool PlaySkill(int skill, const std::string& contentFolder, std::uint64_t runSeed, int games, CPlaytestSummary& summary,
               const CGameListener& listener) {
    if (skill < 0 || skill >= kSkillCount) return false;
    CPlaytestSession session(kSkills[skill].jitter, contentFolder);
    if (!session.Start()) return false;
    for (int game = 0; game < games; ++game) {
        const std::uint64_t seed = GameSeed(runSeed, skill, game);
        const CGameResult result = session.Play(seed);
        summary.Add(result);
        if (listener) listener(game, seed, result);
    }
    return true;
}
