// Map files: the writer, the bounded reader and the class-id dispatch.
#include "world/SafeFile.h"
#include "defence/AutoTurret.h"
#include "murk/ZovaVazi.h"
#include "network/Generator.h"
#include "network/Ship.h"
#include "world/MapRecord.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

void putShort(std::string& out, int16_t v) {
    auto u = static_cast<uint16_t>(v);
    out.push_back(static_cast<char>(u & 0xff));
    out.push_back(static_cast<char>(u >> 8));
}

int16_t getShort(const unsigned char* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }

// The largest worlds anything makes: the mission builder's 1000 x 500 x 1000 sides, and the editor's
// 256 x 256 x 256 for the cells.
const unsigned kMaxSide = 1000, kMaxHeight = 500;
const uint64_t kMaxCells = 256ull * 256 * 256;
// A generated world drops the player 8 cells above the ship, which may stand on the top layer.
const float kPlayerHeadroom = 8;
// Kinds a map may have: 0 a plain built map, 1 a generated world or an editor save, 3 locked to the editor;
// 2 plays as a plain map.
const int kLastMapKind = 3;

std::string cellName(size_t i, unsigned h, unsigned d) {
    return std::to_string(i / (static_cast<size_t>(h) * d)) + " " + std::to_string(i / d % h) + " " +
           std::to_string(i % d);
}

std::string posName(glm::vec3 p) {
    std::ostringstream s;
    s << p.x << " " << p.y << " " << p.z;
    return s.str();
}

// Every block the game places sits on a whole cell inside the world.
bool onACell(glm::vec3 p, unsigned w, unsigned h, unsigned d) {
    const float ext[3] = {static_cast<float>(w), static_cast<float>(h), static_cast<float>(d)};
    for (int a = 0; a < 3; ++a)
        if (!(p[a] >= 0 && p[a] < ext[a]) || p[a] != std::floor(p[a])) return false;
    return true;
}

// Classes the game writes with the base record only and does not read back: their 12 bytes are skipped.
bool baseRecordOnly(int id) { return id >= 3 && id <= 11; }
}  // namespace

void World::resetSectors() {
    sectors.clear();
    sectors.resize(width / 10 + 1);
    for (unsigned sx = 0; sx < sectors.size(); ++sx) {
        sectors[sx].reserve(depth / 10 + 1);
        for (unsigned sz = 0; sz < depth / 10 + 1; ++sz) {
            sectors[sx].emplace_back(this);
            sectors[sx].back().setSector(static_cast<int>(sx), static_cast<int>(sz));
        }
    }
}

ActiveBlock* World::getActBlock(int id) {
    switch (id) {
        case ActiveType::Mind: return new ZovaVazi(this, 0, 10, 50, 1);
        case ActiveType::Ship: return new Ship(this);
        case ActiveType::Generator: return new Generator(this, 0, 0, 0, {});
        case ActiveType::AutoTurret: return new AutoTurret(this);
        default: return nullptr;
    }
}

bool World::write(const std::string& path, std::string* why) {
    std::ostringstream out(std::ios::binary);
    // A world whose player was never placed still has the body's first spawn, which lies outside a small
    // world: it is written at the nearest place the reader takes, so whatever is written reads back.
    const glm::vec3 reach(width, static_cast<float>(height) + kPlayerHeadroom, depth);
    for (int a = 0; a < 3; ++a) writeFloat(out, std::isnan(player.pos[a]) ? 0.0f : std::clamp(player.pos[a], 0.0f, reach[a]));
    writeInt(out, static_cast<int>(width));
    writeInt(out, static_cast<int>(height));
    writeInt(out, static_cast<int>(depth));
    std::string cells;
    cells.reserve(grid.size() * 2);
    for (const Block& b : grid) {
        putShort(cells, b.type);
        if (b.type == BlockType::Murk) putShort(cells, b.data);
    }
    out.write(cells.data(), static_cast<std::streamsize>(cells.size()));
    writeInt(out, static_cast<int>(actives.size()));
    out.put(mapType);
    for (ActiveBlock* a : actives) a->write(out);
    writeInt(out, static_cast<int>(events.size()));
    for (const Event& e : events) e.write(out);
    return writeFileAtomically(path, out.str(), why);
}

bool World::read(const std::string& path) {
    // Opening a pipe would wait for a writer, and a device never ends: only a regular file is a map.
    if (fileKind(path) == FileKind::Other) {
        std::cerr << "Broken map " << path << ": not a regular file\n";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "Could not open map " << path << "\n";
        return false;
    }
    std::list<std::unique_ptr<ActiveBlock>> newActives;
    std::list<Event> newEvents;
    try {
        glm::vec3 p;
        p.x = readFloat(in);
        p.y = readFloat(in);
        p.z = readFloat(in);
        auto w = static_cast<unsigned>(readInt(in));
        auto h = static_cast<unsigned>(readInt(in));
        auto d = static_cast<unsigned>(readInt(in));
        checkRead(in, "the header");
        std::cout << w << " " << h << " " << d << "\n";
        if (w == 0 || h == 0 || d == 0) throw std::runtime_error("a world needs at least one cell on each axis");
        checkRange("width", w, 1, kMaxSide);
        checkRange("height", h, 1, kMaxHeight);
        checkRange("depth", d, 1, kMaxSide);
        if (static_cast<uint64_t>(w) * h * d > kMaxCells)
            throw std::runtime_error("dimensions " + std::to_string(w) + " " + std::to_string(h) + " " +
                                     std::to_string(d) + " are more than " + std::to_string(kMaxCells) + " cells");
        checkReal("player x", p.x, 0.0f, static_cast<float>(w));
        checkReal("player y", p.y, 0.0f, static_cast<float>(h) + kPlayerHeadroom);
        checkReal("player z", p.z, 0.0f, static_cast<float>(d));
        // Every cell takes at least two bytes: the file's size bounds the grid before anything is allocated.
        uint64_t maxCells = static_cast<uint64_t>(bytesLeft(in)) / 2;
        if (w > maxCells || h > maxCells / w || d > maxCells / (static_cast<uint64_t>(w) * h))
            throw std::runtime_error("dimensions " + std::to_string(w) + " " + std::to_string(h) + " " +
                                     std::to_string(d) + " need more cells than the file holds");
        size_t count = static_cast<size_t>(w) * h * d;
        std::vector<Block> cells(count, Block(0));
        {
            // The cells are parsed from memory; the rest of the file is never more than what it holds.
            std::streampos start = in.tellg();
            std::vector<unsigned char> rest(static_cast<size_t>(bytesLeft(in)));
            in.read(reinterpret_cast<char*>(rest.data()), static_cast<std::streamsize>(rest.size()));
            size_t at = 0;
            for (size_t i = 0; i < count; ++i) {
                if (at + 2 > rest.size()) throw std::runtime_error("file ends inside the cells");
                cells[i].type = getShort(&rest[at]);
                at += 2;
                // The name is built only for a refusal: a big map has millions of cells.
                if (cells[i].type < 0 || cells[i].type > kLastBlockType)
                    checkRange("cell " + cellName(i, h, d) + " type", cells[i].type, 0, kLastBlockType);
                if (cells[i].type == BlockType::Murk) {
                    if (at + 2 > rest.size()) throw std::runtime_error("file ends inside the cells");
                    cells[i].data = getShort(&rest[at]);
                    at += 2;
                    // Weapons wear murk down to 0 at the least; below that it would heal from every hit.
                    if (cells[i].data < 0)
                        checkRange("cell " + cellName(i, h, d) + " murk strength", cells[i].data, 0, INT16_MAX);
                }
            }
            in.clear();
            in.seekg(start + static_cast<std::streamoff>(at));
        }
        int n = readInt(in);
        char kind = 0;
        in.get(kind);
        checkRead(in, "the active block count");
        checkRange("map kind", static_cast<unsigned char>(kind), 0, kLastMapKind);
        needBytes(in, n, 16, "active block count");
        // Machines never move, so only the editor could stack two; minds tunnel and may meet anything.
        std::set<glm::vec3, veccomp> machineCells;
        for (int i = 0; i < n; ++i) {
            int id = readInt(in);
            checkRead(in, "an active block record");
            std::unique_ptr<ActiveBlock> a(getActBlock(id));
            if (!a) {
                std::cerr << "loaded invalid ActiveBlock " << id << "\n";
                if (!baseRecordOnly(id)) throw std::runtime_error("unknown active block class " + std::to_string(id));
                in.ignore(12);
                checkRead(in, "an active block record");
                continue;
            }
            a->read(in);
            checkRead(in, "an active block record");
            glm::vec3 ap = a->pos;
            if (!onACell(ap, w, h, d))
                throw std::runtime_error("active block " + std::to_string(id) + " at " + posName(ap) +
                                         " is not on a cell of the world");
            if (a->getType() != ActiveType::Mind && !machineCells.insert(ap).second)
                throw std::runtime_error("active block " + std::to_string(id) + " at " + posName(ap) +
                                         " shares its cell with another machine");
            newActives.push_back(std::move(a));
        }
        int m = readInt(in);
        checkRead(in, "the event count");
        // The smallest event record is 13 bytes.
        needBytes(in, m, 13, "event count");
        Event scratch;
        for (int i = 0; i < m; ++i) {
            scratch.read(in);
            newEvents.push_back(scratch);
        }
        checkRead(in, "the last event");
        // A map is the whole file: bytes after the last event mean the counts above are not the writer's.
        if (const auto extra = bytesLeft(in))
            throw std::runtime_error(std::to_string(extra) + (extra == 1 ? " byte" : " bytes") + " after the last record");

        // The whole file made sense: only now does the world take it.
        grid.swap(cells);
        width = w;
        height = h;
        depth = d;
        maxy = static_cast<int>(h);
        resetSectors();
        // Meshes are built at the first draw, so a headless world never needs GL.
        for (auto& column : sectors)
            for (SectorRenderer& s : column) s.needUpdate = true;
        player.setPos(p);
        mapType = kind;
        for (auto& a : newActives) {
            actives.push_back(a.release());
            if (actives.back()->getType() == ActiveType::Ship) theShip = static_cast<Ship*>(actives.back());
            // An auto turret gathers its head from the cells above it, which are only now in the grid.
            if (actives.back()->getType() == ActiveType::AutoTurret) actives.back()->setPos(actives.back()->pos);
        }
        events.splice(events.end(), newEvents);
        return true;
    } catch (const std::exception& e) {
        std::cerr << "Broken map " << path << ": " << e.what() << "\n";
        return false;
    }
}
