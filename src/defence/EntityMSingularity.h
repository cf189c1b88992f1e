// EntityMSingularity: a mortar's singularity, which grows above its launcher, then drifts to its target
// swallowing murk, and is drawn as a lens onto the world behind it.
#pragma once

#include "app/Helpers.h"
#include "defence/Entity.h"

#include <list>

class EntityRenderer;

class EntityMSingularity : public Entity {
public:
    EntityRenderer* rend;
    std::list<vec3> path;
    std::list<vec3>::iterator place;
    unsigned int vao = 0, vbo[2] = {0, 0};
    // The lens view: colour and depth textures behind a framebuffer, made at the first draw with a context.
    unsigned int texture = 0;
    unsigned int frameBuffer = 0;
    unsigned int frameDepth = 0;
    float speed = 0.1f;
    // What is left of the damage budget.
    int dmg;
    int life = 0;
    vec4 distort{1, 0, 0, 0};
    float size;
    vec3 spot;
    // Set once the lens framebuffer could not be completed; the singularity is then drawn plain.
    bool lensFailed = false;

    EntityMSingularity(World* w, vec3 start, const std::list<vec3>& path, int dmg, float size);
    ~EntityMSingularity() override;
    EntityMSingularity(const EntityMSingularity&) = delete;
    EntityMSingularity& operator=(const EntityMSingularity&) = delete;

    void update() override;
    void render(unsigned int program) override;

private:
    // Swallows the murk inside the cube around pos, weakest first in scan order, while the budget lasts.
    void swallow();
    // The colour texture, first holding a dark orb so the plain square has something to show.
    void makeTexture();
    // The framebuffer around the colour texture; false (said once on stderr) when it is incomplete.
    bool makeFrameBuffer();
    void makeSquare();
};

// The camera of a lens view: at the player's eye P, looking at the singularity's spot.
mat4 lensView(vec3 P, vec3 spot);

// True while a singularity renders its lens view: singularities seen inside a lens are not drawn.
extern bool rendering;
