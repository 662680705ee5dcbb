// Registering the content's font file and creating the numbers' font from it.
#include "shell/game_font.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "kit/files.h"
#include "kit/kit.h"
#include "shell/asset_catalogue.h"

namespace {
// The face the game's numbers are drawn in: "メイリオ" in Shift-JIS.
const std::string kFaceName = "\x83\x81\x83\x43\x83\x8A\x83\x49";
// The largest font file loading reads, in bytes (the shipped one is about 4 MiB).
constexpr std::int64_t kMaxFontFileBytes = std::int64_t{32} << 20;
// What the numbers' font must draw besides the script's text.
const std::string kDigits = "-0123456789";

// Reads a whole file through the kit's file layer. Returns "", or why it could not: missing,
// empty, over limit bytes or unreadable.
std::string ReadThroughKit(const char* path, std::vector<std::uint8_t>& bytes, std::int64_t limit) {
    CFileLayer& files = Kit().Files();
    const std::int64_t size = files.Size(path);
    if (size < 0) return "it is missing";
    if (size == 0) return "it is empty";
    if (size > limit || size > INT_MAX) return "it is larger than " + std::to_string(limit >> 20) + " MiB";
    return files.ReadAll(path, bytes) && static_cast<std::int64_t>(bytes.size()) == size ? "" : "it cannot be read";
}
}  // namespace

int LoadGameFont(std::string* why) {
    CKit& kit = Kit();
    // The font file is registered for this process; the font then asks for its face by name.
    std::vector<std::uint8_t> fontBytes;
    std::string problem = ReadThroughKit(kFontPath, fontBytes, kMaxFontFileBytes);
    if (problem.empty() && kit.RegisterFontMemory(fontBytes.data(), fontBytes.size()) == 0)
        problem = "it is not a font file";
    if (!problem.empty()) {
        if (why) *why = problem;
        return -1;
    }
    const int font = kit.CreateFont(kFaceName, 24, 2, kFontEdge | kFontAntialias, 0, -1, false);
    kit.SetDefaultFontFace(kFaceName);
    return font;
}

bool GameFontCanDraw(int font, const std::string& text) { return Kit().FontCanDraw(font, kDigits + text); }
