// TemplateBlock: a construction site that asks the ship for a blueprint's component blocks and builds it once they are
// in.
#pragma once

#include "network/Netable.h"
#include "network/Template.h"

class TemplateBlock : public Netable {
public:
    // Component blocks still to arrive, by block type - 9; energy unused.
    resourceStruct needs;
    Template plan;

    TemplateBlock(World* w, const Template& t);

    void update(long long tick) override;
    int getType() override { return ActiveType::Site; }
    int getBlock() override { return 14; }
    void onClick() override;
    void setPos(vec3 p) override;
    void takeCargo(resourceStruct c) override;
};
