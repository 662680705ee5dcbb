// The day's seed, and the days it is made from.
#include "shell/daily_seed.h"

#include "kit/numbers.h"

// Turns a moment into its UTC day text, checks such text from elsewhere, and hashes it into a
// seed; the seed depends on the exact characters, so every caller needs the same zero-padded form.
std::uint64_t DailySeed(const std::string& day) { return HashBytes("tornelle daily " + day); }

std::string FormatUtc(std::time_t moment, const char* format) {
    std::tm parts{};
#ifdef _WIN32
    gmtime_s(&parts, &moment);
#else
    gmtime_r(&moment, &parts);
#endif
    char text[32];
    // On 0 from strftime the buffer's contents are unspecified, so they are not read.
    return std::strftime(text, sizeof text, format, &parts) ? text : "";
}

std::string UtcDay(std::time_t moment) { return FormatUtc(moment, "%Y-%m-%d"); }

bool IsDay(const std::string& text) {
    // The length is checked first, which keeps the indexing and the substr calls below in range.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    int year = 0, month = 0, day = 0;
    if (!ParseWholeNumber(text.substr(0, 4), 2000, 9999, year) || !ParseWholeNumber(text.substr(5, 2), 1, 12, month) ||
        !ParseWholeNumber(text.substr(8, 2), 1, 31, day))
        return false;
    // 2000 is a leap year through the 400 rule; 2100 is not, so 2100-02-29 is refused.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month was held to 1 to 12 above, so the index stays within the table.
    return day <= days[month - 1];
}
