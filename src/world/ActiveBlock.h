// Base of every block with behaviour (machines, minds, auto turrets): a cell position the world ticks.
#pragma once

#include <glm/glm.hpp>
#include <iosfwd>

class World;

// The class id each kind of active block answers `getType()` with; maps store it, so the numbers never change.
namespace ActiveType {
enum : int {
    Mind = 1,
    Ship = 2,
    Turret = 3,
    Generator = 4,
    Mine = 5,
    Relay = 6,
    Factory = 7,
    ScienceCenter = 8,
    Mortar = 9,
    Shield = 10,
    Site = 11,  // a construction site stamped from a template
    AutoTurret = 15,
};
}

class ActiveBlock {
public:
    glm::vec3 pos{0, 0, 0};
    bool alive = true;
    World* world;

    explicit ActiveBlock(World* w) : world(w) {}
    virtual ~ActiveBlock() = default;
    virtual void update(long long tick) = 0;
    // Runs instead of update while the map editor is open.
    virtual void editorUpdate() {}
    // Class id stored in maps: 1 ZovaVazi, 2 Ship, 3 Turret, ... 15 AutoTurret.
    virtual int getType() = 0;
    // Block type written into its cell.
    virtual int getBlock() = 0;
    virtual void render(unsigned int program) = 0;
    virtual void onClick() = 0;
    virtual bool isNetable() { return false; }
    // The class id has already been read by the world when read runs.
    virtual void read(std::istream& in);
    virtual void write(std::ostream& out);
    virtual void setPos(glm::vec3 p) { pos = p; }
};

// Little-endian binary fields of the map file.
void writeInt(std::ostream& out, int v);
void writeFloat(std::ostream& out, float v);
void writeShort(std::ostream& out, short v);
int readInt(std::istream& in);
float readFloat(std::istream& in);
short readShort(std::istream& in);
