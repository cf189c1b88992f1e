// One grid cell (Block) and the block-type table (blockAttribs) that says how each type behaves and looks.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Block {
public:
    int16_t type = 0;
    int16_t data = 0;
    uint8_t mark = 0;

    Block() = default;
    Block(short t) : type(t) {}  // NOLINT: a type id converts to its block, as the game has always written it
};

class BlockAttrib {
public:
    std::string tex;
    int renderPass = 0;
    bool passable = false;
    bool machine = false;
    bool organic = false;
    bool minable = false;
    bool grass = false;
    glm::vec2 shiny{0.0f, 0.0f};

    BlockAttrib() = default;
    BlockAttrib(const std::string& tex, int renderPass, bool passable);

    BlockAttrib& setMachine(bool b);
    BlockAttrib& setMineable(bool b);
    BlockAttrib& setOrganic(bool b);
    BlockAttrib& setGrass(bool b);
    BlockAttrib& setShiny(float strength, float exponent);
};

// The flags of one type packed for the hot loops (collision, meshing, murk contact).
struct BlockFlags {
    uint8_t renderPass = 0;
    bool passable = false;
    bool machine = false;
    bool organic = false;
    bool minable = false;
    bool grass = false;
};

// The map from type id to row stays the source of truth; a flat copy of the flags
// answers hot loops. Any 16-bit id can come out of a map file: an id without a row
// reads as the default row and never adds one.
class BlockAttribTable {
public:
    const BlockAttrib& operator[](int id) const {
        auto it = rows.find(id);
        return it == rows.end() ? defaultRow : it->second;
    }
    const BlockFlags& flags(int id) const {
        return static_cast<unsigned>(id) < flat.size() ? flat[static_cast<unsigned>(id)] : defaultFlags;
    }
    void set(int id, const BlockAttrib& row);
    bool has(int id) const { return rows.count(id) != 0; }
    size_t size() const { return rows.size(); }
    void clear();
    std::map<int, BlockAttrib>::const_iterator begin() const { return rows.begin(); }
    std::map<int, BlockAttrib>::const_iterator end() const { return rows.end(); }

private:
    std::map<int, BlockAttrib> rows;
    std::vector<BlockFlags> flat;
    BlockAttrib defaultRow;
    BlockFlags defaultFlags;
};

// The block type ids run from 0 to kLastBlockType; they are stored in maps and never change.
constexpr int kLastBlockType = 53;

// The block types the rules name; the other ids are scenery, told apart only by the table's flags.
namespace BlockType {
enum : int {
    Air = 0,
    Slope = 1,  // a ramp, drawn by its data
    Murk = 2,
    Stone = 3,
    Mind = 5,  // a mind's own cell
    Head = 6,  // a gun's moving head, held by the machine
    Broken = 8,  // what a broken machine block leaves
    // The five components, in the order of the ship's store and the chooser: Matter + k is component k.
    Matter = 9,
    Generator = 10,
    Capacitor = 11,
    Relay = 12,
    Sensor = 13,
    Machine = 14,  // a running machine's block
    DeadMind = 16,
    Trunk = 17,
    Leaves = 18,
    Water = 19,
    Dirt = 33,
    Objective = 34,  // murk touching one loses the match
};
}
// Fills blockAttribs with the fixed types 0 to kLastBlockType.
void setupBlockAttribs();

extern BlockAttribTable blockAttribs;
