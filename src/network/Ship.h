// Ship: the player's base, holding the stock of resources and the tech levels; the root of the relay network.
#pragma once

#include "network/Netable.h"

class Ship : public Netable {
public:
    int special = 0;
    unsigned int vao = 0, vbo[3] = {0, 0, 0};
    resourceStruct store;
    // Tech level per component kind; energy unused.
    resourceStruct levels;

    explicit Ship(World* w);
    ~Ship() override;

    void update(long long tick) override;
    int getType() override { return ActiveType::Ship; }
    int getBlock() override { return 14; }
    void render(unsigned int program) override;
    void onClick() override {}
    void read(std::istream& in) override;
    void write(std::ostream& out) override;
    void takeCargo(resourceStruct c) override;
    bool handleRequest(resourceStruct res, Netable* n) override;
    virtual bool handleTemplateRequest(resourceStruct res, Netable* n);
};

resourceStruct* getShipStore(Ship* s);
// Pays a removed block back into the ship: a component block returns its component, anything else one matter.
void returnMatter(Ship* s, int type);
// A copy of the ship's stock, or nothing when there is no ship.
resourceStruct getNumbers(World* w);
