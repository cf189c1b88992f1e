// Draws single blocks, outlines and beams for the world's machines, minds and entities.
#pragma once

class BlockRenderer {
public:
    BlockRenderer() = default;
};
