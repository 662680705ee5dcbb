// What the shell shows of the player's records and practice: on the title, the records' line and
// the practice keys (with the stage a gamepad or the page chose, and "Reach stage 9 first" when a
// stage is not open yet); on a game's end screen, what the game beat.
#pragma once

#include <string>
#include <vector>

class CHostKit;
class CGameMain;

class CRecordsView {
public:
    // Frames "Reach stage N first" shows: two seconds.
    static constexpr int kNotReachedFrames = 120;
    // The size of the view's font: the game's face, small enough that a records line fits
    // between the score panel and the cook.
    static constexpr int kFontSize = 14;

    // The title's records lines (TitleRecordLines).
    void SetTitleLines(std::vector<std::string> lines) { titleLines = std::move(lines); }
    // What the game that just ended beat (WhatWasBeaten: Japanese and English lines in turn),
    // shown on its end screen until the next game starts.
    void SetBeaten(std::vector<std::string> lines) { beaten = std::move(lines); }
    // Says for kNotReachedFrames that stage (1 to 10) is not open for practice yet.
    void ShowNotReached(int stage);
    // What the notice says now ("" when none), for tests and screen readers.
    std::string NoticeText() const;

    // Draws over the scene's frame, with font (-1: nothing).
    void Draw(CHostKit& kit, int font, const CGameMain& game);

private:
    // The records, the practice keys or the stage chosen (choice, 1 to 10; 0 none), the notice.
    void DrawTitle(CHostKit& kit, int font, int choice);
    void DrawBeaten(CHostKit& kit, int font, int top);

    std::vector<std::string> titleLines;
    std::vector<std::string> beaten;
    int notReached = 0;  // the stage said not to be open yet
    int notReachedFrames = 0;
};
