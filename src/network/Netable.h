// Netable: a player machine that is also a node of the relay network, linked to the nodes within reach.
#pragma once

#include "app/Helpers.h"
#include "network/Resource.h"
#include "world/ActiveBlock.h"

#include <list>
#include <set>
#include <vector>

class Ship;
class StatusScreen;

class Netable : public ActiveBlock {
public:
    float range;
    bool connected = false;
    // The route to the ship, this node first and the ship last; not owned.
    std::list<Netable*> path;
    // The cells of this machine's cluster; a broken one shuts the machine down.
    std::set<vec3, veccomp> blocks;
    // What the core cell stands for, and turns back into at shutdown.
    int blockHead;
    bool reqLock = false;
    // Linked nodes in the order the links were made; not owned.
    std::vector<Netable*> adjacent;
    unsigned int Nvao = 0, Nvbo[3] = {0, 0, 0};
    int lastSize = 0;
    // The neighbours the link drawing was built for: a link swapped for another redraws too.
    std::vector<Netable*> drawnFor;

    Netable(World* w, float f, int b);
    ~Netable() override;
    Netable(const Netable&) = delete;
    Netable& operator=(const Netable&) = delete;

    // The integrity check: every 20 ticks, any cluster cell that is no longer a machine block shuts the node down.
    void update(long long tick) override;
    // Draws the half of each link nearer to this node.
    void render(unsigned int program) override;
    bool isNetable() override { return true; }
    void setPos(vec3 p) override;

    virtual bool inNetwork(Netable* curent, Netable* goal, std::set<Netable*>& marked);
    virtual void takeCargo(resourceStruct) {}
    virtual bool handleRequest(resourceStruct, Netable*) { return false; }
    virtual void reNet();

    // Opens s as this node's own panel (see ActiveBlock::openPanel), saying first when no relay links it.
    void openPanel(StatusScreen* s);
    // How far away a relay links to this node: its reach and a plain relay's added.
    float linkReach() const;
    // Asks n for that much energy; true when a packet was sent.
    bool askEnergy(Netable* n, float amount);
    void addNeighbor(Netable* n);
    void removeNeighbor(Netable* n);
};

// Links n to every node of the active list whose reach meets its own, then rebuilds every route.
void establishConnection(World* w, std::list<ActiveBlock*>& net, Netable* n);
Ship* getShip(World* w);
// The ship's tech levels, or null (with a line on standard output) when the world has no ship.
resourceStruct* getLevels(World* w);
// The node or auto turret nearest to p; ties keep the earlier block in the active list.
ActiveBlock* getClosestNetable(World* w, vec3 p);
// The block type the active block at v stands for: a node's blockHead, else its own block.
int getActiveBlockType(World* w, vec3 v);
