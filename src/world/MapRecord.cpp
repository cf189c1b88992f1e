#include "world/MapRecord.h"

#include "world/ActiveBlock.h"

#include <istream>
#include <ostream>
#include <stdexcept>

long long bytesLeft(std::istream& in) {
    if (!in) return 0;
    std::streampos here = in.tellg();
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
