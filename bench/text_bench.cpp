// Text drawing benchmark: the cost per frame of drawing ten strings (four Shift-JIS message rows
// and six numbers, as the game's screens have) through the SDL kit on the software renderer,
// with the rendered-string cache and without it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/sdl/sdl_kit.h"

namespace {
// The median milliseconds per frame of drawing the strings, over a number of frames (the median
// keeps out frames that other processes on the machine slowed down).
double TimeFrames(CSdlKit& kit, const std::vector<std::string>& strings, int messageFont, int numberFont, int frames) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    for (int frame = 0; frame < frames; ++frame) {
        kit.Clear();
        const Clock::time_point start = Clock::now();
        for (std::size_t i = 0; i < strings.size(); ++i) {
            const bool message = i < 4;
            kit.DrawText(message ? 110 : 60, 20 + static_cast<int>(i) * 32, strings[i], CKit::Colour(255, 255, 255),
                         message ? messageFont : numberFont, 0);
        }
        kit.FlushDrawing();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        kit.Present();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
}  // namespace

int main() {
    setenv("SDL_RENDER_DRIVER", "software", 1);  // measured on the software renderer, whatever was chosen
    UseHeadlessDrivers();
    CSdlKit kit;
    if (kit.Start() != 0) return 1;
    kit.SetPacing(false);
    kit.SetClearColour(128, 128, 128);
    // The message window's font and the score font, as the game makes them.
    const int messageFont = kit.CreateFont("", 22, 0, kFontAntialias, 0, -1, false);
    const int numberFont = kit.CreateFont("", 24, 2, kFontEdge | kFontAntialias, 0, -1, false);
    const std::vector<std::string> strings = {
        "\x82\xA8\x97\xBF\x97\x9D\x82\xF0\x8E\x6E\x82\xDF\x82\xE6\x82\xA4\x81\x49",  // お料理を始めよう！
        "\x8D\xDE\x97\xBF\x82\xF0\x8F\x57\x82\xDF\x82\xC4\x81\x41\x83\x4C\x83\x62\x83\x60\x83\x93\x82\xD6",  // 材料を集めて、キッチンへ
        "\x83\x4E\x83\x8A\x83\x62\x83\x4E\x82\xC5\x83\x4A\x81\x5B\x83\x5C\x83\x8B\x82\xF0\x8E\x7E\x82\xDF\x82\xE9",  // クリックでカーソルを止める
        "\x82\xC7\x82\xA4\x82\xA9\x82\xA8\x82\xA2\x82\xB5\x82\xAD\x82\xC5\x82\xAB\x82\xDC\x82\xB7\x82\xE6\x82\xA4\x82\xC9",  // どうかおいしくできますように
        "125000",
        "98000",
        "76000",
        "54000",
        "32000",
        "10000"};
    constexpr int kFrames = 300;

    TimeFrames(kit, strings, messageFont, numberFont, 30);  // warm-up: fonts open, glyphs cached
    const long rendersBefore = kit.TextRenders();
    const double cached = TimeFrames(kit, strings, messageFont, numberFont, kFrames);
    const long cachedRenders = kit.TextRenders() - rendersBefore;
    kit.SetTextCacheCapacity(0);
    const double uncached = TimeFrames(kit, strings, messageFont, numberFont, kFrames);
    kit.Shutdown();

    std::printf("text_ten_strings_cached: %.4f ms\n", cached);
    std::printf("text_ten_strings_uncached: %.4f ms\n", uncached);
    std::printf("text_saved_per_string: %.4f ms\n", (uncached - cached) / static_cast<double>(strings.size()));
    std::printf("text_renders_while_cached: %ld strings\n", cachedRenders);
    return 0;
}
