// Draws the shapes of entities (packets, shots, singularities).
#pragma once

class EntityRenderer {
public:
    EntityRenderer() = default;
};
