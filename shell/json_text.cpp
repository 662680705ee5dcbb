// A recursive reader of JSON documents and the writer of JSON strings.
#include "shell/json_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kit/utf8.h"

namespace {
// Reads JSON text into a CJson tree by recursive descent, looks values up in that tree, and writes
// strings back as JSON. ParseJson empties the tree and starts the reader, whose methods share one
// cursor, at, and one record of the first problem. A method that succeeds leaves the cursor just
// past what it read. Failures are not returned but recorded, so the loops test problem to stop.
// The reader refers to the text without copying it, so the text must outlive it.
class CJsonReader {
public:
    explicit CJsonReader(const std::string& text) : text(text) {}

    // Only white space may follow the value: "1 2" gives "at byte 2: text after the document".
    // After a failure, out still holds whatever had been read by then.
    std::string Read(CJson& out) {
        Value(out, 0);
        Spaces();
        if (problem.empty() && at != text.size()) Fail("text after the document");
        return problem.empty() ? "" : "at byte " + std::to_string(problemAt) + ": " + problem;
    }

private:
    // The first problem wins. Callers further up may fail again as the recursion unwinds, and
    // their complaints would hide the real cause and its position.
    void Fail(const char* why) {
        if (problem.empty()) {
            problem = why;
            problemAt = at;
        }
    }
    void Spaces() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
    }
    // The cursor moves only on a full match, so Value can try one word after another from the same
    // place.
    bool Literal(const char* word) {
        const std::string w = word;
        if (text.compare(at, w.size(), w) != 0) return false;
        at += w.size();
        return true;
    }

    void Value(CJson& out, int depth) {
        Spaces();
        // The document is at depth 0, so a value inside 32 containers is read and one inside 33 is
        // refused. The limit bounds the recursion, and with it the stack a hostile or broken
        // document can use.
        if (depth > kMostJsonDepth) return Fail("nested too deep");
        if (at >= text.size()) return Fail("a value is missing");
        const char c = text[at];
        if (c == '{') return ObjectValue(out, depth);
        if (c == '[') return ArrayValue(out, depth);
        if (c == '"') {
            out.kind = CJson::String;
            return StringValue(out.text);
        }
        if (Literal("true") || Literal("false")) {
            out.kind = CJson::Bool;
            out.boolean = text[at - 2] == 'u';  // "tr(u)e", not "fal(s)e"
            return;
        }
        // Nothing is set because a fresh CJson is already Null; out must therefore be a new node,
        // as it is from each caller.
        if (Literal("null")) return;
        NumberValue(out);
    }

    void ObjectValue(CJson& out, int depth) {
        out.kind = CJson::Object;
        ++at;
        Spaces();
        // The empty object is settled before the loop, which insists on a name after '{' and after
        // ','. That is also how a trailing comma is refused.
        if (at < text.size() && text[at] == '}') {
            ++at;
            return;
        }
        while (problem.empty()) {
            Spaces();
            if (at >= text.size() || text[at] != '"') return Fail("a member's name is missing");
            std::pair<std::string, CJson> member;
            StringValue(member.first);
            Spaces();
            if (at >= text.size() || text[at] != ':') return Fail("':' is missing");
            ++at;
            Value(member.second, depth + 1);
            // Repeated names are all kept, in document order; Member then finds the first.
            out.members.push_back(std::move(member));
            Spaces();
            if (at < text.size() && text[at] == ',') {
                ++at;
                continue;
            }
            if (at < text.size() && text[at] == '}') {
                ++at;
                return;
            }
            return Fail("',' or '}' is missing");
        }
    }

    void ArrayValue(CJson& out, int depth) {
        out.kind = CJson::Array;
        ++at;
        Spaces();
        if (at < text.size() && text[at] == ']') {
            ++at;
            return;
        }
        while (problem.empty()) {
            // The item is read in place. The reference stays good during the call because nested
            // values grow their own lists, not this one.
            out.items.emplace_back();
            Value(out.items.back(), depth + 1);
            Spaces();
            if (at < text.size() && text[at] == ',') {
                ++at;
                continue;
            }
            if (at < text.size() && text[at] == ']') {
                ++at;
                return;
            }
            return Fail("',' or ']' is missing");
        }
    }

    // Four hex digits at `at`, or -1.
    long Hex4() {
        if (at + 4 > text.size()) return -1;
        long value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text[at + static_cast<std::size_t>(i)];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return -1;
            value = value * 16 + digit;
        }
        // Moved only once all four digits are good, so a failure is reported at the first of the
        // four.
        at += 4;
        return value;
    }

    // Appends to out, so callers pass an empty string. The cursor must be on the opening quote.
    void StringValue(std::string& out) {
        ++at;  // the opening quote
        while (problem.empty()) {
            if (at >= text.size()) return Fail("a string is not closed");
            const auto c = static_cast<unsigned char>(text[at]);
            if (c == '"') {
                ++at;
                return;
            }
            if (c < 0x20) return Fail("a control character in a string");
            if (c != '\\') {
                // Copies a whole UTF-8 character at a time; a length of 0 marks bytes that do not
                // form one.
                const std::size_t length = Utf8Length(text, at);
                if (length == 0) return Fail("a string is not UTF-8");
                out.append(text, at, length);
                at += length;
                continue;
            }
            if (++at >= text.size()) return Fail("a string is not closed");
            const char escape = text[at++];
            switch (escape) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    long code = Hex4();
                    if (code < 0) return Fail("a \\u escape needs four hex digits");
                    // Characters above U+FFFF come as two escapes. D83D then DE00 gives 0x10000 +
                    // (0x3D << 10) + 0x200 = 0x1F600.
                    if (code >= 0xD800 && code <= 0xDBFF && text.compare(at, 2, "\\u") == 0) {
                        at += 2;
                        const long low = Hex4();
                        // Hex4's -1 also lands here, so bad digits in the second escape are
                        // reported as a lone surrogate.
                        if (low < 0xDC00 || low > 0xDFFF) return Fail("a lone surrogate");
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xD800 && code <= 0xDFFF) {
                        return Fail("a lone surrogate");
                    }
                    AppendUtf8(out, static_cast<char32_t>(code));
                    break;
                }
                default: return Fail("an unknown escape");
            }
        }
    }

    // Value's last resort, so any unrecognised character ends as "not a value". The grammar is
    // checked here because strtod alone would accept more than JSON does, such as hex or "inf".
    void NumberValue(CJson& out) {
        const std::size_t start = at;
        if (at < text.size() && text[at] == '-') ++at;
        auto digits = [this] {
            const std::size_t from = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
            return at - from;
        };
        const std::size_t whole = digits();
        if (whole == 0) return Fail("not a value");
        // "0" and "0.5" have one whole digit and pass; "012" has three and fails, with the cursor
        // put back to the number's start for the message.
        if (whole > 1 && text[at - whole] == '0') {
            at = start;
            return Fail("a number with a leading zero");
        }
        if (at < text.size() && text[at] == '.') {
            ++at;
            if (digits() == 0) return Fail("a number without digits after '.'");
        }
        if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            ++at;
            if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
            if (digits() == 0) return Fail("a number without an exponent");
        }
        out.kind = CJson::Number;
        out.number = std::strtod(text.substr(start, at - start).c_str(), nullptr);
    }

    const std::string& text;
    std::size_t at = 0;
    std::string problem;
    std::size_t problemAt = 0;
};
}  // namespace

// The pointer leads into this tree and is good only while the tree is unchanged.
const CJson* CJson::Member(const std::string& name) const {
    for (const auto& member : members)
        if (member.first == name) return &member.second;
    return nullptr;
}

std::string CJson::TextOf(const std::string& name, const std::string& fallback) const {
    const CJson* member = Member(name);
    return member && member->kind == String ? member->text : fallback;
}

long long CJson::WholeOf(const std::string& name, long long fallback) const {
    const CJson* member = Member(name);
    // Written as a negated "less than" so that NaN is refused too. The bound lies just under the
    // long long limit, which keeps the cast defined; fractions are cut towards zero, 2.9 to 2 and
    // -2.9 to -2.
    if (!member || member->kind != Number || !(std::fabs(member->number) < 9.2e18)) return fallback;
    return static_cast<long long>(member->number);
}

bool CJson::BoolOf(const std::string& name, bool fallback) const {
    const CJson* member = Member(name);
    return member && member->kind == Bool ? member->boolean : fallback;
}

std::string ParseJson(const std::string& text, CJson& out) {
    // Clears any earlier tree, so text must not be a string held inside out.
    out = CJson();
    return CJsonReader(text).Read(out);
}

std::string JsonQuoted(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
            ++i;
        } else if (const std::size_t length = Utf8Length(text, i)) {
            out.append(text, i, length);
            i += length;
        } else {
            // One replacement for each bad byte, then on to the next, so the output stays valid
            // whatever the input.
            out += "\\ufffd";
            ++i;
        }
    }
    return out + "\"";
}
