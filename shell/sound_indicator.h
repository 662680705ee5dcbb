// What the shell draws over the game's picture about its sound: the volumes for two seconds after
// the player changes them or the mute, and a small mark in the corner for as long as it is muted.
#pragma once

class CHostKit;

class CSoundIndicator {
public:
    // How long the volumes show after a change, in frames: two seconds.
    static constexpr int kShowFrames = 120;

    // Shows the volumes from the next drawn frame on, for kShowFrames frames.
    void Show() { framesLeft = kShowFrames; }
    // Draws over the frame in the back buffer: the volumes while they show (counting this frame
    // as one of theirs), else the mute mark while the kit is muted, else nothing. Labels are
    // written in font when it has one (-1: the level bars alone).
    void Draw(CHostKit& kit, int font);

private:
    int framesLeft = 0;
};
