// What every platform's client accepts as an address.
#include "kit/http/http_client.h"

bool IsHttpUrl(const std::string& text) {
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix = scheme;
        if (text.compare(0, prefix.size(), prefix) != 0) continue;
        if (text.size() == prefix.size()) return false;
        const char first = text[prefix.size()];
        if (first == '/' || first == '?' || first == '#') return false;
        // Without the cast, bytes from 0x80 up could be negative and count as control characters.
        for (const char c : text)
            if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
        return true;
    }
    return false;
}
