// The platform kit as the program and the tests see it: the window, the frame, the shell's
// events and sound switches, and what replays and tests ask of a kit (read-back, scripted
// mouse, seeds). Every kit is a CHostKit; the scene reaches only CKit (kit/kit.h).
#pragma once

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/picture_fit.h"

// The largest whole factor of the screen that SetWindowScale takes.
constexpr int kMaxWindowScale = 8;
// The player's volume steps: 0 is silent, kVolumeSteps plays the game's own volumes.
constexpr int kVolumeSteps = 10;

// What happened to the window and on the player's keys for the shell (not the game's input)
// since the last ReadEvents.
struct CKitEvents {
    bool focusLost = false;               // the window lost the input focus or was minimised
    bool focusGained = false;             // the window has the input focus again
    bool skipPressed = false;             // the right mouse button, S, or a gamepad's B or Back went down
    bool pausePressed = false;            // P or a gamepad's Start went down: pause, or go on
    bool fastForwardPressed = false;      // F or a gamepad's right shoulder went down (a watched replay)
    bool mutePressed = false;             // M went down
    int musicSteps = 0;                   // presses of ] less presses of [ (the music's volume)
    int effectsSteps = 0;                 // presses of = or keypad + less those of - or keypad -
    bool fullScreenPressed = false;       // F11 or Alt+Enter: switch between window and full screen
    bool leaveFullScreenPressed = false;  // Esc
    bool quitPressed = false;             // Ctrl+Q
    bool helpPressed = false;             // F1 or H: the help card
    bool anyKeyPressed = false;           // a key went down (not the keyboard's repeat)
    int practiceStage = 0;                // 1 to 10: the key 1 ... 9 or 0 went down (the last of them)
    int practiceSteps = 0;                // presses of a gamepad's right shoulder (or the page's
                                          // practice control) less those of its left one
    bool redrawNeeded = false;            // the window was exposed, resized or shown again: what it
                                          // shows must be presented again
    bool confirmPressed = false;          // Y or a gamepad's A went down (yes to a question)
    bool declinePressed = false;          // N or a gamepad's B went down (no to a question)
    bool boardPressed = false;            // B went down: the score board
    bool dailyPressed = false;            // D, a gamepad's Y (or the page's control): the day's game
    bool erasePressed = false;            // Backspace went down, or repeated (typing)
    std::string typed;                    // the text typed while text input is on (UTF-8)
    int clickX = -1, clickY = -1;         // where the left mouse button last went down, in the
                                          // game's 640 x 480 pixels; -1 when it did not or outside

    // Adds the events of another read to these.
    void Merge(const CKitEvents& more) {
        focusLost |= more.focusLost;
        focusGained |= more.focusGained;
        skipPressed |= more.skipPressed;
        pausePressed |= more.pausePressed;
        fastForwardPressed |= more.fastForwardPressed;
        mutePressed |= more.mutePressed;
        musicSteps += more.musicSteps;
        effectsSteps += more.effectsSteps;
        fullScreenPressed |= more.fullScreenPressed;
        leaveFullScreenPressed |= more.leaveFullScreenPressed;
        quitPressed |= more.quitPressed;
        helpPressed |= more.helpPressed;
        anyKeyPressed |= more.anyKeyPressed;
        if (more.practiceStage > 0) practiceStage = more.practiceStage;
        practiceSteps += more.practiceSteps;
        redrawNeeded |= more.redrawNeeded;
        confirmPressed |= more.confirmPressed;
        declinePressed |= more.declinePressed;
        boardPressed |= more.boardPressed;
        dailyPressed |= more.dailyPressed;
        erasePressed |= more.erasePressed;
        typed += more.typed;
        if (more.clickX >= 0) {
            clickX = more.clickX;
            clickY = more.clickY;
        }
    }
};

class CHostKit : public CKit {
public:
    // --- Window and frame -------------------------------------------------------------------
    // Switches the kit's log file on or off. The kit writes no log file either way.
    void SetLogFile(bool on) { (void)on; }
    // Chooses windowed (true) or full-screen display (the desktop's size, the picture scaled as
    // in a window). Before Start it decides how the window opens; after Start it switches at once.
    virtual void SetWindowed(bool windowed) = 0;
    // Whether the kit shows a window (true) or the full screen.
    virtual bool IsWindowed() const = 0;
    // Sets the window's size as a whole factor of the screen, 1 to kMaxWindowScale, before Start;
    // 0 (the default) or a factor larger than the display's usable area holds opens the window
    // at the largest factor that fits it.
    virtual void SetWindowScale(int factor) { (void)factor; }
    // The whole factor of the screen that the window's size holds (at least 1), as it was last
    // seen windowed: the size to open at next time.
    virtual int WindowScale() const { return 1; }
    // Chooses how the picture fills a window or screen larger than it: by whole factors with
    // black bars (Integer, the default), or as large as its shape allows (Fit: the largest
    // whole factor, then smoothed for the rest). Takes effect at the next Present.
    virtual void SetPictureScaling(PictureScaling scaling) { (void)scaling; }
    // Makes a w x h part of a picture file, from (x, y), the window's icon, the transparent
    // colour see-through. Returns 0, or -1 (no icon) when the file is missing or not a picture
    // or the part lies outside it.
    virtual int SetWindowIcon(const std::string& path, int x, int y, int w, int h) {
        (void)path;
        (void)x;
        (void)y;
        (void)w;
        (void)h;
        return -1;
    }
    // Sets the window title (UTF-8 or ASCII); may be called before or after Start.
    virtual void SetWindowTitle(const std::string& title) = 0;
    // Starts reading and decoding these picture and sound files on a second thread, so that
    // the LoadImage, LoadTiledImage and LoadSound calls for them that follow find the work done,
    // overlapped with the window's opening. Only before Start; pictures are keyed with the
    // transparent colour set now. A kit without a second thread loads as it goes (the default).
    virtual void PrefetchAssets(const std::vector<std::string>& pictures, const std::vector<std::string>& sounds) {
        (void)pictures;
        (void)sounds;
    }
    // Starts the kit and opens the window. Returns 0 on success, -1 when no window can be opened.
    virtual int Start() = 0;
    // Shuts the kit down, releasing every handle. Safe to call once after Start.
    virtual void Shutdown() = 0;
    // Requests a screen mode. Only 8, 16 or 32 bits per pixel are accepted; anything else is
    // refused with -1 and the mode (always 640 x 480) stays as it was. Returns 0 when accepted.
    int SetScreenMode(int width, int height, int bitsPerPixel, int refreshHz);
    // Selects where drawing goes; only kBackBuffer exists. Returns 0, or -1 for another target.
    int SetDrawTarget(int target) { return target == kBackBuffer ? 0 : -1; }
    // Sets the colour (0-255 each) that Clear fills the draw target with.
    void SetClearColour(int r, int g, int b) { clearColour = Colour(r, g, b); }
    // Fills the whole draw target with the clear colour, ignoring the blend mode.
    virtual void Clear() = 0;
    // Shows the frame drawn since the last Clear, scaled to the window, and returns when the
    // next frame is due: game frames run at 60 a second whatever the display's refresh. The back
    // buffer keeps the frame until the next Clear.
    virtual void Present() = 0;
    // Shows the frame drawn since the last Clear now, even where Present would leave it unshown
    // (a game running behind skips the frames a refresh will not show): for a held picture, such
    // as the pause, that must reach the window. Waits for no refresh; the frames after it start
    // a new schedule.
    virtual void PresentNow() { Present(); }
    // Handles pending window events. Returns 0 while the window is open, -1 once it is closed.
    virtual int ProcessMessages() = 0;
    // The window and shell-key events handled since the last call (see CKitEvents).
    virtual CKitEvents ReadEvents() { return {}; }
    // Blocks for at most timeoutMs milliseconds until a window or input event arrives (the next
    // ProcessMessages, ReadEvents and MouseButtons report it). Returns true when the kit waited,
    // false at once where it never blocks (no window; a browser's page): the caller then paces
    // its frames by presenting them.
    virtual bool WaitForEvent(int timeoutMs) {
        (void)timeoutMs;
        return false;
    }
    // Switches frame pacing on (the default: Present holds 60 frames a second) or off.
    virtual void SetPacing(bool on) = 0;
    // Switches text input on (typed text comes in CKitEvents::typed and the letter and digit
    // keys lose their own actions; Enter, Backspace, Esc, F11 and Ctrl+Q keep theirs) or off
    // (the default). A kit without a keyboard ignores it.
    virtual void SetTextInput(bool on) { (void)on; }
    // Closes the window from the program's side: ProcessMessages answers -1 from now on.
    void Close() { closeRequested = true; }
    // Sets the colour that images skip when drawn with their transparency flag (0-255 each).
    void SetTransparentColour(int r, int g, int b) { transparentColour = Colour(r, g, b); }

    // --- Sound, for the shell's keys and its pause --------------------------------------------
    // Mutes (true) or unmutes every sound and the music; they go on playing, silent.
    virtual void SetMuted(bool muted) { this->muted = muted; }
    // Whether SetMuted last muted the sound.
    bool Muted() const { return muted; }
    // Sets the music's and the effects' volumes in steps from 0 (silent) to kVolumeSteps (the
    // game's own volumes, the default), scaling those the game sets; out-of-range steps are
    // clamped. Step s scales the amplitude by (s / kVolumeSteps)^2: 5 is -12 dB, 1 is -40 dB.
    virtual void SetVolumes(int music, int effects) {
        musicVolume = ClampVolume(music);
        effectsVolume = ClampVolume(effects);
    }
    int MusicVolume() const { return musicVolume; }
    int EffectsVolume() const { return effectsVolume; }
    static int ClampVolume(int steps) { return steps < 0 ? 0 : (steps > kVolumeSteps ? kVolumeSteps : steps); }
    // Says which sound files are music (the rest are effects) for SetVolumes; before they load.
    void SetMusicPaths(const std::vector<std::string>& paths) { musicPaths = paths; }
    bool IsMusicPath(const std::string& path) const {
        for (const std::string& music : musicPaths)
            if (music == path) return true;
        return false;
    }
    // Pauses every playing sound and the music where they are (true), or resumes them (false).
    virtual void PauseAllSound(bool paused) { (void)paused; }

    // --- Replays and tests ------------------------------------------------------------------
    // Copies the back buffer as drawn so far into pixels (0xRRGGBB, row by row, 640 x 480).
    // Returns false when the kit draws nothing real (the recording kit) or the read fails.
    virtual bool ReadBackBuffer(std::vector<std::uint32_t>& pixels) {
        pixels.clear();
        return false;
    }
    // Writes the back buffer as drawn so far to a PNG file. Returns false when it cannot.
    virtual bool SaveBackBuffer(const std::string& path) {
        (void)path;
        return false;
    }
    // Makes MouseButtons answer these buttons instead of the mouse, for replays; -1 gives the
    // real mouse back.
    void OverrideMouse(int buttons) { mouseOverride = buttons; }
    // Restarts the random sequence from a seed: the same seed gives the same numbers.
    void SeedRandom(std::uint64_t seed) { random.Seed(seed); }

protected:
    int musicVolume = kVolumeSteps;
    int effectsVolume = kVolumeSteps;

private:
    std::vector<std::string> musicPaths;
};
