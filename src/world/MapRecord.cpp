/*
 * Guards and encoders for map-file records, each guard throwing std::runtime_error with the
 * field's name. Readers call checkRead after a field, checkRange or checkReal on its value, and
 * needBytes before looping over a count. Strings are a 4-byte length followed by raw bytes, and a
 * long is two 4-byte halves with the low half first.
 */
#include "world/MapRecord.h"

#include "world/ActiveBlock.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

long long bytesLeft(std::istream& in) {
    if (!in) return 0;
    std::streampos here = in.tellg();
    // A stream whose position cannot be told reports nothing left, so needBytes then refuses any
    // positive count.
    if (here < 0) return 0;
    in.seekg(0, std::ios::end);
    std::streampos end = in.tellg();
    in.seekg(here);
    return end < here ? 0 : static_cast<long long>(end - here);
}

void needBytes(std::istream& in, long long count, long long each, const char* what) {
    if (count < 0) throw std::runtime_error(std::string("negative ") + what + " " + std::to_string(count));
    // Division instead of multiplication: a count near 2^31 times a record size must not wrap.
    if (each > 0 && count > bytesLeft(in) / each)
        throw std::runtime_error(std::string(what) + " " + std::to_string(count) + " is more than the file holds");
}

void checkRead(std::istream& in, const char* what) {
    if (!in) throw std::runtime_error(std::string("file ends inside ") + what);
}

void checkRange(const std::string& field, long long v, long long lo, long long hi) {
    if (v < lo || v > hi)
        throw std::runtime_error(field + " " + std::to_string(v) + " is outside " + std::to_string(lo) + " to " +
                                 std::to_string(hi));
}

void checkReal(const std::string& field, float v, float lo, float hi) {
    // Written as the passing test so that NaN, which fails every comparison, is thrown out.
    if (v >= lo && v <= hi) return;
    std::ostringstream why;
    why << field << " " << v << " is outside " << lo << " to " << hi;
    throw std::runtime_error(why.str());
}

std::string readString(std::istream& in, const char* what) {
    int len = readInt(in);
    checkRead(in, what);
    needBytes(in, len, 1, what);
    std::string s(static_cast<size_t>(len), '\0');
    if (len > 0) in.read(&s[0], len);
    checkRead(in, what);
    return s;
}

void writeString(std::ostream& out, const std::string& s) {
    writeInt(out, static_cast<int>(s.size()));
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
}

void writeLong(std::ostream& out, long long v) {
    auto u = static_cast<uint64_t>(v);
    // The on-victory time -1 writes as two halves of 0xFFFFFFFF.
    writeInt(out, static_cast<int>(static_cast<uint32_t>(u & 0xffffffffu)));
    writeInt(out, static_cast<int>(static_cast<uint32_t>(u >> 32)));
}

long long readLong(std::istream& in) {
    // Each half goes through uint32_t so a negative low half does not sign-extend over the high
    // bits.
    uint64_t lo = static_cast<uint32_t>(readInt(in));
    uint64_t hi = static_cast<uint32_t>(readInt(in));
    return static_cast<long long>(lo | (hi << 32));
}
