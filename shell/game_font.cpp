// Registering the content's font file and creating the numbers' font from it.
#include "shell/game_font.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "kit/kit.h"
#include "shell/asset_catalogue.h"

namespace {
// The face the game's numbers are drawn in: "メイリオ" in Shift-JIS.
const std::string kFaceName = "\x83\x81\x83\x43\x83\x8A\x83\x49";
// The largest font file loading reads, in bytes (the shipped one is about 4 MiB).
constexpr std::int64_t kMaxFontFileBytes = std::int64_t{32} << 20;
// What the numbers' font must draw besides the script's text.
const std::string kDigits = "-0123456789";

// Reads a whole file through the kit's file layer; false when it cannot or it is over limit bytes.
bool ReadThroughKit(const char* path, std::vector<char>& bytes, std::int64_t limit) {
    CFileLayer& files = Kit().files;
    const std::int64_t size = files.Size(path);
    if (size <= 0 || size > limit || size > INT_MAX) return false;
    const int handle = files.Open(path);
    if (handle == 0) return false;
    bytes.resize(static_cast<std::size_t>(size));
    const std::int64_t read = files.Read(bytes.data(), size, handle);
    files.Close(handle);
    return read == size;
}
}  // namespace

int LoadGameFont() {
    CKit& kit = Kit();
    // The font file is registered for this process; the font then asks for its face by name.
    std::vector<char> fontBytes;
    if (!ReadThroughKit(kFontPath, fontBytes, kMaxFontFileBytes) ||
        kit.RegisterFontMemory(fontBytes.data(), fontBytes.size()) == 0)
        return -1;
    const int font = kit.CreateFont(kFaceName, 24, 2, kFontEdge | kFontAntialias, 0, -1, false);
    kit.SetDefaultFontFace(kFaceName);
    return font;
}

bool GameFontCanDraw(int font, const std::string& text) { return Kit().FontCanDraw(font, kDigits + text); }
