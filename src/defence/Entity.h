// Base of every moving thing that is not a grid cell: cargo packets, shots, singularities.
#pragma once

#include <glm/glm.hpp>

class World;

class Entity {
public:
    glm::vec3 pos;
    bool alive = true;
    World* world;

    Entity(World* w, glm::vec3 p) : pos(p), world(w) {}
    virtual ~Entity() = default;
    virtual void update() = 0;
    virtual void render(unsigned int program) = 0;
};
