/*
 * Writes and reads an active block's map record through fixed little-endian helpers, and ties the
 * block to the world's status panel. write emits the class id, then the position as three floats;
 * read takes only the three floats, so both must keep the same field order. The destructor closes
 * any panel the block still owns.
 */
#include "world/ActiveBlock.h"

#include "world/World.h"

#include <cstdint>
#include <cstring>
#include <iostream>

namespace {
template <typename T>
void writeLE(std::ostream& out, T v) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    // Reversing the bytes on a big-endian host keeps the file little-endian, so a map reads the
    // same on any machine.
    for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
#endif
    out.write(reinterpret_cast<const char*>(b), sizeof(T));
}

template <typename T>
T readLE(std::istream& in) {
    // Zero-filled so a read cut short leaves the unread bytes as zero rather than stack contents.
    unsigned char b[sizeof(T)] = {};
    in.read(reinterpret_cast<char*>(b), sizeof(T));
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
#endif
    T v;
    std::memcpy(&v, b, sizeof(T));
    return v;
}
}  // namespace

void writeInt(std::ostream& out, int v) { writeLE<int32_t>(out, v); }
void writeFloat(std::ostream& out, float v) { writeLE<float>(out, v); }
void writeShort(std::ostream& out, short v) { writeLE<int16_t>(out, v); }
int readInt(std::istream& in) { return readLE<int32_t>(in); }
float readFloat(std::istream& in) { return readLE<float>(in); }
short readShort(std::istream& in) { return readLE<int16_t>(in); }

void ActiveBlock::write(std::ostream& out) {
    writeInt(out, getType());
    writeFloat(out, pos.x);
    writeFloat(out, pos.y);
    writeFloat(out, pos.z);
    std::cout << "wrote a " << getType() << "\n";
}

void ActiveBlock::read(std::istream& in) {
    pos.x = readFloat(in);
    pos.y = readFloat(in);
    pos.z = readFloat(in);
    std::cout << "read a " << getType() << "\n";
}

ActiveBlock::~ActiveBlock() { closePanel(); }

void ActiveBlock::openPanel(StatusScreen* s) { setStatusScreen(world, s, this); }

StatusScreen* ActiveBlock::ownPanel() const {
    return world && world->panelOwner == this ? getStatusScreen(world) : nullptr;
}

void ActiveBlock::closePanel() {
    if (world) closeStatusScreenOf(world, this);
}
