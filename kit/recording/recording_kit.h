// The recording ("headless") kit: no window and no sound device. It records every draw call of
// a frame with its blend state, every sound call with its frame, and plays scripted input, so
// tests and the replay tool can run the whole game frame by frame. Files are read for real.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/host_kit.h"

struct CDrawCall {
    enum class Kind { Clear, Image, Stretched, Rotated, Rect, Circle, Text };
    Kind kind = Kind::Clear;
    int handle = -1;                     // image handle (Image, Stretched, Rotated)
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Image/Text: (x1, y1) top-left; Stretched/Rect: corners;
                                         // Rotated: centre (x1, y1); Circle: centre (x1, y1), radius x2
    double scale = 1.0;                  // Rotated
    double angle = 0.0;                  // Rotated, radians
    bool transparent = false;
    bool mirror = false;
    bool filled = false;           // Rect, Circle
    std::uint32_t colour = 0;      // Rect, Circle, Text
    std::uint32_t edgeColour = 0;  // Text
    int font = -1;                 // Text
    std::string text;              // Text, as drawn (Shift-JIS bytes)
    int blendMode = kBlendNone;    // the blend state when the call was made
    int blendOpacity = 255;
};

struct CSoundCall {
    enum class Kind { Play, Stop, Volume, PauseAll, ResumeAll };
    Kind kind = Kind::Play;
    int frame = 0;  // the frame (from 1) in which the call was made
    int handle = -1;
    int playType = 0;  // Play
    bool fromStart = true;
    int volume = 0;  // Volume
};

struct CRecordedImage {
    std::string path;
    int width = 0, height = 0;  // of this handle (a tile's size for tiles)
    int tile = -1;              // index within a tiled image, -1 for a whole image
};

struct CRecordedFont {
    std::string face;  // empty for the default face at creation
    int size = 0, thickness = 0, type = 0, charset = 0, edgeSize = 0;
    bool italic = false;
};

class CRecordingKit : public CHostKit {
public:
    CRecordingKit() = default;

    // --- Scripting --------------------------------------------------------------------------
    // Start() returns -1 when set.
    bool failStart = false;
    // Holds the left button down in exactly the given frame (frames count from 1).
    void PressMouseAt(int frame) { mouse[frame] |= kMouseLeft; }
    // Holds buttons (a bit mask) from frame first to frame last, both included.
    void HoldMouse(int first, int last, int buttons = kMouseLeft);
    // Holds a key (DirectInput code) from frame first to frame last, both included.
    void HoldKey(int code, int first, int last);
    // Makes ReadEvents report these window and shell-key events in the given frame.
    void ScriptEvents(int frame, const CKitEvents& events) { scriptedEvents[frame].Merge(events); }
    // What WindowScale answers: the window's size as a whole factor of the screen.
    int windowScale = 1;
    // WaitForEvent answers true, as a window's kit that waited, when set; by default it answers
    // false at once, as a kit that never blocks.
    bool waitsForEvents = false;
    // Present leaves every frame unshown, as a kit whose game runs behind skips the frames a
    // refresh will not show (lastPresented stays; the frame still counts); PresentNow shows.
    bool presentsLate = false;
    // The window closes after this many presented frames (never when 0 or less).
    int closeAfterFrames = 0;
    // FontCanDraw answers false when cleared, as for a font file cut short.
    bool fontsDraw = true;
    // Message boxes are also written to standard error when set (for tools), as the SDL kit does.
    bool echoMessageBoxes = false;
    // Sound and draw calls are recorded when set (the default); tools that do not read them
    // clear these, so a long run does not grow.
    bool recordSounds = true;
    bool recordDraws = true;

    // --- What was recorded ------------------------------------------------------------------
    // The frame being drawn now, counted from 1: presented frames + 1. With waitsForEvents, each
    // wait counts as a frame too, so that scripts go on to the frames after it.
    int Frame() const { return presentedFrames + waits + 1; }
    int presentedFrames = 0;               // Present and PresentNow calls, shown or not
    int unshownFrames = 0;                 // of those, the frames Present left unshown (presentsLate)
    int waits = 0;                         // WaitForEvent calls that waited (with waitsForEvents)
    int lastWaitMs = -1;                   // the timeout of the latest WaitForEvent call
    std::vector<CDrawCall> drawn;          // the calls of the frame being drawn
    std::vector<CDrawCall> lastPresented;  // the calls of the last presented frame
    std::vector<CSoundCall> sounds;        // every sound call since the start
    std::vector<CRecordedImage> images;    // by handle - 1
    std::vector<CRecordedFont> fonts;      // by handle - 1
    std::vector<std::string> soundPaths;   // by handle - 1
    std::vector<std::pair<std::string, std::string>> messageBoxes;  // text, caption
    std::string title;
    std::string defaultFace;
    bool started = false;
    bool shutDown = false;
    bool windowed = false;
    int requestedScale = 0;                                     // SetWindowScale's factor
    PictureScaling requestedScaling = PictureScaling::Integer;  // SetPictureScaling's choice
    std::string iconPath;                                       // SetWindowIcon's picture, "" when none was set
    bool soundPaused = false;                                   // PauseAllSound's state
    int registeredFonts = 0;
    int filesWritten = 0;  // FilesWritten calls since the start

    // One draw call as a line of text: its kind, the picture it draws (path and tile) or its
    // colours, its numbers, its text (unprintable bytes as \xNN) and the blend state. Golden
    // draw lists are made of these, so a change to what is drawn shows up as a changed line.
    std::string DescribeCall(const CDrawCall& call) const;
    // A 64-bit FNV-1a hash of a frame's calls as DescribeCall writes them, one a line.
    std::uint64_t HashCalls(const std::vector<CDrawCall>& calls) const;

    // --- The kit ----------------------------------------------------------------------------
    void SetWindowed(bool on) override { windowed = on; }
    bool IsWindowed() const override { return windowed; }
    void SetWindowScale(int factor) override { requestedScale = factor; }
    int WindowScale() const override { return windowScale; }
    void SetPictureScaling(PictureScaling scaling) override { requestedScaling = scaling; }
    int SetWindowIcon(const std::string& path, int x, int y, int w, int h) override;
    CKitEvents ReadEvents() override;
    void SetWindowTitle(const std::string& newTitle) override { title = newTitle; }
    int Start() override;
    void Shutdown() override { shutDown = true; }
    void Clear() override;
    void Present() override;
    void PresentNow() override;
    int ProcessMessages() override;
    bool WaitForEvent(int timeoutMs) override {
        lastWaitMs = timeoutMs;
        if (waitsForEvents) ++waits;
        return waitsForEvents;
    }
    void SetPacing(bool) override {}

    void DrawImage(int x, int y, int handle, bool transparent) override;
    void DrawImageStretched(int x1, int y1, int x2, int y2, int handle, bool transparent) override;
    void DrawImageRotated(int cx, int cy, double scale, double angle, int handle, bool transparent,
                          bool mirror) override;
    void DrawRect(int x1, int y1, int x2, int y2, std::uint32_t colour, bool filled) override;
    void DrawCircle(int cx, int cy, int radius, std::uint32_t colour, bool filled) override;

    int LoadImage(const std::string& path) override;
    int LoadTiledImage(const std::string& path, int count, int across, int down, int w, int h, int* handles) override;
    int ImageSize(int handle, int* width, int* height) const override;

    int MouseButtons() override;
    void ReadKeyboard(std::uint8_t keys[256]) override;

    int LoadSound(const std::string& path, int buffers) override;
    int SetSoundVolume(int volume, int handle) override;
    int PlaySound(int handle, int playType, bool fromStart) override;
    int StopSound(int handle) override;
    void PauseAllSound(bool paused) override;

    int CreateFont(const std::string& face, int size, int thickness, int type, int charset, int edgeSize,
                   bool italic) override;
    int SetDefaultFontFace(const std::string& face) override;
    int RegisterFontMemory(const void* bytes, std::size_t count) override;
    void DrawText(int x, int y, const std::string& text, std::uint32_t colour, int font,
                  std::uint32_t edgeColour) override;
    // An estimate for layout checks: half the font size per byte.
    int TextWidth(const std::string& text, int font) override;
    // Glyphs are not looked at: any valid font draws everything unless fontsDraw is cleared.
    bool FontCanDraw(int font, const std::string& text) override {
        (void)text;
        return fontsDraw && font >= 1 && font <= static_cast<int>(fonts.size());
    }
    void ShowMessageBox(const std::string& text, const std::string& caption) override;
    void FilesWritten() override { ++filesWritten; }

private:
    CDrawCall Call(CDrawCall::Kind kind) const;
    bool ValidImage(int handle) const { return handle >= 1 && handle <= static_cast<int>(images.size()); }
    bool ValidSound(int handle) const { return handle >= 1 && handle <= static_cast<int>(soundPaths.size()); }
    // Reads an image file's size in pixels; false when it is missing or not an image.
    bool ImageFileSize(const std::string& path, int* width, int* height);

    std::map<int, int> mouse;
    std::map<int, std::set<int>> keysHeld;  // frame -> codes
    std::map<int, CKitEvents> scriptedEvents;
};
