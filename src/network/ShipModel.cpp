#include "network/ShipModel.h"

// A squat hull lying on the ground along z with a blunt nose at z = 4, swept wings
// out to x = -1.5 and 2.5, and a canopy on top reaching y = 1.
const float shipModelPos[36 * 3] = {
    // hull rings: tail, widest frame, front frame, nose (bottom left, bottom right, top right, top left)
    -0.4f, 0.1f, 0.0f, 1.4f, 0.1f, 0.0f, 1.4f, 0.8f, 0.0f, -0.4f, 0.8f, 0.0f,    //
    -0.6f, 0.0f, 1.2f, 1.6f, 0.0f, 1.2f, 1.6f, 0.85f, 1.2f, -0.6f, 0.85f, 1.2f,  //
    -0.5f, 0.0f, 2.8f, 1.5f, 0.0f, 2.8f, 1.5f, 0.8f, 2.8f, -0.5f, 0.8f, 2.8f,    //
    0.2f, 0.3f, 4.0f, 0.8f, 0.3f, 4.0f, 0.8f, 0.55f, 4.0f, 0.2f, 0.55f, 4.0f,    //
    // left wing: top (root back, root front, tip front, tip back), then bottom
    -0.6f, 0.5f, 1.3f, -0.5f, 0.5f, 2.7f, -1.5f, 0.45f, 2.3f, -1.5f, 0.45f, 1.7f,  //
    -0.6f, 0.35f, 1.3f, -0.5f, 0.35f, 2.7f, -1.5f, 0.4f, 2.3f, -1.5f, 0.4f, 1.7f,  //
    // right wing, mirrored about x = 0.5
    1.6f, 0.5f, 1.3f, 1.5f, 0.5f, 2.7f, 2.5f, 0.45f, 2.3f, 2.5f, 0.45f, 1.7f,  //
    1.6f, 0.35f, 1.3f, 1.5f, 0.35f, 2.7f, 2.5f, 0.4f, 2.3f, 2.5f, 0.4f, 1.7f,  //
    // canopy roof
    0.15f, 1.0f, 1.7f, 0.85f, 1.0f, 1.7f, 0.85f, 1.0f, 2.4f, 0.15f, 1.0f, 2.4f,  //
};

// Seen from above, with a little of the height mixed in so the sides are not smeared.
const float shipModelTex[36 * 2] = {
#define SHIP_UV(i) (shipModelPos[(i)*3] + 1.5f) / 4.0f, (shipModelPos[(i)*3 + 2] + shipModelPos[(i)*3 + 1]) / 5.0f
    SHIP_UV(0),  SHIP_UV(1),  SHIP_UV(2),  SHIP_UV(3),  SHIP_UV(4),  SHIP_UV(5),  SHIP_UV(6),  SHIP_UV(7),  SHIP_UV(8),
    SHIP_UV(9),  SHIP_UV(10), SHIP_UV(11), SHIP_UV(12), SHIP_UV(13), SHIP_UV(14), SHIP_UV(15), SHIP_UV(16), SHIP_UV(17),
    SHIP_UV(18), SHIP_UV(19), SHIP_UV(20), SHIP_UV(21), SHIP_UV(22), SHIP_UV(23), SHIP_UV(24), SHIP_UV(25), SHIP_UV(26),
    SHIP_UV(27), SHIP_UV(28), SHIP_UV(29), SHIP_UV(30), SHIP_UV(31), SHIP_UV(32), SHIP_UV(33), SHIP_UV(34), SHIP_UV(35),
#undef SHIP_UV
};

const unsigned short shipModelIndices[31 * 4] = {
    // hull: tail to frame, frame to frame, frame to nose (bottom, right, top, left each)
    0, 1, 5, 4, 1, 2, 6, 5, 2, 3, 7, 6, 3, 0, 4, 7,              //
    4, 5, 9, 8, 5, 6, 10, 9, 6, 7, 11, 10, 7, 4, 8, 11,          //
    8, 9, 13, 12, 9, 10, 14, 13, 10, 11, 15, 14, 11, 8, 12, 15,  //
    0, 3, 2, 1, 12, 13, 14, 15,                                  // tail plate, nose plate
    // left wing: top, bottom, tip, leading edge, trailing edge
    16, 17, 18, 19, 20, 23, 22, 21, 19, 18, 22, 23, 17, 21, 22, 18, 16, 19, 23, 20,  //
    // right wing
    24, 25, 26, 27, 28, 31, 30, 29, 27, 26, 30, 31, 25, 29, 30, 26, 24, 27, 31, 28,  //
    // canopy: roof, back, front, left, right
    32, 33, 34, 35, 7, 6, 33, 32, 35, 34, 10, 11, 7, 32, 35, 11, 33, 6, 10, 34,  //
    // fairings under the wing roots
    20, 21, 8, 4, 28, 29, 9, 5,  //
};
