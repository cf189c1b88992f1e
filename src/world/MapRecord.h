// Bounded reading of map records: every length and count is checked against the bytes the file still holds.
#pragma once

#include <iosfwd>
#include <string>

// Bytes between the read position and the end of the stream (0 once the stream has failed).
long long bytesLeft(std::istream& in);
// Throws std::runtime_error naming `what` unless `count` records of at least `each` bytes fit in the rest.
void needBytes(std::istream& in, long long count, long long each, const char* what);
// A 4-byte signed length, then that many bytes; a negative length or one longer than the file throws.
std::string readString(std::istream& in, const char* what);
void writeString(std::ostream& out, const std::string& s);
// Eight bytes, the low four first, as the event times are kept.
void writeLong(std::ostream& out, long long v);
long long readLong(std::istream& in);
// Throws when the last read ran past the end of the file.
void checkRead(std::istream& in, const char* what);
// Throws std::runtime_error naming the field and its range unless lo <= v <= hi ("mind size 99 is outside
// 1 to 50"). checkReal does the same for a float and also refuses infinities and NaN.
void checkRange(const std::string& field, long long v, long long lo, long long hi);
void checkReal(const std::string& field, float v, float lo, float hi);
