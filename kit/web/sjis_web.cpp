// Shift-JIS to UTF-8 in the browser build: its C library has no CP932 converter, so the kit
// converts through the table generated from glibc's at build time (kit/sjis_table.h).
#include "kit/sjis.h"
#include "kit/sjis_table.h"

CSjisConverter::CSjisConverter() : descriptor(nullptr) {}

CSjisConverter::~CSjisConverter() = default;

std::string CSjisConverter::ToUtf8(const std::string& sjis) const { return CSjisTable::ToUtf8(sjis); }

std::size_t CSjisConverter::FirstBadByte(const std::string& sjis) const { return CSjisTable::Convert(sjis, nullptr); }
