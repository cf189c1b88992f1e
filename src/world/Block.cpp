/*
 * Builds the block-type table. Each BlockAttrib comes from its constructor and chained setters and
 * is handed to BlockAttribTable::set. set keeps the row in the id map and mirrors its flags into a
 * flat vector for ids 0 to 0xFFFF. setupBlockAttribs fills ids 0 to 53 in order, the range
 * kLastBlockType names. clear empties both stores together so they never disagree.
 */
#include "world/Block.h"

// A type made here is minable, with shine strength 0.15 and exponent 2, unless a setter changes
// it. The default constructor leaves minable false and shine zero instead.
BlockAttrib::BlockAttrib(const std::string& t, int pass, bool pas)
    : tex(t), renderPass(pass), passable(pas), minable(true), shiny(0.15f, 2.0f) {}

// Each setter returns the row itself, so a whole type reads as one expression, as in
// BlockAttrib("metal", 1, false).setMachine(true).setShiny(0.6f, 10).
BlockAttrib& BlockAttrib::setMachine(bool b) {
    machine = b;
    return *this;
}
BlockAttrib& BlockAttrib::setMineable(bool b) {
    minable = b;
    return *this;
}
BlockAttrib& BlockAttrib::setOrganic(bool b) {
    organic = b;
    return *this;
}
BlockAttrib& BlockAttrib::setGrass(bool b) {
    grass = b;
    return *this;
}
BlockAttrib& BlockAttrib::setShiny(float strength, float exponent) {
    shiny = glm::vec2(strength, exponent);
    return *this;
}

void BlockAttribTable::set(int id, const BlockAttrib& row) {
    // The map takes every id, negative ones too, so operator[] finds any id that was set even when
    // it has no flat row.
    rows[id] = row;
    if (id < 0 || id > 0xFFFF) return;  // only cell-sized ids get a flat row
    // Growing to id + 1 fills any gap with default flags: setting id 40 on an empty table makes 41
    // entries, and ids 0 to 39 read as the default until set.
    if (flat.size() <= static_cast<unsigned>(id)) flat.resize(static_cast<unsigned>(id) + 1);
    BlockFlags& f = flat[static_cast<unsigned>(id)];
    // Narrowed to a byte, so the flat copy holds pass numbers only up to 255.
    f.renderPass = static_cast<uint8_t>(row.renderPass);
    f.passable = row.passable;
    f.machine = row.machine;
    f.organic = row.organic;
    f.minable = row.minable;
    f.grass = row.grass;
}

void BlockAttribTable::clear() {
    rows.clear();
    flat.clear();
}

void setupBlockAttribs() {
    BlockAttribTable& t = blockAttribs;
    // Passable types are 0, 2, 7 and 19, and every other type here blocks movement. The types left
    // unminable are 0, 1, 2, 5, 6, 7 and 34.
    t.set(0, BlockAttrib("", 0, true).setMineable(false));
    t.set(1, BlockAttrib("", 1, false).setMineable(false));
    // setShiny(0, 1) sets the strength to zero, down from the constructor's 0.15.
    t.set(2, BlockAttrib("murk", 2, true).setMineable(false).setShiny(0, 1));
    t.set(3, BlockAttrib("stone", 1, false));
    t.set(4, BlockAttrib("brick", 1, false).setShiny(0.01f, 1));
    t.set(5, BlockAttrib("mind", 1, false).setMineable(false));
    t.set(6, BlockAttrib("", 0, false).setMachine(true).setMineable(false));
    t.set(7, BlockAttrib("", 0, true).setMineable(false));
    t.set(8, BlockAttrib("broke", 1, false));
    t.set(9, BlockAttrib("matterBlock", 1, false).setMachine(true));
    t.set(10, BlockAttrib("genBlock", 1, false).setMachine(true));
    t.set(11, BlockAttrib("capBlock", 1, false).setMachine(true));
    t.set(12, BlockAttrib("relayBlock", 1, false).setMachine(true));
    t.set(13, BlockAttrib("sensorBlock", 1, false).setMachine(true));
    t.set(14, BlockAttrib("machine", 1, false).setMachine(true));
    t.set(15, BlockAttrib("machine", 0, false).setMachine(true));
    t.set(16, BlockAttrib("deadMind", 1, false));
    t.set(17, BlockAttrib("trunk", 1, false).setOrganic(true));
    t.set(18, BlockAttrib("leaves", 1, false).setOrganic(true).setShiny(0.1f, 2));
    t.set(19, BlockAttrib("water", 3, true).setOrganic(true).setShiny(0.6f, 10));
    t.set(20, BlockAttrib("stoneDark", 1, false));
    t.set(21, BlockAttrib("stoneSand", 1, false));
    t.set(22, BlockAttrib("BBlock", 1, false));
    t.set(23, BlockAttrib("clover", 1, false).setGrass(true));
    t.set(24, BlockAttrib("grass", 1, false).setGrass(true));
    t.set(25, BlockAttrib("grass2", 1, false).setGrass(true));
    t.set(26, BlockAttrib("grass3", 1, false).setGrass(true));
    t.set(27, BlockAttrib("grass4", 1, false).setGrass(true));
    t.set(28, BlockAttrib("grass5", 1, false).setGrass(true));
    t.set(29, BlockAttrib("road", 1, false).setShiny(0.1f, 1));
    t.set(30, BlockAttrib("road2", 1, false).setShiny(0.1f, 1));
    t.set(31, BlockAttrib("road3", 1, false).setShiny(0.1f, 1));
    t.set(32, BlockAttrib("roof", 1, false).setShiny(0.05f, 1));
    t.set(33, BlockAttrib("dirt", 1, false));
    // Drawn like any solid block: a player has to see what the mission asks them to protect.
    t.set(34, BlockAttrib("obj", 1, false).setMineable(false));
    t.set(35, BlockAttrib("conc1", 1, false).setShiny(0, 1));
    t.set(36, BlockAttrib("conc2", 1, false).setShiny(0, 1));
    t.set(37, BlockAttrib("woodTile", 1, false));
    t.set(38, BlockAttrib("marble", 1, false).setShiny(0.03f, 10));
    t.set(39, BlockAttrib("wood", 1, false).setOrganic(true));
    t.set(40, BlockAttrib("pine", 1, false).setOrganic(true));
    t.set(41, BlockAttrib("window", 7, false));
    t.set(42, BlockAttrib("redDesert", 1, false));
    t.set(43, BlockAttrib("pink", 1, false));
    t.set(44, BlockAttrib("blue", 1, false));
    t.set(45, BlockAttrib("green", 1, false));
    t.set(46, BlockAttrib("wheel", 4, false).setShiny(0, 1));
    t.set(47, BlockAttrib("metal", 1, false).setMachine(true).setShiny(0.6f, 10));
    t.set(48, BlockAttrib("rolldoor", 1, false));
    t.set(49, BlockAttrib("fence", 5, false));
    t.set(50, BlockAttrib("redC", 6, false));
    t.set(51, BlockAttrib("goldE", 1, false));
    t.set(52, BlockAttrib("goldA", 1, false).setShiny(0.6f, 10));
    t.set(53, BlockAttrib("roof2", 1, false));
}
