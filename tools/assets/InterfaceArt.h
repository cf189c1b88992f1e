// Every texture that is not a block: HUD icons, panel elements, word buttons, the font sheet, portraits,
// the ship, the sky objects and the placeholder.
#pragma once

#include "AssetImage.h"

#include <functional>
#include <map>
#include <string>

const std::map<std::string, std::function<AssetImage()>>& interfaceArt();

// The font sheet "TextAB": 30 x 19 cells over 99.5% of the picture, glyph of code c in cell c - 1.
AssetImage fontSheet();
