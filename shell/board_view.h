// What the shell draws of the score board: the end screen's question, the name being typed and
// the board's answer, the title's table of the board's top runs, and a passing notice.
#pragma once

#include <map>
#include <string>

#include "shell/board_play.h"

class CHostKit;
class CGameMain;

class CBoardView {
public:
    // Frames a notice shows: five seconds.
    static constexpr int kNoticeFrames = 300;

    // Shows text (UTF-8) over the next kNoticeFrames frames.
    void ShowNotice(const std::string& text);
    // Draws over the scene's frame with font (-1: nothing).
    void Draw(CHostKit& kit, int font, const CGameMain& game, const CBoardPlay& board);

    // The end screen's line for what the board did with the last game sent ("" for nothing),
    // UTF-8: "Board: 312000 points, #12 of 340 today".
    static std::string SendLine(const CBoardSend& sent);

private:
    void DrawEnd(CHostKit& kit, int font, const CBoardPlay& board);
    void DrawTable(CHostKit& kit, int font, const CBoardTable& table);
    // UTF-8 as the game's Shift-JIS text, converted once.
    const std::string& Sjis(const std::string& utf8);

    std::map<std::string, std::string> converted;
    std::string notice;
    int noticeFrames = 0;
};
