// ShipModel: the fixed mesh of the landed ship, in cell units from the ship's cell corner.
#pragma once

// 36 vertices (x, y, z), their texture coordinates into "ship2" and 31 quads of indices.
extern const float shipModelPos[36 * 3];
extern const float shipModelTex[36 * 2];
extern const unsigned short shipModelIndices[31 * 4];
