// The one reading of a number typed into a box or written into settings.ini: a whole number or one with a
// fraction, each within its range, or the refusal that says the range.
#pragma once

#include <optional>
#include <string>

// Which texts are numbers, the same for every box, panel and setting key:
// - blanks (spaces, tabs) around the number are allowed;
// - one sign, + or -, may lead;
// - then decimal digits with at most one point, and at least one digit ("7", "7.", ".5", "-7.25");
// - nothing else: no exponent ("1e3"), no letters after ("12abc"), no "nan" or "inf", and an empty text is no
//   number. A number beyond what any range holds (twenty digits) is simply outside the range.
// A whole number box drops a typed fraction toward zero ("7.9" is 7, "-0.5" is 0), as the boxes always have,
// and then checks the range. A text that is no number, or a number outside the range, is refused with
// "<name> must be <lo> to <hi>" and leaves the value it was meant for as it was. Where a number below the
// range has long meant a stand-in (an auto turret's rate 1 is saved as 50), `below` names it and such numbers
// are taken as that.
struct WholeRange {
    const char* name;
    long long lo, hi;
    std::optional<long long> below{};
};
struct RealRange {
    const char* name;
    double lo, hi;
    std::optional<double> below{};
};

template <typename T>
struct Typed {
    bool taken = false;
    T value{};
    std::string refusal;  // empty when taken
};

Typed<long long> typedWhole(const std::string& text, const WholeRange& r);
Typed<double> typedReal(const std::string& text, const RealRange& r);
// "<name> must be <lo> to <hi>".
std::string rangeRefusal(const WholeRange& r);
std::string rangeRefusal(const RealRange& r);
