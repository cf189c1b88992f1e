// The words and numbers of a script's or a replay's line, read without a stream: a replay holds hundreds of
// thousands of lines and must be refused or taken in a blink.
#pragma once

#include <string>
#include <vector>

// A whole token as a number, nothing left over (a leading '+' allowed, as a stream reads it).
bool toLong(const std::string& s, long long& v);
// The same for a finite number with a fraction.
bool toFloat(const std::string& s, float& v);
// Exactly 16 lower-case hexadecimal digits, as the recorder writes a hash.
bool toHash(const std::string& s, unsigned long long& v);
// The words of a line, split at blanks.
void splitWords(const std::string& text, std::vector<std::string>& words);
// A limit as a person writes it ("0.05").
std::string shortNumber(float f);
