// What a screen reader is told as the game goes on, in words (UTF-8): the screen when it changes
// (the title with the high scores, each message of the story and of a stage, a stage's start, a
// cleared stage, game over, all clear) and the rating of each stop, with the score and life.
// The browser's page reads it out through a live region.
#pragma once

#include <cstdint>
#include <string>

class CGameMain;
class CSjisConverter;

class CAnnouncer {
public:
    // After a frame: what has become worth saying since the last call, or "".
    std::string AfterFrame(const CGameMain& game, const CSjisConverter& sjis);

private:
    std::int32_t state = -1;
    std::int32_t event = -1;  // the message window's event and message last said
    std::int32_t message = -1;
};
