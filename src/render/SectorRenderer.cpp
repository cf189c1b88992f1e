#include "render/SectorRenderer.h"

#include "defence/Entity.h"

SectorRenderer::SectorRenderer(SectorRenderer&& o) noexcept
    : needUpdate(o.needUpdate), world(o.world), posX(o.posX), posZ(o.posZ), ents(std::move(o.ents)) {
    o.ents.clear();
}

SectorRenderer::~SectorRenderer() {
    for (Entity* e : ents) delete e;
}
