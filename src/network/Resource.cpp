#include "network/Resource.h"

bool isEmpty(const resourceStruct& r) {
    if (r.energy > 0) return false;
    for (int v : r.data)
        if (v >= 1) return false;
    return true;
}
