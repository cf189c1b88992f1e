// One 10 x 10 column of the world: its mesh batches and the entities that currently lie inside it (the match
// moves them; this only draws them).
#pragma once

#include "render/GLObject.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

class World;
class Entity;

// One draw batch of a sector: the visible faces of one block type. The mesher fills the
// proto vectors on the CPU; genMesh uploads them and lets the CPU copy go.
class RData {
public:
    GLVertexArray vao;
    GLBuffer vbo[4];  // 0 positions, 1 texture coordinates, 2 element indices, 3 normal and glow
    int elements = 0;
    std::vector<float> protoTex;    // 2 per vertex
    std::vector<float> protoCoord;  // 3 per vertex, in cells
    // 32-bit: a checkerboard of one type in a tall sector needs far more than 65536 vertices.
    std::vector<uint32_t> protoElem;  // 4 per quad
    std::vector<float> protoNorm;     // 4 per vertex: normal and murk glow
    // One per quad: where a whole unglowing cube face lies (its direction, plane, row and start along the row),
    // the order runs are joined in; kKeepsCorners for a face that never joins (slopes, glow).
    std::vector<uint64_t> protoJoin;
    static constexpr uint64_t kKeepsCorners = ~uint64_t(0);

    uint32_t vertexCount() const { return static_cast<uint32_t>(protoTex.size() / 2); }
    // Drops the collected data and its memory.
    void clearProto();
};

class SectorRenderer {
public:
    bool needUpdate = false;
    World* world;
    int posX = 0;
    int posZ = 0;
    std::vector<RData> rData;  // indexed by block type, grown on demand
    // The opaque faces of every type whose texture has no see-through texel, in one batch drawn with the block
    // texture array (its types' layers and "shiny" at location 4): one draw a sector instead of one a type. Each
    // such type keeps its element count in rData but no GL objects of its own.
    RData merged;
    GLBuffer mergedLayers;
    // False meshes every type into a batch of its own, as where the array cannot be drawn.
    static bool mergeTypes;
    std::list<Entity*> ents;   // owned
    // False while a mesher knows no murk is near: every vertex then glows 0 without a look.
    bool glowing = true;

    explicit SectorRenderer(World* w) : world(w) {}
    ~SectorRenderer();
    SectorRenderer(const SectorRenderer&) = delete;
    SectorRenderer& operator=(const SectorRenderer&) = delete;
    SectorRenderer(SectorRenderer&& o) noexcept;
    SectorRenderer& operator=(SectorRenderer&&) = delete;

    void setSector(int x, int z) {
        posX = x;
        posZ = z;
    }
    void addEntity(Entity* e) { ents.push_back(e); }

    // Appends the faces named by the bits of v.w (bit 2a towards -a, 2a+1 towards +a) of the
    // block at (v.x, v.y, v.z) to the batch of its type; type 1 is a slope.
    void addCube(glm::vec4 v, int id);
    void addPartial(glm::vec4 v);
    // Joins neighbouring faces of a batch that lie in one plane along x (or z for faces facing along x) into
    // one longer face with the texture repeating once a cell; slopes and glowing faces stay as they are.
    // A software rasteriser pays for every face it sets up, and most of a landscape is such runs.
    static void mergeRuns(RData& r);
    // Murk glow at the mesh vertex on the integer point (x, y, z): 0.25 per murk cell touching it.
    static float calcLight(const World* w, int x, int y, int z);

    // GL side: upload every batch, draw the opaque or the see-through ones, draw the entities.
    void genMesh();
    void render1(unsigned int program);
    // The opaque batches of several sectors, given nearest first, in one pass with as few texture changes
    // as the batches allow.
    static void renderOpaque(const std::vector<SectorRenderer*>& sectors, unsigned int program);
    void render2(unsigned int program);
    void renderEntities(unsigned int program);

private:
    RData& batch(int id);
    // Appends one quad (or a triangle with its last corner repeated) of `count` corners.
    // `join` is the face's run key when it is a whole cube face, kKeepsCorners otherwise; a glowing corner makes
    // it keep its corners too.
    void pushPolygon(RData& r, const glm::vec3* corners, int count, glm::vec3 normal, const glm::vec2* tex,
                     uint64_t join = RData::kKeepsCorners);
};

// The order to draw batches with these textures in: texture by texture, each texture where it is first met, and
// the batches of one texture in the order given. A software rasteriser pays far more for a change of texture
// between draws than for a draw, so a pass given nearest first changes texture once per texture and still
// lays the nearest ground down first, hiding what lies behind it.
std::vector<size_t> textureRuns(const std::vector<unsigned int>& textures);

// The block texture array: layer t holds the texture of opaque block type t (0 to kArrayTypes - 1), every layer at
// the largest size among them, smaller ones scaled up by whole texels. Made again when a type's texture changes;
// left bound on unit kBlockArrayUnit. 0 without a GL context.
constexpr int kArrayTypes = 64;
unsigned int blockTextureArray();
// The texture of the array's layer for a type: 0 for a type not drawn from it (not opaque-pass, or one that is
// never textured itself, like the slopes of type 1 that take a neighbour's).
unsigned int arrayLayerTexture(int type);
// Whether a type's faces go into a sector's merged batch.
bool mergesIntoArray(int type);

// The sector index along one axis for a position: the nearest sector of the table, so
// something outside the world still has a home.
size_t sectorIndex(float v, size_t count);
