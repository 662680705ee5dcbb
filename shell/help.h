// Help where a player looks for it: the help card that F1 or H shows over the paused game (the
// rule in a sentence and the controls, in Japanese and English), and the story's first page
// saying once that the story can be skipped. Both are the shell's, drawn over the scene's frame.
#pragma once

class CHostKit;

// The size of the font the card and the hint are drawn in: the game's face, smaller than the
// scene's so that a control, its Japanese and its English fit on one row.
constexpr int kHelpFontSize = 18;

// Draws the help card over whatever the back buffer holds, with the font given.
void DrawHelpCard(CHostKit& kit, int font);

// "S or the right button skips the story", on the first page of the run's first story.
class CStoryHint {
public:
    // Draws the hint while the scene shows the first story page of the first story the run has
    // shown; nothing once that page has gone.
    void Draw(CHostKit& kit, int font, bool firstStoryPage);

private:
    bool shown = false;  // the first page has been up
    bool done = false;   // ... and has gone
};
