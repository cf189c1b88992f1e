// AutoTurret: a gun emplacement a map's author places, needing no energy and no network, that shoots murk
// around it and, when hostile, the player.
#pragma once

#include "app/Helpers.h"
#include "world/ActiveBlock.h"

#include <list>
#include <string>
#include <utility>

class AutoTurret : public ActiveBlock {
public:
    int dmg = 1;
    int rate = 50;
    // The kind of shot: 0 beams at murk, 1 kinetic shots at murk, 2 kinetic shots at the player in range.
    int ammo = 1;
    // Stepped by the editor panel's "Save" button.
    int edited = 0;
    float dir = 0;
    float range = 10;
    float yaw = 0, pit = 0;
    bool playerInRange = false;
    vec3 target{0, 0, 0};
    vec3 tip{0, 0, 0};
    std::list<std::pair<vec3, int>> top;
    unsigned int Tvao = 0, Tvbo[3] = {0, 0, 0};

    explicit AutoTurret(World* w);
    ~AutoTurret() override;
    AutoTurret(const AutoTurret&) = delete;
    AutoTurret& operator=(const AutoTurret&) = delete;

    void update(long long tick) override;
    void editorUpdate() override;
    int getType() override { return 15; }
    int getBlock() override { return 14; }
    void render(unsigned int program) override;
    void onClick() override;
    // The record only; the world calls setPos once the file's cells are in the grid, since the head is
    // gathered from them.
    void read(std::istream& in) override;
    void write(std::ostream& out) override;
    // Gathers the head from the cluster above the core; in a match the head cells leave the grid.
    void setPos(vec3 p) override;

    void findTarget();
    bool canTarget(int x, int y, int z);
    // Takes the editor panel's entries as decimal numbers and corrects the ones that cannot work.
    void applySettings(const std::string& damage, const std::string& pace, const std::string& reach,
                       const std::string& type);
};
