#include "network/Resource.h"

bool isEmpty(const resourceStruct& r) {
    if (r.energy > 0) return false;
    for (int v : r.data)
        if (v >= 1) return false;
    return true;
}

namespace {
template <typename T>
T takeOne(T& stock, T asked) {
    T give = 0;
    if (asked == T(-1) || asked > stock)
        give = stock;
    else if (asked > 0)
        give = asked;
    // A store that has somehow gone below zero gives nothing rather than a debt.
    if (give < 0) give = 0;
    stock -= give;
    return give;
}
}  // namespace

resourceStruct takeRequested(resourceStruct& store, const resourceStruct& res, bool withEnergy) {
    resourceStruct cargo;
    if (withEnergy) cargo.energy = takeOne(store.energy, res.energy);
    for (int i = 0; i < 5; ++i) cargo.data[i] = takeOne(store.data[i], res.data[i]);
    return cargo;
}
