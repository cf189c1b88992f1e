// EntityPacket: cargo flying from one network node to another along a list of cell positions.
#pragma once

#include "app/Helpers.h"
#include "defence/Entity.h"
#include "network/Resource.h"

#include <list>
#include <string>

class BlockRenderer;
class Netable;

class EntityPacket : public Entity {
public:
    BlockRenderer* rend;
    std::list<vec3> path;
    std::list<vec3>::iterator place;
    resourceStruct cargo;
    float speed;

    EntityPacket(World* w, vec3 v, const std::list<Netable*>& p);
    EntityPacket(const EntityPacket&) = delete;
    EntityPacket& operator=(const EntityPacket&) = delete;

    void update() override;
    void render(unsigned int program) override;
};

// The texture a packet shows: its first kind of cargo, or "" when it shows nothing.
std::string packetTexture(const resourceStruct& cargo, bool shadowPass);

// Hands `cargo` to a new packet starting at the centre of `from`'s cell and flying along `route`.
// Nothing is sent when the cargo is empty or the route is; the answer says whether a packet left.
bool sendPacket(World* w, vec3 from, const std::list<Netable*>& route, const resourceStruct& cargo);
