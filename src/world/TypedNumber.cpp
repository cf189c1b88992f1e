#include "world/TypedNumber.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {
bool blank(char c) { return c == ' ' || c == '\t'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// The number the text holds as a double, or nothing when the text is no number by the rule in the header.
std::optional<double> number(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    size_t i = b;
    if (i < e && (text[i] == '+' || text[i] == '-')) ++i;
    int digits = 0, points = 0;
    for (size_t k = i; k < e; ++k) {
        if (digit(text[k]))
            ++digits;
        else if (text[k] == '.' && ++points == 1)
            continue;
        else
            return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    // The text is plain decimal now, which strtod reads exactly as a compiler reads the range's limits.
    return std::strtod(text.substr(b, e - b).c_str(), nullptr);
}

template <typename T>
std::string words(const char* name, T lo, T hi) {
    std::ostringstream out;
    out << name << " must be " << lo << " to " << hi;
    return out.str();
}
}  // namespace

std::string rangeRefusal(const WholeRange& r) { return words(r.name, r.lo, r.hi); }
std::string rangeRefusal(const RealRange& r) { return words(r.name, r.lo, r.hi); }

Typed<long long> typedWhole(const std::string& text, const WholeRange& r) {
    Typed<long long> t;
    const std::optional<double> n = number(text);
    if (n) {
        // Compared as a double first: a twenty-digit number must not wrap on its way to an integer. Every limit a
        // box uses is far below 2^53, so the comparison is exact.
        const double v = std::trunc(*n);
        if (v >= static_cast<double>(r.lo) && v <= static_cast<double>(r.hi)) {
            t.taken = true;
            t.value = static_cast<long long>(v);
            return t;
        }
        if (v < static_cast<double>(r.lo) && r.below) {
            t.taken = true;
            t.value = *r.below;
            return t;
        }
    }
    t.refusal = rangeRefusal(r);
    return t;
}

Typed<double> typedReal(const std::string& text, const RealRange& r) {
    Typed<double> t;
    if (const std::optional<double> n = number(text)) {
        if (*n >= r.lo && *n <= r.hi) {
            t.taken = true;
            t.value = *n;
            return t;
        }
        if (*n < r.lo && r.below) {
            t.taken = true;
            t.value = *r.below;
            return t;
        }
    }
    t.refusal = rangeRefusal(r);
    return t;
}
