// NetDraw: small drawing helpers shared by the network's machines and the defence's shots.
#pragma once

#include <string>

// The registered program of that name, or 0 when there is none (nothing is added to the registry).
unsigned int programNamed(const std::string& name);
// True while the sun's depth pass is drawing: beams, packets of energy and markers cast no shadow.
bool isShadowPass(unsigned int program);
// Deletes a vertex array and its buffers if they were ever made, and zeroes the names.
void releaseArrays(unsigned int& vao, unsigned int* buffers, int count);
