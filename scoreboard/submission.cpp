// The submission's reading, shared by the API and its fuzz target.
#include "scoreboard/submission.h"

#include <nlohmann/json.hpp>

#include "scoreboard/player_name.h"
#include "scoreboard/scoreboard.h"

// Turns a request body into a checked submission, stopping at the first failure: JSON shape, then
// replay size, then the player's name, then the replay itself. CheckPlayerName and ParseReplay
// report success with an empty string, which is why their result goes straight into why. Fields
// are filled as the steps pass, so after a nonzero return submission may be half filled.
int ReadSubmission(const std::string& body, CSubmission& submission, std::string& why) {
    using nlohmann::json;
    // With exceptions turned off, malformed text gives a discarded value that the next test
    // catches.
    const json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        why = "the body is not a JSON object";
        return 400;
    }
    const auto name = parsed.find("name"), replay = parsed.find("replay");
    if (name == parsed.end() || !name->is_string()) {
        why = "name is missing";
        return 400;
    }
    if (replay == parsed.end() || !replay->is_string()) {
        why = "replay is missing";
        return 400;
    }
    // The size is measured after JSON unescaping, so an escaped newline counts as one byte.
    submission.replayText = replay->get<std::string>();
    if (submission.replayText.size() > kMaxReplayText) {
        why = "the replay is larger than 64 KiB";
        return 413;
    }
    why = CheckPlayerName(name->get<std::string>(), submission.name);
    if (!why.empty()) return 400;
    why = ParseReplay(submission.replayText, submission.replay);
    if (!why.empty()) {
        why = "the replay cannot be read: " + why;
        return 400;
    }
    return 0;
}
