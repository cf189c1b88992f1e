/*
 * Parses the tokens of script and replay lines without a stream. toLong and toFloat accept a token
 * only when from_chars consumes all of it. toHash accepts only 16 lower-case hex digits, and
 * splitWords cuts a line at whitespace into a vector it clears and reuses.
 */
#include "play/ScriptWords.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

bool toLong(const std::string& s, long long& v) {
    const char* b = s.data();
    const char* e = b + s.size();
    // A '+' is skipped only when more follows and that is not '-', so "+" and "+-5" reach
    // from_chars unchanged and fail.
    if (e - b > 1 && *b == '+' && b[1] != '-') ++b;
    const auto [end, ec] = std::from_chars(b, e, v);
    return ec == std::errc() && end == e;
}
bool toFloat(const std::string& s, float& v) {
    const char* b = s.data();
    const char* e = b + s.size();
    if (e - b > 1 && *b == '+' && b[1] != '-') ++b;
    const auto [end, ec] = std::from_chars(b, e, v);
    return ec == std::errc() && end == e && std::isfinite(v);
}

std::string shortNumber(float f) {
    std::ostringstream o;
    o << f;
    return o.str();
}

void splitWords(const std::string& text, std::vector<std::string>& tok) {
    tok.clear();
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    for (size_t i = 0; i < text.size();) {
        while (i < text.size() && blank(text[i])) ++i;
        const size_t from = i;
        while (i < text.size() && !blank(text[i])) ++i;
        if (i > from) tok.emplace_back(text, from, i - from);
    }
}
bool toHash(const std::string& s, unsigned long long& v) {
    // The length and digit checks come first, so stoull only ever sees 16 hex digits, which fit in
    // 64 bits.
    if (s.size() != 16 || s.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    v = std::stoull(s, nullptr, 16);
    return true;
}
