// Turret: the player's beam weapon, a network machine that draws energy and shoots the nearest murk it finds.
#pragma once

#include "network/Netable.h"

#include <list>
#include <utility>
#include <vector>

class SLabel;

class Turret : public Netable {
public:
    int hp;
    int dmg;
    int rate;
    int ammo = 0;
    float capacity;
    float energy = 0;
    float dir = 0;
    float yaw = 0, pit = 0;
    // The head: the cells above the core and the block each one was before activation.
    std::list<std::pair<vec3, int>> top;
    vec3 target{0, 0, 0};
    vec3 tip{0, 0, 0};
    unsigned int Tvao = 0, Tvbo[3] = {0, 0, 0};

    Turret(World* w, resourceStruct& comp, const std::set<vec3, veccomp>& blocks,
           const std::list<std::pair<vec3, int>>& top, int head);
    ~Turret() override;

    void update(long long tick) override;
    int getType() override { return ActiveType::Turret; }
    int getBlock() override { return 14; }
    void render(unsigned int program) override;
    void onClick() override;
    void setPos(vec3 p) override;
    void takeCargo(resourceStruct r) override;
    bool handleRequest(resourceStruct, Netable*) override { return false; }

    void findTarget();
    bool canTarget(int x, int y, int z);
};

// Head turn and tilt from b toward a, in degrees (with the game's 3.14159).
float getYawAngle(const vec3& a, const vec3& b);
float getPitAngel(const vec3& a, const vec3& b);

// Weapon parts shared by the turret, the mortar, the auto turret and the shield.

// The shell search: shells s = 1, 2, ... while range > s, each over the half-open offsets -s..s-1, six faces
// in a fixed order. The first murk cell within range of `from` is put in `found`; false when there is none.
bool findMurkInShells(World* w, vec3 from, float range, vec3& found);
// A murk cell whose squared distance from `from` is at most range squared.
bool murkInReach(World* w, vec3 from, float range, int x, int y, int z);
// The two request passes of a machine that needs energy: first the linked relays, then generators, relays and
// the ship, each asked for capacity - energy, latest link first; the first one that sends locks the requester.
void requestEnergy(Netable* self, float capacity, float energy);
// The head cell farthest from `pos` across the ground; `pos` itself when every one is straight above it.
vec3 farthestHead(vec3 pos, const std::list<std::pair<vec3, int>>& cells);
vec3 farthestHead(vec3 pos, const std::list<vec3>& cells);
// A gun's resting aim from its head cells: facing its farthest head cell, level, with the tip that far out.
struct HeadAim {
    float dir, yaw, pit;
    vec3 tip;
};
HeadAim restingAim(vec3 pos, const std::list<std::pair<vec3, int>>& top);
// Where a shot leaves the head turned toward `target`: the tip cell turned with the head, at its centre.
vec3 muzzleOf(vec3 pos, vec3 target, vec3 tip, float dir);
// A new beam shot (kinetic when `kinetic`) from the muzzle to the centre of the target cell, with one of the
// four "LH" sounds, quieter the farther the player is.
void fireShot(World* w, vec3 pos, vec3 target, vec3 tip, float dir, int dmg, bool kinetic);
// The stored energy after cargo arrives: never below 0, never above half again the capacity.
float storeEnergy(float energy, float capacity, float arriving);
// The model matrix of one head cell: around the core's centre, turned by yaw, tilted by pit, based at dir.
mat4 headModel(vec3 pos, vec3 cell, float yaw, float pit, float dir);
// Draws the unit cube of a head cell as 24 quad corners with normals; the arrays are made at the first call.
void drawHeadCube(unsigned int& vao, unsigned int* vbo, unsigned int program, const mat4& model, unsigned int tex);
// Deletes the head cube's arrays if they were ever made.
void releaseHeadCube(unsigned int& vao, unsigned int* vbo);
// Opens a machine's panel: "Range" and "Energy Storage", the rows in between, then "HP", "Damage" and "Rate".
// The rows point into the machine, which closes its own panel when it goes.
void openWeaponPanel(World* w, const char* title, vec3 pos, float* range, float* energy, float* capacity, int* hp,
                     int* dmg, int* rate, const std::vector<SLabel>& between);
// Closes the open panel if it is the one titled `name` opened at `pos`, so no row outlives its machine.
void closePanelOf(World* w, vec3 pos, const char* name);
