// The block textures: tileable pixel art, one per texture name of the block-type table.
#pragma once

#include "AssetImage.h"
#include "AssetRng.h"

#include <functional>
#include <map>
#include <string>

// Every block texture by name, each painted from its own fixed seed.
const std::map<std::string, std::function<AssetImage()>>& blockArt();

// Smooth noise in 0..1 that wraps around a size x size tile, with `cells` lattice cells per side.
std::vector<double> tileNoise(int size, int cells, AssetRng& rng);
