// The world's cells in one flat array, with a fingerprint of their contents that every write keeps up to date.
#pragma once

#include "world/Block.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class BlockGrid {
public:
    // n cells of b; the old cells are dropped.
    void assign(size_t n, Block b);
    // Takes a whole grid at once (a map just read): the old cells go to `cells`.
    void swap(std::vector<Block>& cells);
    void set(size_t i, int16_t type, int16_t data);
    void setData(size_t i, int16_t data);

    size_t size() const { return cells.size(); }
    const Block& operator[](size_t i) const { return cells[i]; }
    const Block* data() const { return cells.data(); }
    std::vector<Block>::const_iterator begin() const { return cells.begin(); }
    std::vector<Block>::const_iterator end() const { return cells.end(); }

    // A 64-bit fingerprint of every cell's type and data at its place (the mark is the drawing's, not the match's).
    // Two grids of one size that agree on it hold the same cells; it costs nothing to read.
    unsigned long long fingerprint() const { return sum; }
    // The same, worked out cell by cell (for tests and benchmarks: it is a pass over the whole grid).
    unsigned long long fingerprintFromScratch() const;
    // What one cell adds to the fingerprint: nothing for a cell of type 0 and data 0, so an empty grid costs
    // nothing to fingerprint.
    static unsigned long long cellPrint(size_t i, const Block& b);

private:
    std::vector<Block> cells;
    // The sum (wrapping) of every cell's print: a write takes out the old print and adds the new one.
    unsigned long long sum = 0;
};
