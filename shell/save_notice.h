// What the shell draws over the picture when the player's files cannot be kept (the scores, the
// settings, the replays, the records): a few rows in Japanese and English in the top left corner, for a few
// seconds after each failure, so that a player without standard error learns of it in the game.
#pragma once

class CHostKit;

class CSaveNotice {
public:
    // What could not be kept, as bits: several can show at once.
    enum What { kScores = 1, kSettings = 2, kReplays = 4, kRecords = 8 };
    // How long the notice shows after the latest failure, in frames: five seconds.
    static constexpr int kShowFrames = 300;

    // Shows that what (kScores, kSettings, kReplays or kRecords) could not be kept, from the next drawn
    // frame on, for kShowFrames frames.
    void Show(int what);
    // Whether a notice shows, and of what (What bits; 0 when none).
    int Showing() const { return framesLeft > 0 ? shown : 0; }
    // Draws over the frame in the back buffer while the notice shows (counting this frame as one
    // of its own), with font (-1: nothing is drawn, there is no text to show).
    void Draw(CHostKit& kit, int font);

private:
    int shown = 0;
    int framesLeft = 0;
};
