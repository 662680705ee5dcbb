// Names through ICU: UTF-8 checked, NFC-normalised, then each character's category.
#include "scoreboard/player_name.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

std::string CheckPlayerName(const std::string& given, std::string& normalised) {
    if (given.empty()) return "the name is empty";
    // Sixteen characters with a few marks each fit in this many bytes before normalising.
    if (given.size() > 256) return "the name is longer than 16 characters";
    UErrorCode error = U_ZERO_ERROR;
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(given);
    // fromUTF8 turns a bad sequence into U+FFFD: one in the result that the text did not spell
    // out means the text was not UTF-8.
    std::string back;
    text.toUTF8String(back);
    if (back != given) return "the name is not UTF-8";
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(error);
    if (U_FAILURE(error)) return "names cannot be checked on this server";
    const icu::UnicodeString form = nfc->normalize(text, error);
    if (U_FAILURE(error)) return "the name cannot be normalised";
    const int characters = form.countChar32();
    if (characters > kMaxNameCharacters) return "the name is longer than 16 characters";
    int count = 0;
    for (int32_t at = 0; at < form.length(); at = form.moveIndex32(at, 1), ++count) {
        const UChar32 c = form.char32At(at);
        const int8_t category = u_charType(c);
        if (category == U_CONTROL_CHAR) return "the name has a control character";
        if (category == U_FORMAT_CHAR) return "the name has a format character";
        const bool mark =
            category == U_NON_SPACING_MARK || category == U_COMBINING_SPACING_MARK || category == U_ENCLOSING_MARK;
        const bool allowed = u_isalpha(c) || category == U_DECIMAL_DIGIT_NUMBER || c == ' ' || c == '-' || c == '_' ||
                             c == '.' || (mark && count > 0);
        if (!allowed) return "the name may hold only letters, digits, spaces and - _ .";
        if (c == ' ' && (count == 0 || count == characters - 1)) return "the name starts or ends with a space";
    }
    normalised.clear();
    form.toUTF8String(normalised);
    return "";
}
