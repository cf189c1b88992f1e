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
    int getType() override { return ActiveType::AutoTurret; }
    int getBlock() override { return 14; }
    void render(unsigned int program) override;
    void onClick() override;
    // The record only; the world calls setPos once the file's cells are in the grid, since the head is
    // gathered from them. A setting the panel could not have left (see correctSettings) throws, naming it.
    void read(std::istream& in) override;
    void write(std::ostream& out) override;
    // Gathers the head from the cluster above the core; in a match the head cells leave the grid.
    void setPos(vec3 p) override;

    void findTarget();
    bool canTarget(int x, int y, int z);
    // Takes the editor panel's entries as decimal numbers and corrects the ones that cannot work.
    void applySettings(const std::string& damage, const std::string& pace, const std::string& reach,
                       const std::string& type);
    // Damage below 0 becomes 1, a pace of 1 or less 50, a reach below 1 (or no number) 2; a damage or reach
    // past its largest is held there, and a type other than 0, 1 or 2 (which shot kinetically) becomes 1.
    void correctSettings();

    // The largest damage and reach the panel and the mission builder give. No murk is stronger than
    // kMaxDamage, and kMaxRange spans the widest map a mission may have.
    static constexpr int kMaxDamage = 32767;
    static constexpr float kMaxRange = 1000;
};
