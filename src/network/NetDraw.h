// NetDraw: small drawing helpers shared by the network's machines and the defence's shots.
#pragma once

#include <cstddef>
#include <string>

// The registered program of that name, or 0 when there is none (nothing is added to the registry).
unsigned int programNamed(const std::string& name);
// True while the sun's depth pass is drawing: beams, packets of energy and markers cast no shadow.
bool isShadowPass(unsigned int program);
// Fills a vertex array with positions (location 0), texture coordinates (location 2) and 16-bit indices,
// making the array and its three buffers first if there are none. Counts are in floats and indices.
void uploadMesh(unsigned int& vao, unsigned int* buffers, const float* pos, size_t posCount, const float* tex,
                size_t texCount, const unsigned short* idx, size_t idxCount, bool stream = false);
// Draws `count` indices of the array as primitives of kind `prim` (a GL enum) with the named texture on unit 0.
void drawMesh(unsigned int vao, unsigned int prim, int count, const std::string& texture);
// Deletes a vertex array and its buffers if they were ever made, and zeroes the names.
void releaseArrays(unsigned int& vao, unsigned int* buffers, int count);
