// The kit's shared operations and the installed kit.
#include "kit/kit.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "kit/files.h"
#include "kit/host_kit.h"
#include "kit/sjis.h"

namespace {
// One kit a thread: the score board plays several games at once, each on a kit of its own.
thread_local CKit* current = nullptr;

int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
}  // namespace

void UseKit(CKit* kit) { current = kit; }

CKit::CKit() : fileLayer(std::make_unique<CFileLayer>()) {}

CKit::~CKit() = default;

CKit& Kit() {
    if (!current) {
        std::fputs("tornelle: no kit installed\n", stderr);
        std::abort();
    }
    return *current;
}

std::size_t FirstNonSjisByte(const std::string& text) {
    static const CSjisConverter converter;
    return converter.FirstBadByte(text);
}

const char* LoadFailureText(LoadFailure failure) {
    switch (failure) {
        case LoadFailure::None: return "";
        case LoadFailure::NotFound: return "not found";
        case LoadFailure::NotAPicture: return "not a picture";
        case LoadFailure::TooSmall: return "too small for its tiles";
        case LoadFailure::NotASound: return "not a sound";
        case LoadFailure::TooLarge: return "larger than the game allows";
    }
    return "";
}

std::uint32_t CKit::Colour(int r, int g, int b) {
    return (static_cast<std::uint32_t>(Clamp255(r)) << 16) | (static_cast<std::uint32_t>(Clamp255(g)) << 8) |
           static_cast<std::uint32_t>(Clamp255(b));
}

int CKit::SetBlend(int mode, int opacity) {
    if (mode != kBlendNone && mode != kBlendAlpha) return -1;
    blendMode = mode;
    blendOpacity = Clamp255(opacity);
    return 0;
}

int CHostKit::SetScreenMode(int width, int height, int bitsPerPixel, int refreshHz) {
    (void)width;
    (void)height;
    (void)refreshHz;
    // The kit always draws on a 640 x 480 surface; only the colour depth is checked.
    return (bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 32) ? 0 : -1;
}

void CKit::DrawFormat(int x, int y, std::uint32_t colour, int font, const char* format, ...) {
    char buffer[kFormatBufferSize];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return;
    DrawText(x, y, std::string(buffer), colour, font, 0);
}
