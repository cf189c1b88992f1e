// EntityProjectile: a turret's beam shot, flying along a list of points and wearing down the cell at each.
#pragma once

#include "app/Helpers.h"
#include "defence/Entity.h"

#include <list>
#include <vector>

class BlockRenderer;

class EntityProjectile : public Entity {
public:
    BlockRenderer* rend;
    std::list<vec3> path;
    vec3 start;
    std::list<vec3>::iterator place;
    unsigned int vao = 0;
    unsigned int vbo[3] = {0, 0, 0};
    float speed;
    int dmg;
    // The beam figure, built at construction and uploaded at the first draw.
    std::vector<float> figurePos;
    std::vector<float> figureTex;

    EntityProjectile(World* w, vec3 start, const std::list<vec3>& path, int dmg);
    ~EntityProjectile() override;
    EntityProjectile(const EntityProjectile&) = delete;
    EntityProjectile& operator=(const EntityProjectile&) = delete;

    void update() override;
    void render(unsigned int program) override;

protected:
    EntityProjectile(World* w, vec3 start, const std::list<vec3>& path, int dmg, float speed);
    // Damage at the point reached, if reached; returns the offset to the point aimed at before.
    vec3 arrive();
    // Ends the shot after its last point, else moves it along d.
    void advance(vec3 d);
};

// The indices of the beam figure: three thin triangles from the muzzle spans to the target point.
extern const unsigned short beamIndices[9];
