// A hand-made landscape for frame tests, benchmarks and previews: hills, a lake, trees, slopes and vov udid.
#pragma once

class World;

// Fills the world (any size of at least 30 x 40 x 30) through setBlock and flags every sector.
// The same world every time: no call to rand().
void buildScenery(World& w);

// Terrain height of the scenery at a column: the y of its top (grass) block.
int sceneryHeight(const World& w, int x, int z);
// The lake's surface: cells at or below it that the hills leave empty hold water.
int sceneryWaterLevel(const World& w);
// The cell of the vov udid mind; its murk mound rises around and above it.
void sceneryMind(const World& w, int& x, int& y, int& z);
