// Shift-JIS to UTF-8 with glibc's iconv. "CP932" is the code page that Japanese text files and
// fonts use: it has the NEC and IBM extensions (circled digits such as U+2460) that the
// stricter "SHIFT_JIS" table rejects.
#include "kit/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

#include "kit/files.h"
#include "kit/sjis_table.h"

namespace {
iconv_t Handle(void* descriptor) { return static_cast<iconv_t>(descriptor); }
}  // namespace

CSjisConverter::CSjisConverter() {
    iconv_t handle = iconv_open("UTF-8", "CP932");
    descriptor = handle == reinterpret_cast<iconv_t>(-1) ? nullptr : handle;
}

CSjisConverter::~CSjisConverter() {
    if (descriptor) iconv_close(Handle(descriptor));
}

std::string CSjisConverter::ToUtf8(const std::string& sjis) const {
    std::string out;
    out.reserve(sjis.size() * 3 / 2 + 4);
    Convert(sjis, &out);
    return out;
}

std::size_t CSjisConverter::FirstBadByte(const std::string& sjis) const { return Convert(sjis, nullptr); }

std::size_t CSjisConverter::Convert(const std::string& sjis, std::string* out) const {
    std::size_t firstBad = std::string::npos;
    if (!descriptor) {
        // Without iconv only ASCII survives; every other character shows as a replacement.
        for (std::size_t i = 0; i < sjis.size(); ++i) {
            const auto byte = static_cast<std::uint8_t>(sjis[i]);
            if (byte < 0x80) {
                if (out) *out += static_cast<char>(byte);
                continue;
            }
            if (!out) return i;
            if (firstBad == std::string::npos) firstBad = i;
            *out += kSjisReplacement;
            if (CFileLayer::IsLeadByte(byte) && i + 1 < sjis.size()) ++i;
        }
        return firstBad;
    }

    iconv_t handle = Handle(descriptor);
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(sjis.data());  // iconv's signature; it does not write the input
    std::size_t inLeft = sjis.size();
    char chunk[512];
    while (inLeft > 0) {
        char* outPos = chunk;
        std::size_t outLeft = sizeof chunk;
        const std::size_t result = iconv(handle, &in, &inLeft, &outPos, &outLeft);
        if (out) out->append(chunk, static_cast<std::size_t>(outPos - chunk));
        if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        if (firstBad == std::string::npos) firstBad = static_cast<std::size_t>(in - sjis.data());
        if (!out) return firstBad;
        // EILSEQ (no such character) or EINVAL (a lead byte at the very end).
        const std::size_t skip = SjisFaultLength(in, inLeft);
        *out += kSjisReplacement;
        in += skip;
        inLeft -= skip;
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
    }
    return firstBad;
}
