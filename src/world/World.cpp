#include "world/World.h"

#include "app/GameOptions.h"
#include "defence/Entity.h"
#include "graphics/Sound.h"
#include "network/Netable.h"
#include "ui/StatusScreen.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

World::World(unsigned w, unsigned h, unsigned d, SDL_Window* s)
    : depth(d), width(w), height(h), player(this), screen(s), pRend(&player), miny(0), maxy(static_cast<int>(h)) {
    int shadows = gameOptions.getInt("SHADOWS");
    if (shadows == 3) {
        SHADOWBUFF_X = 2048;
        SHADOWBUFF_Y = 4096;
    } else if (shadows == 2) {
        SHADOWBUFF_X = 1024;
        SHADOWBUFF_Y = 2048;
    } else {
        SHADOWBUFF_X = 512;
        SHADOWBUFF_Y = 1024;
    }
    // 0 lets the scene's size follow the frame time; a percentage holds it there.
    if (const int share = gameOptions.getInt("SCENE_SCALE"); share > 0) renderScale.pin(share / 100.0f);
    // Render targets are made at the first draw, so a world needs no GL context.
    grid.assign(static_cast<size_t>(w) * h * d, Block(0));
    resetSectors();
}

World::~World() {
    for (ActiveBlock* a : actives) delete a;
    actives.clear();
    delete pRend.screen;
    pRend.screen = nullptr;
}

std::vector<Block> World::getNeighbors(vec3 v) const {
    return {getBlock(v + vec3(-1, 0, 0)), getBlock(v + vec3(1, 0, 0)), getBlock(v + vec3(0, -1, 0)),
            getBlock(v + vec3(0, 1, 0)),  getBlock(v + vec3(0, 0, -1)), getBlock(v + vec3(0, 0, 1))};
}

void World::setBlock(int x, int y, int z, int type, int data) {
    if (!inside(x, y, z)) return;
    bool murky = type == BlockType::Murk || type == BlockType::Mind;
    if (murky && data == 0) data = 10;
    grid.set(cellIndex(x, y, z), static_cast<int16_t>(type), static_cast<int16_t>(data));
    if (type != 0) {
        int& top = columnTops[static_cast<size_t>(x) * depth + static_cast<size_t>(z)];
        top = std::max(top, y);
    }
    if (murky) murkDamage(x, y, z);
}

void World::setBlockData(int x, int y, int z, int data) {
    if (inside(x, y, z)) grid.setData(cellIndex(x, y, z), static_cast<int16_t>(data));
}

void World::markSector(int sx, int sz) {
    if (sx < 0 || sz < 0 || static_cast<size_t>(sx) >= sectors.size() ||
        static_cast<size_t>(sz) >= sectors[static_cast<size_t>(sx)].size())
        return;
    sectors[static_cast<size_t>(sx)][static_cast<size_t>(sz)].needUpdate = true;
}

void World::setBlockAndUpdate(int x, int y, int z, int type, int data) {
    if (!inside(x, y, z)) return;
    if (editorMode) unsaved = true;
    setBlock(x, y, z, type, data);
    markSector(x / 10, z / 10);
    // A cell on a sector border shows a face in the neighbouring sector's mesh too.
    if (x % 10 == 0 && x > 0) markSector((x - 1) / 10, z / 10);
    if (x % 10 == 9 && static_cast<unsigned>(x) < width) markSector((x + 1) / 10, z / 10);
    if (z % 10 == 0 && z > 0) markSector(x / 10, (z - 1) / 10);
    if (z % 10 == 9 && static_cast<unsigned>(z) < depth) markSector(x / 10, (z + 1) / 10);
}

void World::setActiveBlockAndUpdate(int x, int y, int z, ActiveBlock* a) {
    setBlockAndUpdate(x, y, z, a->getBlock(), 0);
    a->setPos(vec3(x, y, z));
    actives.push_back(a);
    noteBuilt(a);
}

void World::removeActiveBlock(int x, int y, int z) {
    vec3 p(x, y, z);
    if (editorMode) unsaved = true;
    bool renet = false;
    for (auto it = actives.begin(); it != actives.end();) {
        if ((*it)->pos == p) {
            // A node leaves no pointer to itself behind in its neighbours' link lists.
            if ((*it)->isNetable()) {
                unlink(static_cast<Netable*>(*it));
                renet = true;
            }
            delete *it;
            it = actives.erase(it);
        } else {
            ++it;
        }
    }
    if (renet) updateNet();
}

ActiveBlock* World::getActBlock(vec3 v) {
    for (ActiveBlock* a : actives)
        if (a->pos == v) return a;
    std::cerr << "get active block failed " << std::endl;
    return nullptr;
}

vec3 World::rayTrace(vec3 start, vec3 dir, float dist, vec3* face) const {
    // Cell by cell along the ray, one face crossed at a time: the face reported is the one the ray came in
    // through, so the cell in front of it is one the ray passed and a block set there lands in the open, even
    // where the crosshair rests on a block's edge.
    if (face) *face = vec3(0, 0, 0);
    const float dims[3] = {static_cast<float>(width), static_cast<float>(height), static_cast<float>(depth)};
    const float inf = std::numeric_limits<float>::infinity();
    int c[3], step[3];
    float next[3], delta[3];
    for (int a = 0; a < 3; ++a) {
        c[a] = static_cast<int>(std::floor(start[a]));
        // A component of rounding noise (a view straight down) does not tip the ray into the next cell over.
        step[a] = dir[a] > 1e-6f ? 1 : (dir[a] < -1e-6f ? -1 : 0);
        delta[a] = step[a] != 0 ? 1.0f / std::fabs(dir[a]) : inf;
        next[a] = step[a] > 0   ? (static_cast<float>(c[a] + 1) - start[a]) / dir[a]
                  : step[a] < 0 ? (static_cast<float>(c[a]) - start[a]) / dir[a]
                                : inf;
    }
    int entered = -1;
    for (float t = 0; t < dist;) {
        int a = next[0] <= next[1] && next[0] <= next[2] ? 0 : (next[1] <= next[2] ? 1 : 2);
        // The ray's stretch inside this cell; a cell only grazed along the world's outer planes is outside it.
        vec3 mid = start + (t + std::min(next[a], dist)) * 0.5f * dir;
        bool inside = mid.x > 0 && mid.y > 0 && mid.z > 0 && mid.x < dims[0] && mid.y < dims[1] && mid.z < dims[2] &&
                      c[0] >= 0 && c[1] >= 0 && c[2] >= 0 && static_cast<unsigned>(c[0]) < width &&
                      static_cast<unsigned>(c[1]) < height && static_cast<unsigned>(c[2]) < depth;
        if (inside && cell(c[0], c[1], c[2]).type != BlockType::Air) {
            if (face && entered >= 0) {
                (*face)[entered] = static_cast<float>(-step[entered]);
            } else if (face) {
                // Starting inside a block: the side facing back along the ray.
                vec3 q = start - 0.1f * dir;
                *face = vec3(static_cast<int>(std::floor(q.x)) - c[0], static_cast<int>(std::floor(q.y)) - c[1],
                             static_cast<int>(std::floor(q.z)) - c[2]);
            }
            return vec3(c[0], c[1], c[2]);
        }
        if (next[a] == inf) break;
        t = next[a];
        c[a] += step[a];
        next[a] += delta[a];
        entered = a;
    }
    return vec3(0, 0, 0);
}

vec3 World::playerCanMove(vec3 p, vec3 off) const {
    vec3 q = p + off;
    vec3 o = off;
    const vec3& size = player.size;
    const float ext[3] = {static_cast<float>(width), static_cast<float>(height), static_cast<float>(depth)};
    // How far the body at position v would stick out of the world along axis a.
    auto outside = [&](int a, float v) {
        return std::max(0.0f, size[a] - v) + std::max(0.0f, v + size[a] - ext[a]);
    };
    for (int a : {0, 2}) {
        // The four sides are walls of glass: a move that pushes into them goes nowhere, a step up included.
        // A body already outside (a map that put the player there) may still come back in.
        if (outside(a, q[a]) > outside(a, p[a])) return p;
    }
    // Floor and ceiling: the vertical part of the move is dropped where it would leave the world.
    if (q.y - size.y < 0) {
        q.y = size.y;
        o.y = 0;
    }
    if (q.y + size.y >= ext[1]) {
        q.y = ext[1] - size.y;
        o.y = 0;
    }
    // Far past any map a float's step of half a cell stops moving it (from about 8.4 million on), and the
    // sampling below would never end: a body out there stays where it is.
    for (int a = 0; a < 3; ++a)
        if (!(std::fabs(q[a]) < 1e6f)) return p;
    // The body reaches from size.y below the eye to half a cell above it.
    for (float x = q.x - size.x; x < q.x + size.x; x += 0.49f)
        for (float y = q.y - size.y; y < q.y + 0.5f; y += 0.49f)
            for (float z = q.z - size.z; z < q.z + size.z; z += 0.49f)
                if (!blockAttribs.flags(getBlock(vec3(x, y, z)).type).passable) return p;
    return p + o;
}

bool World::canPlayerPlace(vec3 v) const { return placeRefusal(v).empty(); }

std::string World::placeRefusal(vec3 v) const {
    if (!inside(static_cast<int>(std::floor(v.x)), static_cast<int>(std::floor(v.y)), static_cast<int>(std::floor(v.z))))
        return "Outside the world";
    // A block set into vov udid would wipe that murk out, a cure no tool is meant to give.
    if (getBlock(v).type == BlockType::Murk) return "Murk blocks this";
    // Only into a cell the body could pass through: a block is never set over another.
    if (!blockAttribs.flags(getBlock(v).type).passable) return "A block is there";
    for (const Block& b : getNeighbors(v))
        if (b.type == BlockType::Murk) return "Murk blocks this";
    vec3 d = v - player.pos;
    if (std::fabs(d.x) < 2 && std::fabs(d.z) < 2 && d.y > -4 && d.y < 1) return "You are in the way";
    return "";
}

void World::massPlace() {
    // The box's corners, the far one just past it.
    const vec3 lo = glm::min(player.mass1, player.mass2), hi = glm::max(player.mass1, player.mass2) + vec3(1);
    for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x)
        for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
            for (int z = static_cast<int>(lo.z); z < static_cast<int>(hi.z); ++z)
                setBlockAndUpdate(x, y, z, player.blockMode, player.placeData);
    // A ship, mind or gun whose cell the box filled goes with it, as a cleared cell's does: a record left behind
    // lets a second machine onto that cell, and the map would no longer read back.
    std::vector<vec3> covered;
    for (ActiveBlock* a : actives)
        if (glm::all(glm::greaterThanEqual(a->pos, lo)) && glm::all(glm::lessThan(a->pos, hi)))
            covered.push_back(a->pos);
    for (const vec3& c : covered) removeActiveBlock(static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.z));
    player.mass1 = vec3(0, 0, 0);
    player.mass2 = vec3(0, 0, 0);
}

void World::onClick(int x, int y, int z) {
    vec3 p(x, y, z);
    // A panel may replace the active list's contents, so collect the targets first.
    std::vector<ActiveBlock*> hit;
    for (ActiveBlock* a : actives)
        if (a->pos == p) hit.push_back(a);
    for (ActiveBlock* a : hit) a->onClick();
}

void World::placeEntity(Entity* e) {
    // A shot fired near the edge can start outside the table: keep it in the nearest sector.
    size_t sx = sectorIndex(e->pos.x, sectors.size());
    size_t sz = sectorIndex(e->pos.z, sectors[sx].size());
    sectors[sx][sz].addEntity(e);
}

void World::placeMurk(int x, int y, int z, int strength) { setBlockAndUpdate(x, y, z, BlockType::Murk, strength); }

void World::murkDamage(int x, int y, int z) {
    static const int off[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (const auto& o : off) {
        int nx = x + o[0], ny = y + o[1], nz = z + o[2];
        vec3 n(nx, ny, nz);
        // Each test reads the cell afresh: an earlier test may have changed it.
        if (blockAttribs.flags(getBlock(n).type).machine) {
            setBlock(nx, ny, nz, BlockType::Broken, 0);
            soundManager.play("break", 1.0f);
        }
        if (blockAttribs.flags(getBlock(n).type).grass) setBlock(nx, ny, nz, BlockType::Dirt, 0);
        // Touching an objective loses a match; in the editor it is only a map being made.
        if (getBlock(n).type == BlockType::Objective && !editorMode) {
            result = 2;
            lossReason = "The murk reached an objective";
        }
        if (blockAttribs.flags(getBlock(n).type).organic) convertQueue.insert(n);
    }
}

void World::updateConverts() {
    std::set<vec3, veccomp> now;
    now.swap(convertQueue);
    // Murk creeping on its own is not an edit: a map just opened in the editor has nothing unsaved.
    const bool edited = unsaved;
    for (const vec3& p : now) placeMurk(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z), 10);
    unsaved = edited;
}

vec3 getDims(World* w) { return vec3(w->width, w->height, w->depth); }
std::vector<Block> getNeighbors(World* w, vec3 v) { return w->getNeighbors(v); }
bool editMode(World* w) { return w->editorMode; }
vec3 canMove(World* w, vec3 p, vec3 off) { return w->playerCanMove(p, off); }
EntityRenderer* getEntityRenderer(World* w) { return &w->entRend; }
BlockRenderer* getBlockRenderer(World* w) { return &w->blockRend; }
Player* getPlayer(World* w) { return &w->player; }

Block getWBlock(World* w, int x, int y, int z) {
    if (!w->inside(x, y, z)) return Block(-1);
    return w->cell(x, y, z);
}

ActiveBlock* getActiveBlock(World* w, vec3 v) { return w->getActBlock(v); }
void setBlockWithNotify(World* w, int x, int y, int z, int type, int data) { w->setBlockAndUpdate(x, y, z, type, data); }
void setBlockData(World* w, int x, int y, int z, int data) { w->setBlockData(x, y, z, data); }
void placeEntity(World* w, Entity* e) { w->placeEntity(e); }

void setStatusScreen(World* w, StatusScreen* s, const void* owner) {
    // The pointer was free while the panel was up: looking starts again from where the view is.
    if (w->pRend.screen && !s) w->player.lookResumed = true;
    delete w->pRend.screen;
    // Over the world, a panel's words need a backing of their own.
    if (s) s->opaque = true;
    w->pRend.screen = s;
    w->panelOwner = s ? owner : nullptr;
    SDL_ShowCursor(s ? SDL_ENABLE : SDL_DISABLE);
}

void closeStatusScreenOf(World* w, const void* owner) {
    if (owner && w->panelOwner == owner) setStatusScreen(w, nullptr);
}

StatusScreen* getStatusScreen(World* w) { return w->pRend.screen; }

MatchRandom& matchRandom(World* w) { return w->rng; }
