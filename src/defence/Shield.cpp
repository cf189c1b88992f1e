/*
 * Runs the shield. The constructor derives the field's size and its maximum strength from the
 * parts. Every 30 ticks, update charges strength from stored energy and then spends it burning
 * murk on the field's six faces. Energy comes through requestEnergy and takeCargo, as for the
 * other weapons, and render draws the field cube only while strength is above 0.
 */
#include "defence/Shield.h"

#include "defence/Turret.h"
#include "graphics/ShaderHelp.h"
#include "graphics/Sound.h"
#include "network/NetDraw.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include <GL/glew.h>

#include <algorithm>

Shield::Shield(World* w, resourceStruct& comp, const std::set<vec3, veccomp>& b)
    : Netable(w, static_cast<float>(comp.sensors + 5), 9) {
    blocks = b;
    resourceStruct* levels = getLevels(w);
    resourceStruct none;
    const resourceStruct& L = levels ? *levels : none;
    hp = comp.matter + 1;
    dmg = comp.gens;
    capacity = static_cast<float>(comp.caps * (L.caps + 2) + 5);
    // The halving is done on integers: 5 generator blocks give size 3, a field 6 cells across.
    size = static_cast<float>(comp.gens / 2 + 1);
    // At relays level 0 with 5 generator blocks, the field holds at most 5 * 2 * 5 = 50.
    maxStrength = (L.relays + 5) * 2 * comp.gens;
}

Shield::~Shield() { closePanelOf(world, pos, "Shield"); }

void Shield::update(long long tick) {
    Netable::update(tick);
    if (!alive) return;
    if (tick % rate == 0) {
        charge();
        doDmg();
    }
    if (tick % 20 == 5 && !reqLock) requestEnergy(this, capacity, energy);
}

void Shield::charge() {
    // For example, with strength 40, maximum 50 and energy 4, the sum is 40 + 20 = 60, which
    // passes the maximum, so only 10 / 5 = 2 energy is spent and 2 stays stored.
    float reached = static_cast<float>(strength) + 5 * energy;
    if (static_cast<float>(maxStrength) > reached) {
        strength = static_cast<int>(reached);
        energy = 0;
    } else {
        energy -= static_cast<float>(maxStrength - strength) / 5;
        strength = maxStrength;
    }
}

void Shield::doDmg() {
    int px = int(pos.x), py = int(pos.y), pz = int(pos.z);
    float s = size;
    int before = strength;
    auto burn = [&](int x, int y, int z) {
        Block b = getWBlock(world, x, y, z);
        // Murk below 0 (from a hand-made map) is burnt for nothing: it never adds to the field.
        const int cost = std::max(0, static_cast<int>(b.data));
        // The test is strict, so murk whose cost equals the strength left survives; the faces are
        // visited in a fixed order, so when strength runs low the earlier cells take it.
        if (b.type != BlockType::Murk || cost >= strength) return;
        strength -= cost;
        setBlockWithNotify(world, x, y, z, BlockType::Air, 10);
    };
    // Offsets run over -s .. s-1 on the scanning axes, so the +s edges of the faces are not visited.
    for (int x = int(-s); static_cast<float>(x) < s; ++x)
        for (int z = int(-s); static_cast<float>(z) < s; ++z) {
            burn(px + x, int(static_cast<float>(py) + s), pz + z);
            burn(px + x, int(static_cast<float>(py) - s), pz + z);
            burn(px + x, py + z, int(static_cast<float>(pz) + s));
            burn(px + x, py + z, int(static_cast<float>(pz) - s));
            burn(int(static_cast<float>(px) + s), py + x, pz + z);
            burn(int(static_cast<float>(px) - s), py + x, pz + z);
        }
    // The sound plays only when something burnt, and it is fainter the farther away the player is.
    if (strength != before) soundManager.play("SD", 1.0f / glm::length(getPlayer(world)->getPos() - pos));
}

void Shield::takeCargo(resourceStruct r) {
    energy = storeEnergy(energy, capacity, r.energy);
    reqLock = false;
}

void Shield::render(unsigned int program) {
    Netable::render(program);
    if (strength <= 0 || program == 0 || program != programNamed("block")) return;
    glUseProgram(program);
    setUniform(program, "depth", -1.0f);
    // The cube is 2 * size on a side and set back size - 0.5 from pos: for size 3 it spans pos -
    // 2.5 to pos + 3.5, centred on the core cell's centre.
    getBlockRenderer(world)->renderField(vec3(2 * size), pos - vec3(size - 0.5f));
}

void Shield::onClick() {
    openWeaponPanel(world, "Shield", pos, &range, &energy, &capacity, &hp, &dmg, &rate,
                    {SLabel("Strength", &strength, &maxStrength, 2), SLabel("Strength", &strength, nullptr, 0)});
}
