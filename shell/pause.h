// Pausing while the window is in the background or when the player asks (P, a gamepad's Start):
// no scene frame runs, sound and music wait, and the last frame stays on screen dimmed under
// "Paused — click to continue". The same hold, with its own caption, ends a watched replay, and
// with the help card in place of the caption shows the help (F1, H).
#pragma once

#include <string>

class CHostKit;
struct CKitEvents;

class CFocusPause {
public:
    // When off, the game never pauses on its own, only when the player asks.
    explicit CFocusPause(bool enabled) : enabled(enabled) {}

    // Takes a frame's window events: losing the focus or being minimised pauses the game (and
    // its sound); the focus coming back lets a press resume it. The pause key pauses at any
    // time and, with the focus, goes on as a press does. The help key shows the help card,
    // paused; any key (or a press) closes it and the game goes on.
    void Notice(const CKitEvents& events, CHostKit& kit);
    bool Paused() const { return paused; }
    bool ShowingHelp() const { return paused && help; }
    // Holds the game for good under this caption: the pause key and the focus change nothing,
    // and a press (with the focus) dismisses it.
    void HoldForGood(CHostKit& kit, const std::string& caption);
    // Whether a press dismissed the hold.
    bool Dismissed() const { return dismissed; }
    // One frame while paused, in place of the scene's: counts the left button as every frame
    // does, draws the pause over the kept frame the first time, and shows it at once (even on a
    // kit whose game runs behind and would skip that frame). Later frames
    // present it again only when the window needs it (redraw: exposed, resized) and otherwise
    // wait in the kit for the next event, for at most kWaitMs, so that a paused game takes next
    // to no processor time; a kit that does not wait has every frame presented, as in play. A new
    // press with the focus back resumes the game; that press was seen in this frame, so the
    // scene, which runs from the next frame on, does not see it as new.
    // The caption is drawn with font, the help card with helpFont.
    void RunPausedFrame(CHostKit& kit, int font, int helpFont, bool redraw);

    // The longest wait for an event while paused, in milliseconds: what the window's events do
    // not wake (a signal's quit) is seen within it.
    static constexpr int kWaitMs = 100;

private:
    // Dims the frame left in the back buffer and writes the caption over it, with this font.
    static void DrawPause(CHostKit& kit, int font, const std::string& caption);
    // Shows the help card: paused (if not already), the card drawn next in place of the caption.
    void ShowHelp(CHostKit& kit);
    void Pause(CHostKit& kit);
    void Resume(CHostKit& kit);

    bool enabled;
    bool paused = false;
    bool focused = true;
    bool drawn = false;  // the pause is on the kept frame
    bool forGood = false;
    bool dismissed = false;
    bool help = false;  // the help card stands in for the caption
    std::string caption;
};
