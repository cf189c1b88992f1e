// Activate: turning a cluster of component blocks into the machine its composition calls for, and back.
#pragma once

#include "app/Helpers.h"
#include "network/Resource.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

class World;

// The cells of a cluster in veccomp order (x, then y, then z), each once: a flat list, because a survey of a
// big cluster spent more on a tree node per cell than on the walk itself.
using CellSet = std::vector<vec3>;

// Counts the cluster of machine blocks that holds pos: components by kind, cores in energy,
// and the ship's level of each kind present. Its cells join `blocks`; cells already there count as walked.
void getComposition(vec3 pos, World* w, resourceStruct& comp, resourceStruct& levels, CellSet& blocks);
// The cells as the ordered set a machine keeps.
std::set<vec3, veccomp> asSet(const CellSet& cells);
// The ship's core is never dug, broken or taken apart by the player: the base is the match. The refusal says so.
extern const char* const kShipStays;
bool isShipCore(World* w, vec3 c);
// Both answer why nothing was done, for the player to read; empty when a machine was built or taken apart.
// The ship's core is never taken apart: the base is the match.
std::string activate(vec3 loc, World* w);
std::string deactivate(vec3 loc, World* w);

void actGenerator(World* w, vec3 pos, resourceStruct& comp, resourceStruct& levels, CellSet& blocks);
void actRelay(World* w, vec3 pos, resourceStruct& comp, resourceStruct& levels, CellSet& blocks);
void actFactory(World* w, vec3 pos, resourceStruct& comp, resourceStruct& levels, CellSet& blocks);
void actSC(World* w, vec3 pos, resourceStruct& comp, resourceStruct& levels, CellSet& blocks);
bool actMine(World* w, vec3 pos, resourceStruct& comp, resourceStruct& levels, CellSet& blocks);
bool actShield(World* w, vec3 pos, resourceStruct& comp, resourceStruct& levels, CellSet& blocks);
bool actMortor(World* w, vec3 pos, resourceStruct& comp, resourceStruct& levels, CellSet& blocks);
bool actTurret(World* w, vec3 pos, resourceStruct& comp, resourceStruct& levels, CellSet& blocks);

// The shapes the weapon and shield builders accept, worked out before any machine is made.
struct MortarPlan {
    vec3 top;
    std::vector<vec3> base;  // the dish: every cell above the top level, in set order
    int size = 0;            // empty cells enclosed by the dish
};
struct TurretPlan {
    vec3 top;
    std::vector<std::pair<vec3, int>> topBlock;  // every cell above the top level, with its type
    int head = 0;                                // the top cell's type
};
bool mortarShape(World* w, const resourceStruct& comp, const CellSet& blocks, MortarPlan& plan);
bool turretShape(World* w, const CellSet& blocks, TurretPlan& plan);
bool shieldShape(World* w, const CellSet& blocks, vec3& top);
// Empty cells lying between solid cells of a column, over the columns of the dish's bounding box.
int dishVolume(World* w, const std::vector<vec3>& base);
