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

// One tick's move towards a point d away: `speed` along d, or the whole of d when that is nearer (landing on it).
inline glm::vec3 stepToward(glm::vec3 d, float speed) {
    return glm::dot(d, d) > speed * speed ? glm::normalize(d) * speed : d;
}
