// The little JSON the score board speaks: a reader of whole documents into a tree, and a string
// written as JSON. No dependency, so the Windows and browser builds read it the same way.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct CJson {
    enum Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Null;
    bool boolean = false;
    double number = 0;
    std::string text;                                    // a string's value (UTF-8)
    std::vector<CJson> items;                            // an array's
    std::vector<std::pair<std::string, CJson>> members;  // an object's, in order

    // An object's member by name, or null (also when this is no object).
    const CJson* Member(const std::string& name) const;
    // A member's string, or fallback when it is missing or no string.
    std::string TextOf(const std::string& name, const std::string& fallback = "") const;
    // A member's number as a whole number, or fallback when it is missing, no number or out of
    // the range of long long.
    long long WholeOf(const std::string& name, long long fallback = 0) const;
    // A member's true or false, or fallback.
    bool BoolOf(const std::string& name, bool fallback = false) const;
};

// Reads a whole JSON document (RFC 8259; nesting at most kMostJsonDepth deep). Returns "" and the
// tree, or why not ("at byte 12: ...").
std::string ParseJson(const std::string& text, CJson& out);
constexpr int kMostJsonDepth = 32;

// text as a JSON string with its quotes; bytes that are not UTF-8 become U+FFFD.
std::string JsonQuoted(const std::string& text);
