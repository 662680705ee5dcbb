// The announcer: the scene's state, messages and stops turned into sentences.
#include "shell/announcer.h"

#include <array>

#include "game/game_main.h"
#include "kit/sjis.h"

namespace {
// The text of the message the window shows, its rows joined, or "" when it shows none.
std::string ShownMessage(const CMessageWindow& window, const CSjisConverter& sjis) {
    // Both indices are range-checked before use; a negative one, or one past the end, means there
    // is no message to read.
    if (window.currentEvent < 0 || window.currentEvent >= static_cast<std::int32_t>(window.events.size())) return "";
    const CEvent& event = window.events[static_cast<std::size_t>(window.currentEvent)];
    if (window.currentMessage < 0 || window.currentMessage >= static_cast<std::int32_t>(event.messages.size()))
        return "";
    std::string text;
    // The rows are joined while still in the game's encoding and converted once: "ab" and "cd"
    // become "ab cd".
    for (const std::string& row : event.messages[static_cast<std::size_t>(window.currentMessage)].rows)
        text += (text.empty() ? "" : " ") + row;
    return sjis.ToUtf8(text);
}

// The rating of the stop that has just been made: "Great", "Miss" or "Bad".
std::string NewRating(const CGameMain& game) {
    // The order matches the rating's values: 0 is Great, 1 Miss, 2 Bad. Anything else gives an
    // empty string.
    static const std::array<const char*, 3> names = {"Great", "Miss", "Bad"};
    const std::int32_t rating = game.lastStop.rating;
    return rating >= 0 && rating < static_cast<std::int32_t>(names.size()) ? names[static_cast<std::size_t>(rating)]
                                                                           : "";
}

// stageIndex counts from 0, so index 0 is spoken as "Stage 1".
std::string Stage(const CGameMain& game) { return "Stage " + std::to_string(game.stageIndex + 1); }
std::string Score(const CGameMain& game) { return "score " + std::to_string(game.score); }
}  // namespace

std::string CAnnouncer::AfterFrame(const CGameMain& game, const CSjisConverter& sjis) {
    // The previous state is kept because game over is worded by the state it came from.
    const std::int32_t before = state;
    state = game.state;
    std::string said;
    if (state != before) {
        switch (state) {
            case Title: {
                said = "Tornelle. High scores:";
                for (std::int32_t score : game.highScores) said += " " + std::to_string(score) + ",";
                // Turns the last score's comma into a full stop: 300 and 200 read "High scores:
                // 300, 200." With no scores it is the colon that is replaced.
                said.back() = '.';
                said += " Click to start.";
                break;
            }
            case StartPrompt: said = Stage(game) + ". Click to start."; break;
            case StopPause:
                said = NewRating(game) + "! " + Score(game) + ", combo " + std::to_string(game.combo) + ", life " +
                       std::to_string(game.life) + ".";
                break;
            case StageClear: said = "Nice cooking! " + Stage(game) + " cleared, " + Score(game) + "."; break;
            case GameOver:
                // Coming straight from Spinning, the last stop had no StopPause to announce its
                // rating, so it is said here. From another state the rating is left out, so it is
                // not repeated.
                said =
                    (before == Spinning ? NewRating(game) + "! " : std::string()) + "Game over, " + Score(game) + ".";
                break;
            case AllClear: said = "All clear! " + Score(game) + "."; break;
            default: break;
        }
    }
    // The message the window shows, when it changes (the story's pages, a stage's messages).
    const CMessageWindow& window = game.messageWindow;
    // Compared by index, not by text: a message that stays up is said once, and two different
    // messages with the same words are both said.
    if (window.currentEvent != event || window.currentMessage != message) {
        event = window.currentEvent;
        message = window.currentMessage;
        const std::string text = ShownMessage(window, sjis);
        // The indices are stored even when nothing is said, so a message first seen on the title
        // is not read out later unless the window moves on. The text follows the state's sentence
        // when one frame brings both.
        if (!text.empty() && state != Title) said += (said.empty() ? "" : " ") + text;
    }
    return said;
}
