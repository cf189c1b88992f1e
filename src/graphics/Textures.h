// Texture registry: PNG textures by name, with "dne" as the fallback, and the window icon.
#pragma once

#include <map>
#include <string>

extern std::map<std::string, unsigned int> loadedTextures;
