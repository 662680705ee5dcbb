// The platform kit as the scene sees it: drawing, images, sound, fonts, files, input and random
// numbers, the one kit header the game's rules and drawing include. The window, the frame and
// what the program and the tests ask of a kit are kit/host_kit.h's. Handles are 32-bit ints; -1
// means failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/random.h"

class CFileLayer;

// Blend modes for SetBlend.
constexpr int kBlendNone = 0;
constexpr int kBlendAlpha = 1;

// The only draw target the game uses.
constexpr int kBackBuffer = -2;

// Ways to play a sound.
constexpr int kPlayNormal = 0;  // waits until the sound has ended
constexpr int kPlayBack = 1;    // returns at once
constexpr int kPlayLoop = 2;    // returns at once and repeats without end

// Font type bits for CreateFont.
constexpr int kFontEdge = 1;
constexpr int kFontAntialias = 2;

// Mouse button bits of MouseButtons.
constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;
constexpr int kMouseMiddle = 4;

// Keyboard codes (DirectInput scan codes) that the game names.
constexpr int kKeySpace = 57;

// The kit's screen: every mode it runs is this size.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// The size of the buffer that formatted text is written into, terminating zero included.
constexpr int kFormatBufferSize = 2048;

// Why the latest load of a picture or a sound failed.
enum class LoadFailure { None, NotFound, NotAPicture, TooSmall, NotASound, TooLarge };
// A short English phrase for a failure: "not found", "not a picture", "too small for its tiles",
// "not a sound", "larger than the game allows" ("" for None).
const char* LoadFailureText(LoadFailure failure);

// The offset of the first byte of Shift-JIS text that is not code page 932 (a byte or pair the
// kit would draw as U+FFFD), or std::string::npos when all of it is.
std::size_t FirstNonSjisByte(const std::string& text);

// The largest sound file the kit reads, in bytes: an hour of music at 128 kbit/s fits.
constexpr std::int64_t kMaxSoundFileBytes = std::int64_t{64} << 20;

// The most buffers a sound can have and the largest font size in pixels.
constexpr int kMaxSoundBuffers = 32;
constexpr int kMaxFontSize = 512;

class CKit {
public:
    CKit();
    virtual ~CKit();
    CKit(const CKit&) = delete;
    CKit& operator=(const CKit&) = delete;

    // --- Drawing ----------------------------------------------------------------------------
    // Packs red, green and blue (0-255 each, clamped) into a colour value 0xRRGGBB.
    static std::uint32_t Colour(int r, int g, int b);
    // Sets the blend mode for following drawing: kBlendNone, or kBlendAlpha with an opacity
    // of 0-255 (clamped). Returns 0, or -1 for an unknown mode (the mode then stays).
    int SetBlend(int mode, int opacity);
    // Draws an image with its top-left corner at (x, y). With transparent set, pixels of the
    // transparent colour and the image's own transparent pixels are skipped. Bad handle: nothing.
    virtual void DrawImage(int x, int y, int handle, bool transparent) = 0;
    // Draws an image stretched to the rectangle (x1, y1)-(x2, y2), the second corner exclusive.
    virtual void DrawImageStretched(int x1, int y1, int x2, int y2, int handle, bool transparent) = 0;
    // Draws an image centred at (cx, cy), scaled (1.0 = natural size) and turned by angle
    // radians (positive = clockwise on screen), mirrored left-right when mirror is set.
    virtual void DrawImageRotated(int cx, int cy, double scale, double angle, int handle, bool transparent,
                                  bool mirror) = 0;
    // Draws a rectangle from (x1, y1) to (x2, y2), the second corner exclusive: (0,0)-(2,2) is
    // 2 x 2 pixels. filled = false draws only its one-pixel outline.
    virtual void DrawRect(int x1, int y1, int x2, int y2, std::uint32_t colour, bool filled) = 0;
    // Draws a circle of the given radius in pixels centred at (cx, cy), filled or as an outline.
    virtual void DrawCircle(int cx, int cy, int radius, std::uint32_t colour, bool filled) = 0;

    // --- Images -----------------------------------------------------------------------------
    // Loads an image file (PNG, read through the file layer). Returns its handle, -1 on failure,
    // which includes a file over kMaxPictureFileBytes or a picture over kMaxPictureSide pixels a
    // side (refused from its header, before it is decoded).
    virtual int LoadImage(const std::string& path) = 0;
    // Loads an image file cut into count tiles of w x h pixels, across per row, row by row,
    // writing one handle per tile into handles. Returns 0, or -1 when the file is missing or
    // smaller than the tiles need (handles are then left as they were).
    virtual int LoadTiledImage(const std::string& path, int count, int across, int down, int w, int h,
                               int* handles) = 0;
    // The size of an image in pixels. Returns 0, or -1 for a bad handle.
    virtual int ImageSize(int handle, int* width, int* height) const = 0;
    // Why the latest LoadImage, LoadTiledImage or LoadSound failed; LoadFailure::None after one
    // that succeeded.
    LoadFailure LastLoadFailure() const { return lastLoadFailure; }

    // --- Input ------------------------------------------------------------------------------
    // The mouse buttons held now, as a bit mask (kMouseLeft 1, kMouseRight 2, kMouseMiddle 4).
    // Space, Enter and a gamepad's A button act as the left button. The left bit is also set
    // when it went down since the previous call and is already up again, so a quick tap is
    // reported once; a press that begins while the last reported one is not yet seen up is
    // reported one call later, after a call that answers it up.
    virtual int MouseButtons() = 0;
    // Fills keys[256], indexed by DirectInput scan code (space is 57), with 1 for each key held
    // and 0 for the others.
    virtual void ReadKeyboard(std::uint8_t keys[256]) = 0;

    // --- Sound ------------------------------------------------------------------------------
    // A kit that has no sound at all keeps these defaults: nothing loads and nothing sounds.
    // Loads a sound file (MP3, OGG or WAV, through the file layer) with 1 to kMaxSoundBuffers
    // buffers (more count as the maximum): each play takes the next buffer in turn, so the sound
    // overlaps itself at most that many times. Returns its handle, -1 when the file is missing,
    // not a sound or over kMaxSoundFileBytes. Where the machine has no sound device, a readable
    // file gives a silent handle.
    virtual int LoadSound(const std::string& path, int buffers) {
        (void)path;
        (void)buffers;
        return -1;
    }
    // Sets a sound's volume from 0 (silent) to 255 (full); the attenuation is 10 log10(v/255) dB.
    // Returns 0, or -1 for a bad handle.
    virtual int SetSoundVolume(int volume, int handle) {
        (void)volume;
        (void)handle;
        return -1;
    }
    // Plays a sound as kPlayNormal, kPlayBack or kPlayLoop, from its start or (fromStart false)
    // from where its next buffer stopped. Returns 0, or -1 for a bad handle (nothing plays).
    virtual int PlaySound(int handle, int playType, bool fromStart) {
        (void)handle;
        (void)playType;
        (void)fromStart;
        return -1;
    }
    // Stops every buffer of a sound. Returns 0, or -1 for a bad handle.
    virtual int StopSound(int handle) {
        (void)handle;
        return -1;
    }

    // --- Fonts and text ---------------------------------------------------------------------
    // Creates a font: face name as Shift-JIS bytes (empty = the default face), size in pixels
    // (the height of a line of text, 1 to kMaxFontSize), thickness 0-9, type bits (kFontEdge,
    // kFontAntialias), character set, edge size in pixels (-1 = 1), italic. Returns its handle,
    // -1 for a size out of range. A face that cannot be found is looked for again at drawing.
    virtual int CreateFont(const std::string& face, int size, int thickness, int type, int charset, int edgeSize,
                           bool italic) {
        (void)face;
        (void)size;
        (void)thickness;
        (void)type;
        (void)charset;
        (void)edgeSize;
        (void)italic;
        return -1;
    }
    // Makes a face (Shift-JIS name) the default for fonts created later. Returns 0, -1 on failure.
    virtual int SetDefaultFontFace(const std::string& face) {
        (void)face;
        return -1;
    }
    // Registers font bytes for this process only; the kit keeps its own copy. Returns the number
    // of fonts added, 0 when the bytes are not a font.
    virtual int RegisterFontMemory(const void* bytes, std::size_t count) {
        (void)bytes;
        (void)count;
        return 0;
    }
    // Draws Shift-JIS text with its top-left corner at (x, y) in a colour; fonts with an edge
    // draw an outline in edgeColour beneath. A bad font handle draws nothing.
    virtual void DrawText(int x, int y, const std::string& text, std::uint32_t colour, int font,
                          std::uint32_t edgeColour) {
        (void)x;
        (void)y;
        (void)text;
        (void)colour;
        (void)font;
        (void)edgeColour;
    }
    // True when the font can draw every character of the Shift-JIS text: its face has an outline
    // for each (spaces excepted). False for a bad font handle or a face with glyphs missing.
    virtual bool FontCanDraw(int font, const std::string& text) {
        (void)font;
        (void)text;
        return false;
    }
    // Formats printf-style into at most kFormatBufferSize - 1 bytes (longer output is cut) and
    // draws it as DrawText does, with edge colour 0.
    void DrawFormat(int x, int y, std::uint32_t colour, int font, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
    // The advance width in pixels of the text in a font (its edge not counted), -1 for a bad
    // font handle.
    virtual int TextWidth(const std::string& text, int font) {
        (void)text;
        (void)font;
        return -1;
    }

    // --- Message box ------------------------------------------------------------------------
    // Shows text and caption (Shift-JIS) in a box with one OK button and returns once it is
    // closed (at once where no display exists). Also writes them to standard error.
    virtual void ShowMessageBox(const std::string& text, const std::string& caption) {
        (void)text;
        (void)caption;
    }

    // --- Files (shared by every kit) --------------------------------------------------------
    // The file layer every content file is read through (kit/files.h): plain files, or entries
    // of the game's archive.
    CFileLayer& Files() { return *fileLayer; }
    const CFileLayer& Files() const { return *fileLayer; }
    // Says that the program has just written a file it keeps (the scores, the settings). A kit
    // whose files live in memory until saved (the browser's, kept in the page's storage) saves
    // them now; where files are on a disk there is nothing to do.
    virtual void FilesWritten() {}

    // --- Random numbers ---------------------------------------------------------------------
    // A random integer from 0 to max, both included (0 when max is 0 or less).
    int Random(int max) { return random.UpTo(max); }

protected:
    std::uint32_t clearColour = 0;
    std::uint32_t transparentColour = 0x00FF00;
    int blendMode = kBlendNone;
    int blendOpacity = 255;
    int mouseOverride = -1;
    bool closeRequested = false;
    bool muted = false;
    LoadFailure lastLoadFailure = LoadFailure::None;
    CRandom random;

private:
    std::unique_ptr<CFileLayer> fileLayer;
};

// The kit the game runs on. UseKit installs it for the calling thread (the caller keeps
// ownership); Kit() returns the calling thread's.
void UseKit(CKit* kit);
CKit& Kit();
