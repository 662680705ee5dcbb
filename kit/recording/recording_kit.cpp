// The recording kit's operations: each one notes what it was asked and answers as the real
// kit would, without a window or a sound device.
#include "kit/recording/recording_kit.h"

#include <cstdio>
#include <cstring>

#include "kit/numbers.h"

#include "kit/files.h"
#include "kit/picture_file.h"
#include "kit/sjis.h"

// Keeps draw calls in drawn until a present moves them to lastPresented, and sound calls in
// sounds, stamped with the frame they came in. Scripted events, buttons and keys are looked up by
// the current Frame(). Loaded images, sounds and fonts are vector entries whose positions, counted
// from 1, are their handles, so a load must come before the calls that use it. The recordDraws and
// recordSounds switches stop the noting but leave the return values as they were. DescribeCall and
// HashCalls turn the noted calls into text and a number that can be compared.
void CRecordingKit::HoldMouse(int first, int last, int buttons) {
    // Both ends are included, and the bits are added to those already there, so overlapping holds
    // combine.
    for (int f = first; f <= last; ++f) mouse[f] |= buttons;
}

void CRecordingKit::HoldKey(int code, int first, int last) {
    for (int f = first; f <= last; ++f) keysHeld[f].insert(code);
}

CKitEvents CRecordingKit::ReadEvents() {
    auto it = scriptedEvents.find(Frame());
    if (it == scriptedEvents.end()) return {};
    // Copied before the erase, which destroys the entry. Erasing it means a second read in the
    // same frame gets no events.
    const CKitEvents events = it->second;
    scriptedEvents.erase(it);
    return events;
}

int CRecordingKit::SetWindowIcon(const std::string& path, int x, int y, int w, int h) {
    int width = 0, height = 0;
    // The rectangle's own numbers are checked first, so a bad one is refused without reading the
    // file. iconPath changes only once the rectangle is known to lie inside the picture.
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || !ImageFileSize(path, &width, &height)) return -1;
    if (x + w > width || y + h > height) return -1;
    iconPath = path;
    return 0;
}

int CRecordingKit::Start() {
    if (failStart) return -1;
    started = true;
    return 0;
}

// Starts a call with the blend state in force now, so a later change of blend mode or opacity does
// not alter calls already noted.
CDrawCall CRecordingKit::Call(CDrawCall::Kind kind) const {
    CDrawCall call;
    call.kind = kind;
    call.blendMode = blendMode;
    call.blendOpacity = blendOpacity;
    return call;
}

void CRecordingKit::Clear() {
    CDrawCall call = Call(CDrawCall::Kind::Clear);
    call.colour = clearColour;
    if (recordDraws) drawn.push_back(call);
}

void CRecordingKit::Present() {
    if (presentsLate) {
        // The picture is dropped and lastPresented keeps the one before, yet the frame still
        // counts, so closeAfterFrames is reached all the same.
        drawn.clear();
        ++presentedFrames;
        ++unshownFrames;
        return;
    }
    PresentNow();
}

void CRecordingKit::PresentNow() {
    // The swap hands the older list's storage to drawn for reuse; its stale calls must then be
    // cleared or they would show up in the next frame.
    lastPresented.swap(drawn);
    drawn.clear();
    ++presentedFrames;
}

int CRecordingKit::ProcessMessages() {
    if (!started || closeRequested) return -1;
    // With closeAfterFrames at 3, the answer is 0 while 0 to 2 frames have been presented and -1
    // from the third on. 0 sets no limit.
    return (closeAfterFrames > 0 && presentedFrames >= closeAfterFrames) ? -1 : 0;
}

void CRecordingKit::DrawImage(int x, int y, int handle, bool transparent) {
    if (!ValidImage(handle)) return;
    CDrawCall call = Call(CDrawCall::Kind::Image);
    call.handle = handle;
    call.x1 = x;
    call.y1 = y;
    call.transparent = transparent;
    if (recordDraws) drawn.push_back(call);
}

void CRecordingKit::DrawImageStretched(int x1, int y1, int x2, int y2, int handle, bool transparent) {
    if (!ValidImage(handle)) return;
    CDrawCall call = Call(CDrawCall::Kind::Stretched);
    call.handle = handle;
    call.x1 = x1;
    call.y1 = y1;
    call.x2 = x2;
    call.y2 = y2;
    call.transparent = transparent;
    if (recordDraws) drawn.push_back(call);
}

void CRecordingKit::DrawImageRotated(int cx, int cy, double scale, double angle, int handle, bool transparent,
                                     bool mirror) {
    if (!ValidImage(handle)) return;
    CDrawCall call = Call(CDrawCall::Kind::Rotated);
    call.handle = handle;
    call.x1 = cx;
    call.y1 = cy;
    call.scale = scale;
    call.angle = angle;
    call.transparent = transparent;
    call.mirror = mirror;
    if (recordDraws) drawn.push_back(call);
}

void CRecordingKit::DrawRect(int x1, int y1, int x2, int y2, std::uint32_t colour, bool filled) {
    CDrawCall call = Call(CDrawCall::Kind::Rect);
    call.x1 = x1;
    call.y1 = y1;
    call.x2 = x2;
    call.y2 = y2;
    call.colour = colour;
    call.filled = filled;
    if (recordDraws) drawn.push_back(call);
}

void CRecordingKit::DrawCircle(int cx, int cy, int radius, std::uint32_t colour, bool filled) {
    CDrawCall call = Call(CDrawCall::Kind::Circle);
    call.x1 = cx;
    call.y1 = cy;
    // A circle has no second corner, so x2 carries its radius.
    call.x2 = radius;
    call.colour = colour;
    call.filled = filled;
    if (recordDraws) drawn.push_back(call);
}

// The header check runs first because the decode is compared with the size it gives. Both pointers
// must be valid, and they may already be set when the decode then fails, so callers go by the
// return value. The reason stays in lastLoadFailure.
bool CRecordingKit::ImageFileSize(const std::string& path, int* width, int* height) {
    std::vector<std::uint8_t> bytes;
    lastLoadFailure = ReadPictureFile(Files(), path, bytes, width, height);
    if (lastLoadFailure == LoadFailure::None) lastLoadFailure = PictureDecodesWhole(bytes, *width, *height);
    return lastLoadFailure == LoadFailure::None;
}

int CRecordingKit::LoadImage(const std::string& path) {
    CRecordedImage image;
    image.path = path;
    if (!ImageFileSize(path, &image.width, &image.height)) return -1;
    images.push_back(image);
    // The size after the push is the new entry's position counted from 1: the first image gets
    // handle 1, and lookups subtract 1 again.
    return static_cast<int>(images.size());
}

int CRecordingKit::LoadTiledImage(const std::string& path, int count, int across, int down, int w, int h,
                                  int* handles) {
    if (count <= 0 || across <= 0 || down <= 0 || w <= 0 || h <= 0 || count > across * down || !handles) return -1;
    int width = 0, height = 0;
    if (!ImageFileSize(path, &width, &height)) return -1;
    // The sheet may be larger than its grid but not smaller: 4 across and 2 down of 32 x 32 tiles
    // need at least 128 x 64.
    if (width < across * w || height < down * h) {
        lastLoadFailure = LoadFailure::TooSmall;
        return -1;
    }
    // Each tile becomes an image of its own with consecutive handles. The checks are all done by
    // now, so a refused sheet adds no images and leaves handles untouched.
    for (int i = 0; i < count; ++i) {
        images.push_back(CRecordedImage{path, w, h, i});
        handles[i] = static_cast<int>(images.size());
    }
    return 0;
}

int CRecordingKit::ImageSize(int handle, int* width, int* height) const {
    if (!ValidImage(handle)) return -1;
    const CRecordedImage& image = images[static_cast<std::size_t>(handle - 1)];
    if (width) *width = image.width;
    if (height) *height = image.height;
    return 0;
}

int CRecordingKit::MouseButtons() {
    // Any override from 0 up replaces the script, so 0 means no button held; a negative value lets
    // the script answer.
    if (mouseOverride >= 0) return mouseOverride;
    auto it = mouse.find(Frame());
    return it == mouse.end() ? 0 : it->second;
}

void CRecordingKit::ReadKeyboard(std::uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    auto it = keysHeld.find(Frame());
    if (it == keysHeld.end()) return;
    for (int code : it->second)
        if (code >= 0 && code < 256) keys[code] = 1;
}

int CRecordingKit::LoadSound(const std::string& path, int buffers) {
    if (buffers < 1) return -1;
    // Sounds are not decoded here: a file that exists with some bytes counts as a sound.
    const std::int64_t size = Files().Size(path);
    // The order matters: a negative size means the file could not be found, and must be ruled out
    // before the size is judged as a length.
    lastLoadFailure = size < 0                    ? LoadFailure::NotFound
                      : size == 0                 ? LoadFailure::NotASound
                      : size > kMaxSoundFileBytes ? LoadFailure::TooLarge
                                                  : LoadFailure::None;
    if (lastLoadFailure != LoadFailure::None) return -1;
    soundPaths.push_back(path);
    return static_cast<int>(soundPaths.size());
}

int CRecordingKit::SetSoundVolume(int volume, int handle) {
    if (!ValidSound(handle)) return -1;
    CSoundCall call;
    call.kind = CSoundCall::Kind::Volume;
    call.frame = Frame();
    call.handle = handle;
    call.volume = volume;
    if (recordSounds) sounds.push_back(call);
    return 0;
}

int CRecordingKit::PlaySound(int handle, int playType, bool fromStart) {
    if (!ValidSound(handle)) return -1;
    CSoundCall call;
    call.kind = CSoundCall::Kind::Play;
    call.frame = Frame();
    call.handle = handle;
    call.playType = playType;
    call.fromStart = fromStart;
    if (recordSounds) sounds.push_back(call);
    return 0;
}

int CRecordingKit::StopSound(int handle) {
    if (!ValidSound(handle)) return -1;
    CSoundCall call;
    call.kind = CSoundCall::Kind::Stop;
    call.frame = Frame();
    call.handle = handle;
    if (recordSounds) sounds.push_back(call);
    return 0;
}

void CRecordingKit::PauseAllSound(bool paused) {
    CSoundCall call;
    call.kind = paused ? CSoundCall::Kind::PauseAll : CSoundCall::Kind::ResumeAll;
    call.frame = Frame();
    if (recordSounds) sounds.push_back(call);
    // Kept up to date even when sound calls are not being recorded.
    soundPaused = paused;
}

int CRecordingKit::CreateFont(const std::string& face, int size, int thickness, int type, int charset, int edgeSize,
                              bool italic) {
    if (size <= 0 || size > kMaxFontSize) return -1;
    fonts.push_back(CRecordedFont{face, size, thickness, type, charset, edgeSize, italic});
    return static_cast<int>(fonts.size());
}

int CRecordingKit::SetDefaultFontFace(const std::string& face) {
    defaultFace = face;
    return 0;
}

int CRecordingKit::RegisterFontMemory(const void* bytes, std::size_t count) {
    // Accepts what starts like a TrueType or OpenType font file.
    static const char* const kMagics[] = {"\x00\x01\x00\x00", "OTTO", "true", "ttcf"};
    // Also keeps the four-byte comparisons below inside the buffer. The result is 1 for an
    // accepted font and 0 for a refusal, not a handle.
    if (!bytes || count < 12) return 0;
    for (const char* magic : kMagics)
        if (std::memcmp(bytes, magic, 4) == 0) {
            ++registeredFonts;
            return 1;
        }
    return 0;
}

void CRecordingKit::DrawText(int x, int y, const std::string& text, std::uint32_t colour, int font,
                             std::uint32_t edgeColour) {
    if (font < 1 || font > static_cast<int>(fonts.size())) return;
    CDrawCall call = Call(CDrawCall::Kind::Text);
    call.x1 = x;
    call.y1 = y;
    call.text = text;
    call.colour = colour;
    call.edgeColour = edgeColour;
    call.font = font;
    if (recordDraws) drawn.push_back(call);
}

int CRecordingKit::TextWidth(const std::string& text, int font) {
    if (font < 1 || font > static_cast<int>(fonts.size())) return -1;
    // Every byte counts as half the font size, whatever the character: 10 bytes at size 16 are 80
    // wide. Multiplying before halving drops at most half a pixel from the whole, so 3 bytes at
    // size 15 give 22.
    return static_cast<int>(text.size()) * fonts[static_cast<std::size_t>(font - 1)].size / 2;
}

void CRecordingKit::ShowMessageBox(const std::string& text, const std::string& caption) {
    messageBoxes.emplace_back(text, caption);
    if (!echoMessageBoxes) return;
    // The noted text stays as it was passed; only the echo is converted from Shift-JIS for the
    // terminal.
    CSjisConverter sjis;
    std::fprintf(stderr, "tornelle: %s\n", sjis.ToUtf8(text).c_str());
}

std::string CRecordingKit::DescribeCall(const CDrawCall& call) const {
    // Indexed by the numeric value of Kind, so the names must stay in the order of that enum.
    static const char* const kKinds[] = {"clear", "image", "stretched", "rotated", "rect", "circle", "text"};
    std::string picture = "-";
    if (ValidImage(call.handle)) {
        const CRecordedImage& image = images[static_cast<std::size_t>(call.handle - 1)];
        // Tile 3 of a.png reads a.png#3; a negative tile number adds no suffix.
        picture = image.path + (image.tile >= 0 ? "#" + std::to_string(image.tile) : std::string());
    }
    std::string text;
    // Unsigned, so that bytes from 0x80 up do not turn negative and print as longer hex numbers.
    // The backslash is escaped too, which keeps a literal one apart from the start of an escape: a
    // line feed becomes \x0A.
    for (unsigned char c : call.text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            text += static_cast<char>(c);
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
        text += escaped;
    }
    char numbers[256];
    // Scale and angle keep six significant digits, so 1.2345678 prints as 1.23457 and smaller
    // differences reach neither the text nor the hash.
    std::snprintf(numbers, sizeof numbers, " %d %d %d %d %.6g %.6g %d%d%d %06X %06X %d blend %d %d ", call.x1, call.y1,
                  call.x2, call.y2, call.scale, call.angle, call.transparent ? 1 : 0, call.mirror ? 1 : 0,
                  call.filled ? 1 : 0, call.colour, call.edgeColour, call.font, call.blendMode, call.blendOpacity);
    return std::string(kKinds[static_cast<int>(call.kind)]) + " " + picture + numbers + "\"" + text + "\"";
}

std::uint64_t CRecordingKit::HashCalls(const std::vector<CDrawCall>& calls) const {
    std::uint64_t hash = kFnvOffsetBasis;
    // Each call's hash seeds the next, so the order of calls counts as well as their content. An
    // empty list gives kFnvOffsetBasis, and any change to the format in DescribeCall changes the
    // hashes of recorded calls.
    for (const CDrawCall& call : calls) hash = HashBytes(DescribeCall(call) + "\n", hash);
    return hash;
}
