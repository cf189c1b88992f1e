// Skirmish world generation: the options screen's five settings and the simplex noise the terrain grows from.
#pragma once

// Every field starts at -1: choose at random. A value outside a field's accepted range also asks for a random one.
class skirmishSettings {
public:
    int enemies = -1;     // murk minds, taken when 1..9999
    int height = -1;      // hill amplitude in cells, taken when >= 0
    int smoothness = -1;  // horizontal noise scale in cells, taken when >= 1
    int trees = -1;       // taken when 0..999
    int bed = -1;         // base ground level ("Floor"), taken when >= 2
};

extern skirmishSettings makeSettings;

// The twelve gradient directions of the noise; only x and y are used in two dimensions.
extern const int grad3[12][3];
// The permutation table, re-randomised by every generation (entries 0 to 254).
extern int perm[256];

double dot(int gx, int gy, double x, double y);
// Two-dimensional simplex noise, about -1 to 1.
double simplexnoise(double xin, double yin);
