#include "world/BlockGrid.h"

#include <utility>

namespace {
// splitmix64's finaliser: every input bit moves about half the output bits, so nearby cells and nearby values give
// unrelated prints and a sum of them does not cancel out by accident.
unsigned long long scramble(unsigned long long x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}
}  // namespace

unsigned long long BlockGrid::cellPrint(size_t i, const Block& b) {
    const unsigned long long packed =
        static_cast<unsigned long long>(static_cast<uint16_t>(b.type)) << 16 | static_cast<uint16_t>(b.data);
    if (packed == 0) return 0;
    return scramble(static_cast<unsigned long long>(i) << 32 ^ packed);
}

void BlockGrid::assign(size_t n, Block b) {
    cells.assign(n, b);
    sum = fingerprintFromScratch();
}

void BlockGrid::swap(std::vector<Block>& other) {
    cells.swap(other);
    sum = fingerprintFromScratch();
}

void BlockGrid::set(size_t i, int16_t type, int16_t data) {
    Block& b = cells[i];
    sum -= cellPrint(i, b);
    b.type = type;
    b.data = data;
    sum += cellPrint(i, b);
}

void BlockGrid::setData(size_t i, int16_t data) { set(i, cells[i].type, data); }

unsigned long long BlockGrid::fingerprintFromScratch() const {
    unsigned long long s = 0;
    for (size_t i = 0; i < cells.size(); ++i) s += cellPrint(i, cells[i]);
    return s;
}
