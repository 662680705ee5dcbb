// The pause: entered on focus loss or the pause key, left by a press or the pause key with the
// focus back, drawn once over the frame that was on screen (the kit keeps the back buffer until
// the next Clear).
#include "shell/pause.h"

#include <cstdint>
#include <string>

#include "game/left_button.h"
#include "kit/host_kit.h"
#include "shell/frame_loop.h"
#include "shell/help.h"

namespace {
// "Paused — click to continue", the dash as Shift-JIS 0x815C.
const std::string kCaption = "Paused \x81\x5C click to continue";
constexpr int kDimOpacity = 128;
constexpr int kBandOpacity = 160;
constexpr int kBandMargin = 12;
constexpr int kFontSize = 24;  // the scene's font, whose size is its line height
}  // namespace

void CFocusPause::Notice(const CKitEvents& events, CHostKit& kit) {
    if (events.focusLost) focused = false;
    if (events.focusGained) focused = true;
    if (forGood) return;
    if (ShowingHelp()) {
        if (events.anyKeyPressed || events.helpPressed || events.pausePressed) Resume(kit);
        return;
    }
    if (events.helpPressed) {
        ShowHelp(kit);
        return;
    }
    if (paused) {
        if (events.pausePressed && focused) Resume(kit);
        return;
    }
    if (events.pausePressed || (enabled && events.focusLost)) Pause(kit);
}

void CFocusPause::Pause(CHostKit& kit) {
    paused = true;
    help = false;
    drawn = false;
    caption = kCaption;
    kit.PauseAllSound(true);
}

void CFocusPause::ShowHelp(CHostKit& kit) {
    if (!paused) Pause(kit);
    help = true;
    drawn = false;  // over the paused frame (dimmed once more when the pause was up already)
}

void CFocusPause::HoldForGood(CHostKit& kit, const std::string& text) {
    Pause(kit);
    forGood = true;
    caption = text;
}

void CFocusPause::Resume(CHostKit& kit) {
    paused = false;
    kit.PauseAllSound(false);
}

void CFocusPause::RunPausedFrame(CHostKit& kit, int font, int helpFont, bool redraw) {
    UpdateLeftButton(kit);
    if (focused && leftButtonFrames == 1) {
        if (forGood) {
            dismissed = true;
            return;
        }
        Resume(kit);
    } else if (!drawn) {
        if (help) {
            DrawPause(kit, font, "");
            DrawHelpCard(kit, helpFont);
        } else {
            DrawPause(kit, font, caption);
        }
        drawn = true;
    } else if (!redraw && kit.WaitForEvent(kWaitMs)) {
        return;  // the window still shows the paused frame
    }
    // Shown now whatever the kit's schedule says: a game running behind would skip this frame,
    // and a paused game presents nothing else until an event.
    kit.PresentNow();
}

void CFocusPause::DrawPause(CHostKit& kit, int font, const std::string& caption) {
    const std::uint32_t black = CKit::Colour(0, 0, 0);
    kit.SetBlend(kBlendAlpha, kDimOpacity);
    kit.DrawRect(0, 0, kScreenWidth, kScreenHeight, black, true);
    kit.SetBlend(kBlendNone, 0);
    const int width = caption.empty() ? -1 : kit.TextWidth(caption, font);
    if (width < 0) return;  // no caption, or no font: the dimmed frame alone
    // The caption on a darker band of its own, readable over whatever the frame shows there.
    const int x = (kScreenWidth - width) / 2, y = (kScreenHeight - kFontSize) / 2;
    kit.SetBlend(kBlendAlpha, kBandOpacity);
    kit.DrawRect(x - kBandMargin, y - kBandMargin, x + width + kBandMargin, y + kFontSize + kBandMargin, black, true);
    kit.SetBlend(kBlendNone, 0);
    kit.DrawText(x, y, caption, CKit::Colour(255, 255, 255), font, black);
}
