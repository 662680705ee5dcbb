// Shift-JIS to UTF-8 where the C library has no CP932 converter (the browser's, and Windows' whose
// own differs from glibc's in one byte): through the table generated from glibc's (kit/sjis_table.h).
#include "kit/sjis.h"
#include "kit/sjis_table.h"

CSjisConverter::CSjisConverter() : descriptor(nullptr) {}

CSjisConverter::~CSjisConverter() = default;

std::string CSjisConverter::ToUtf8(const std::string& sjis) const { return CSjisTable::ToUtf8(sjis); }

std::size_t CSjisConverter::FirstBadByte(const std::string& sjis) const { return CSjisTable::Convert(sjis, nullptr); }
