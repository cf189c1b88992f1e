// resourceStruct: an amount of each resource (five component counts and energy), used for stores, requests, cargo and
// tech levels.
#pragma once

// Count i belongs to component block type 9 + i, so loops over data[0..4] walk the
// components in block-type order. The named counts and data[] are the same storage.
struct resourceStruct {
    union {
        struct {
            int matter;
            int gens;
            int caps;
            int relays;
            int sensors;
        };
        int data[5];
    };
    float energy;

    resourceStruct() : data{0, 0, 0, 0, 0}, energy(0) {}
};

// True when there is nothing worth sending: no energy and no whole unit of anything.
bool isEmpty(const resourceStruct& r);

// The give rule: moves what `res` asks for out of `store` and returns it as cargo. An amount of -1,
// or more than the stock, takes the whole stock; a positive amount takes exactly that; anything
// else takes nothing. Energy is moved only when `withEnergy` is set.
resourceStruct takeRequested(resourceStruct& store, const resourceStruct& res, bool withEnergy = true);
