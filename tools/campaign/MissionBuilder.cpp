/*
 * Turns a mission description, a text of one command per line, into a World; buildCampaign turns a
 * folder of such descriptions into map files and a campaign.dat. MissionBuilder::build reads the
 * text twice. The first pass splits lines into words, strips # comments and takes the size,
 * because the world's grid must exist before any block is set. The second pass creates the World
 * and hands each line to Build::command. Build carries the state the commands share: the world,
 * the seed that hills and trees draw from, the line number for messages, and the title, limit and
 * last lesson tick, which are copied out on success. Commands run in file order, so ground or
 * hills must come before water, trees and s-relative heights, which read the surface.
 */
#include "MissionBuilder.h"

#include "CampaignRng.h"

#include "app/CampaignManager.h"

#include "defence/AutoTurret.h"
#include "murk/ZovaVazi.h"
#include "network/Ship.h"
#include "world/Event.h"
#include "world/World.h"

#include <dirent.h>

#include <fstream>
#include <iostream>
#include <set>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {
// Names for the block types a mission writes; the texture names where a type has its own.
const std::map<std::string, int>& blockNames() {
    // Built on the first call and kept; blockType looks names up here and falls back to plain type
    // numbers.
    static const std::map<std::string, int> names = {
        {"air", 0},        {"slope", 1},      {"murk", 2},        {"stone", 3},      {"brick", 4},
        {"broke", 8},      {"matterBlock", 9}, {"genBlock", 10},  {"capBlock", 11},  {"relayBlock", 12},
        {"sensorBlock", 13}, {"machine", 14}, {"deadMind", 16},   {"trunk", 17},     {"leaves", 18},
        {"water", 19},     {"stoneDark", 20}, {"stoneSand", 21},  {"BBlock", 22},    {"clover", 23},
        {"grass", 24},     {"grass2", 25},    {"grass3", 26},     {"grass4", 27},    {"grass5", 28},
        {"road", 29},      {"road2", 30},     {"road3", 31},      {"roof", 32},      {"dirt", 33},
        {"obj", 34},       {"conc1", 35},     {"conc2", 36},      {"woodTile", 37},  {"marble", 38},
        {"wood", 39},      {"pine", 40},      {"window", 41},     {"redDesert", 42}, {"pink", 43},
        {"blue", 44},      {"green", 45},     {"wheel", 46},      {"metal", 47},     {"rolldoor", 48},
        {"fence", 49},     {"redC", 50},      {"goldE", 51},      {"goldA", 52},     {"roof2", 53}};
    return names;
}

// The position in this table is the mind kind number that mindKind returns for a name.
const char* const kMindKinds[16] = {"vine",    "vine-hunter",   "centiped", "slime",       "slug",   "saucer",
                                    "saucer-hunter", "arch",    "arch-hunter", "vector", "vector-hunter",
                                    "stalk",   "stalk-hunter",  "tracer",   "u",           "u-hunter"};

// Succeeds only if the whole string is a base-10 number within [lo, hi]. An empty string, trailing
// characters such as "12x", overflow reported through errno, or a value out of range all give
// false and leave v untouched.
bool toInt(const std::string& s, long lo, long hi, int& v) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long r = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || r < lo || r > hi) return false;
    v = static_cast<int>(r);
    return true;
}

// Strips spaces, tabs and carriage returns from both ends; a string made only of these becomes
// empty.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Smooth value noise in [-1, 1] from a hashed lattice: the same seed always gives the same hills.
double lattice(uint64_t seed, int x, int z) {
    // Gives each lattice point its own fresh generator by mixing the seed with x in the high 32
    // bits and z in the low 32 bits. Negative coordinates wrap through the uint32_t cast, so they
    // too get fixed values.
    CampaignRng r(seed * 0x100000001B3ull ^ (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) ^
                  static_cast<uint32_t>(z));
    return r.unit() * 2.0 - 1.0;
}

double valueNoise(uint64_t seed, double x, double z) {
    int ix = static_cast<int>(std::floor(x)), iz = static_cast<int>(std::floor(z));
    double fx = x - ix, fz = z - iz;
    // Smoothstep weights make the slope flat at lattice points, so bilinear blending between the
    // four corners has no creases. At whole coordinates the result is that lattice value. At x =
    // 2.5, fx = 0.5 and sx = 0.5, which is halfway between the two values.
    double sx = fx * fx * (3 - 2 * fx), sz = fz * fz * (3 - 2 * fz);
    double a = lattice(seed, ix, iz), b = lattice(seed, ix + 1, iz);
    double c = lattice(seed, ix, iz + 1), d = lattice(seed, ix + 1, iz + 1);
    return (a + (b - a) * sx) * (1 - sz) + (c + (d - c) * sx) * sz;
}

// One mission description being built, line by line.
class Build {
public:
    // Created by build only once the size is known; every command works on it.
    std::unique_ptr<World> world;
    // Read by hills and trees when they run, so a seed command only changes the commands that
    // follow it.
    uint64_t seed = 1;
    // The number of the line being run, used only to prefix error messages.
    int line = 0;
    std::string error;
    std::string title;
    long long limit = 0;
    // The largest tick of any say line, copied to MissionBuilder when the build succeeds.
    long long lastLesson = 0;

    // Records the message with its line number and returns false, so callers can write return
    // fail(...).
    bool fail(const std::string& why) {
        error = "line " + std::to_string(line) + ": " + why;
        return false;
    }

    // Scans down from the top and returns one above the highest non-passable cell, which is the
    // first free height. For example, stone at y 0..9 with air above gives 10. A column outside
    // the map, or one with nothing solid, gives 0.
    int surface(int x, int z) const {
        World& w = *world;
        if (!w.inside(x, 0, z)) return 0;
        for (int y = static_cast<int>(w.height) - 1; y >= 0; --y)
            if (!blockAttribs.flags(w.cell(x, y, z).type).passable) return y + 1;
        return 0;
    }

    bool coordXZ(const std::string& sx, const std::string& sz, int& x, int& z) {
        if (!toInt(sx, 0, static_cast<long>(world->width) - 1, x)) return fail("x \"" + sx + "\" is not a column of the map");
        if (!toInt(sz, 0, static_cast<long>(world->depth) - 1, z)) return fail("z \"" + sz + "\" is not a column of the map");
        return true;
    }

    // A height: a number, or s / s+N / s-N relative to the column's ground.
    bool coordY(const std::string& s, int x, int z, int& y) {
        // "s" alone is the surface, "s+3" on a column whose surface is 10 gives 13, "s-2" gives 8,
        // and a bare "5" is 5. The offset may range widely, but the final height must lie inside
        // the map.
        int base = 0;
        std::string rest = s;
        if (!s.empty() && s[0] == 's') {
            base = surface(x, z);
            rest = s.substr(1);
            if (rest.empty()) rest = "0";
            else if (rest[0] == '+') rest = rest.substr(1);
            else if (rest[0] != '-') return fail("height \"" + s + "\" must be s, s+N or s-N");
        }
        int d = 0;
        if (!toInt(rest, -100000, 100000, d)) return fail("height \"" + s + "\" is not a number");
        y = base + d;
        if (y < 0 || y >= static_cast<int>(world->height)) return fail("height \"" + s + "\" is outside the map");
        return true;
    }

    bool cellAt(const std::vector<std::string>& t, size_t i, int& x, int& y, int& z) {
        // Reads X, Y and Z from t[i], t[i+1] and t[i+2]. The column is checked first, because an
        // s-relative height needs the column's surface.
        if (t.size() < i + 3) return fail(t[0] + " needs X Y Z");
        return coordXZ(t[i], t[i + 2], x, z) && coordY(t[i + 1], x, z, y);
    }

    // Stone, then three cells of dirt, then the top cover, below `top` in one column.
    void column(int x, int z, int top, int cover) {
        World& w = *world;
        // The cell at top-1 gets the cover, the three below it get dirt (33) and the rest get
        // stone (3). With top 6, y 0 and 1 are stone, 2 to 4 are dirt and 5 is cover; with top 2,
        // y 0 is dirt and 1 is cover. Cells at or above top are left as they were, and a top of 0
        // or less sets nothing.
        top = std::min(top, static_cast<int>(w.height));
        for (int y = 0; y < top; ++y) {
            int t = y == top - 1 ? cover : (y >= top - 4 ? 33 : 3);
            w.setBlock(x, y, z, t, 0);
        }
    }

    void tree(int x, int z, int height, int radius) {
        World& w = *world;
        int y0 = surface(x, z);
        // The leaf cube is 2·radius+1 cells on a side, centred at surface + height, and it fills
        // only air cells (type 0). The trunk then overwrites from the surface up, leaves included.
        // For example, height 5 and radius 1 on surface 10 puts leaves at y 14 to 16 and the trunk
        // at y 10 to 14.
        for (int y = y0 + height - radius; y <= y0 + height + radius; ++y)
            for (int dx = -radius; dx <= radius; ++dx)
                for (int dz = -radius; dz <= radius; ++dz)
                    if (w.inside(x + dx, y, z + dz) && w.cell(x + dx, y, z + dz).type == 0)
                        w.setBlock(x + dx, y, z + dz, 18, 0);
        for (int y = y0; y < y0 + height; ++y)
            if (w.inside(x, y, z)) w.setBlock(x, y, z, 17, 0);
    }

    // A map holds one machine to a cell: a second on the same cell is refused.
    bool machineFree(int x, int y, int z) {
        // Refuses a second machine on a cell already held by any active whose getType() is not 1.
        for (ActiveBlock* a : world->actives)
            if (a->getType() != 1 && a->pos == vec3(x, y, z))
                return fail("a machine stands at " + std::to_string(x) + " " + std::to_string(y) + " " +
                            std::to_string(z) + " already");
        return true;
    }

    bool command(const std::vector<std::string>& t, const std::string& raw);
    bool dialog(const std::string& raw, bool onWin, bool lesson = false);
};

bool Build::dialog(const std::string& raw, bool onWin, bool lesson) {
    // The line splits on '|' into trimmed parts. The first part holds the verb, then a tick unless
    // this is a win line, then an optional "when CONDITION".
    std::vector<std::string> parts;
    std::stringstream ss(raw);
    std::string p;
    while (std::getline(ss, p, '|')) parts.push_back(trim(p));
    long long time = -1;
    std::istringstream head(parts[0]);
    std::string verb, word;
    head >> verb;
    if (!onWin) {
        std::string tick;
        head >> tick;
        int v = 0;
        if (!toInt(tick, 1, 2000000000, v)) return fail(verb + " needs a tick from 1 on, not \"" + tick + "\"");
        // A win line keeps time -1, and say lines also raise lastLesson to the largest tick seen.
        time = v;
        if (lesson) lastLesson = std::max(lastLesson, time);
    }
    EventCondition when;
    if (head >> word) {
        if (word != "when") return fail(verb + " takes \"when CONDITION\" before its first |, not \"" + word + "\"");
        std::vector<std::string> c;
        while (head >> word) c.push_back(word);
        // Block and machine names read as their numbers; the rest is the editor's own form.
        if (c.size() >= 2 && c[0] == "block") {
            int type = MissionBuilder::blockType(c[1]);
            if (type < 0) return fail("unknown block " + c[1]);
            c[1] = std::to_string(type);
        }
        if (c.size() >= 2 && c[0] == "built") {
            int kind = MissionBuilder::machineKind(c[1]);
            if (kind < 0) return fail("unknown machine " + c[1]);
            c[1] = std::to_string(kind);
        }
        std::string text, why;
        for (const std::string& x : c) text += (text.empty() ? "" : " ") + x;
        if (text.empty()) return fail("when needs a condition: block, built, minds or near");
        if (!EventCondition::parse(text, when, why)) return fail(why);
    }
    // The part count is checked only after the head, so errors in the tick or condition are
    // reported first.
    if (parts.size() != 4) return fail("a dialog line is: " + std::string(onWin ? "win" : "say TICK") +
                                       " | SPEAKER | PORTRAIT | TEXT");
    if (parts[3].empty()) return fail("a dialog line needs its text");
    World& w = *world;
    // Lines of the same moment that follow each other make one dialog, clicked through in order.
    if (w.events.empty() || w.events.back().time != time || !(w.events.back().when == when)) {
        Event e;
        e.time = time;
        e.when = when;
        e.activate = &displayDialog;
        w.events.push_back(e);
    }
    // Each item is built from speaker, text and portrait, in that order, from parts 1, 3 and 2.
    w.events.back().items.emplace_back(parts[1], parts[3], parts[2]);
    return true;
}

bool Build::command(const std::vector<std::string>& t, const std::string& raw) {
    const std::string& c = t[0];
    World& w = *world;
    if (c == "title") {
        // Takes everything after the word, so inner spaces are kept. A '#' has already cut the
        // line in build, so a title cannot contain one.
        title = trim(raw.substr(raw.find("title") + 5));
        // The title is a file name in Campaign/ and a row of the campaign screen: no folders, no control
        // characters (a NUL would cut the name short), and nothing the folder listing itself stands for.
        const bool control = std::any_of(title.begin(), title.end(), [](char ch) {
            return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f;
        });
        if (title.empty() || title == "." || title == ".." || control || title.find('/') != std::string::npos ||
            title.find('\\') != std::string::npos)
            return fail("title needs a name that can be a file name");
        return true;
    }
    // build clears the words of an accepted size line, so a size seen here came after a terrain,
    // object or dialog command, or was a second size.
    if (c == "size") return fail("size must be the first command");
    if (c == "seed") {
        int s = 0;
        if (t.size() != 2 || !toInt(t[1], 0, 2000000000, s)) return fail("seed needs one whole number");
        seed = static_cast<uint64_t>(s);
        return true;
    }
    if (c == "limit") {
        int v = 0;
        if (t.size() != 2 || !toInt(t[1], 1, 2000000000, v)) return fail("limit needs one tick count");
        limit = v;
        return true;
    }
    if (c == "ground" || c == "hills") {
        // n is the word count without the optional cover block; the cover defaults to 24, grass.
        size_t n = c == "ground" ? 2 : 4;
        if (t.size() != n && t.size() != n + 1) return fail(c + (c == "ground" ? " needs Y [TOP]" : " needs BASE AMP SCALE [TOP]"));
        int base = 0, amp = 0, scale = 1, cover = 24;
        if (!toInt(t[1], 1, w.height, base)) return fail("ground height out of the map");
        if (c == "hills" && (!toInt(t[2], 0, w.height, amp) || !toInt(t[3], 1, 100000, scale)))
            return fail("hills needs whole numbers: BASE AMP SCALE");
        if (t.size() == n + 1 && (cover = MissionBuilder::blockType(t[n])) < 0) return fail("unknown block " + t[n]);
        for (int x = 0; x < static_cast<int>(w.width); ++x)
            for (int z = 0; z < static_cast<int>(w.depth); ++z) {
                // The second layer has twice the frequency, a shifted seed and 30% of the weight.
                // top = base + round(h × amp), so base 20, amp 6 and h 0.5 give 23. Flat ground
                // uses h = 0. Every column keeps at least one block.
                double h = c == "hills" ? 0.7 * valueNoise(seed, x / double(scale), z / double(scale)) +
                                              0.3 * valueNoise(seed + 7, 2.0 * x / scale, 2.0 * z / scale)
                                        : 0.0;
                int top = base + static_cast<int>(std::lround(h * amp));
                column(x, z, std::max(1, top), cover);
            }
        return true;
    }
    if (c == "water") {
        // Fills every column from its surface up to level - 1. For example, level 12 over surface
        // 9 gives water at 9, 10 and 11. Columns whose ground reaches the level stay dry.
        int level = 0;
        if (t.size() != 2 || !toInt(t[1], 1, w.height, level)) return fail("water needs a level inside the map");
        for (int x = 0; x < static_cast<int>(w.width); ++x)
            for (int z = 0; z < static_cast<int>(w.depth); ++z)
                for (int y = surface(x, z); y < level; ++y) w.setBlock(x, y, z, 19, 0);
        return true;
    }
    if (c == "fill") {
        if (t.size() != 8) return fail("fill needs X1 Y1 Z1 X2 Y2 Z2 TYPE");
        int x1, y1, z1, x2, y2, z2;
        if (!cellAt(t, 1, x1, y1, z1) || !cellAt(t, 4, x2, y2, z2)) return false;
        int type = MissionBuilder::blockType(t[7]);
        if (type < 0) return fail("unknown block " + t[7]);
        // The box includes both corners, which may be given in any order. Murk (type 2) is set
        // with 10 as setBlock's last argument; every other type gets 0.
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
            for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
                for (int z = std::min(z1, z2); z <= std::max(z1, z2); ++z) w.setBlock(x, y, z, type, type == 2 ? 10 : 0);
        return true;
    }
    if (c == "tree") {
        int x, z, height, radius;
        if (t.size() != 5 || !coordXZ(t[1], t[2], x, z) || !toInt(t[3], 1, 40, height) || !toInt(t[4], 0, 10, radius))
            return error.empty() ? fail("tree needs X Z HEIGHT RADIUS") : false;
        tree(x, z, height, radius);
        return true;
    }
    if (c == "trees") {
        int n, x1, z1, x2, z2;
        if (t.size() != 6 || !toInt(t[1], 0, 1000, n) || !coordXZ(t[2], t[3], x1, z1) || !coordXZ(t[4], t[5], x2, z2))
            return error.empty() ? fail("trees needs N X1 Z1 X2 Z2") : false;
        // The generator restarts from the seed on every trees command, so two trees commands under
        // the same seed draw the same sequence of picks. For example, seed 1 starts from 48.
        CampaignRng r(seed * 31 + 17);
        for (int i = 0; i < n; ++i) {
            int x = std::min(x1, x2) + r.below(std::abs(x2 - x1) + 1);
            int z = std::min(z1, z2) + r.below(std::abs(z2 - z1) + 1);
            // Height ranges from 4 to 8 and radius from 1 to 2.
            int height = 4 + r.below(5), radius = 1 + r.below(2);
            int s = surface(x, z);
            // under is the cell just below the surface. A tree is skipped when that cell is water
            // (19), leaves (18) or trunk (17).
            int under = s > 0 ? w.cell(x, s - 1, z).type : 0;
            if (under == 19 || under == 18 || under == 17) continue;  // no trees in lakes or on crowns
            // A dry spot: the cell under the ground's top must not be water.
            tree(x, z, height, radius);
        }
        return true;
    }
    if (c == "player") {
        int x, y, z;
        if (!cellAt(t, 1, x, y, z)) return false;
        // Places the player at the centre of the cell in x and z, four cells above the given
        // height.
        w.player.setPos(vec3(x + 0.5f, y + 4.0f, z + 0.5f));
        return true;
    }
    if (c == "ship") {
        int x, y, z;
        if (!cellAt(t, 1, x, y, z)) return false;
        // Checks for a second ship and for a machine on the cell before anything is cleared, so a
        // refused ship leaves the map untouched.
        if (w.theShip) return fail("a mission has one ship");
        if (!machineFree(x, y, z)) return false;
        // The ship's hull reaches two cells to the sides and four along z: keep that room clear.
        for (int dx = -2; dx <= 2; ++dx)
            for (int dz = 0; dz <= 3; ++dz)
                for (int yy = y; yy < static_cast<int>(w.height); ++yy)
                    if (w.inside(x + dx, yy, z + dz)) w.setBlock(x + dx, yy, z + dz, 0, 0);
        Ship* s = new Ship(&w);
        w.setActiveBlockAndUpdate(x, y, z, s);
        w.theShip = s;
        return true;
    }
    if (c == "obj") {
        int x, y, z;
        if (!cellAt(t, 1, x, y, z)) return false;
        w.setBlock(x, y, z, 34, 0);
        return true;
    }
    if (c == "mind") {
        // After KIND X Y Z the words come in name–value pairs. An odd count is refused before any
        // value is read, so t[i + 1] always exists.
        if (t.size() < 5 || (t.size() - 5) % 2 != 0) return fail("mind needs KIND X Y Z and then pairs like strength 10");
        int ai = MissionBuilder::mindKind(t[1]);
        if (ai < 0) return fail("unknown mind kind " + t[1]);
        int x, y, z;
        if (!cellAt(t, 2, x, y, z)) return false;
        int strength = 10, speed = 50, size = 1;
        for (size_t i = 5; i < t.size(); i += 2) {
            int* v = t[i] == "strength" ? &strength : t[i] == "speed" ? &speed : t[i] == "size" ? &size : nullptr;
            if (!v) return fail("a mind has strength, speed and size, not " + t[i]);
            // A map holds a mind's strength only up to what a cell does.
            const long hi = t[i] == "size" ? ZovaVazi::kMaxSize : t[i] == "strength" ? ZovaVazi::kMaxStrength : 1000000;
            if (!toInt(t[i + 1], 1, hi, *v))
                return fail(t[i] + " \"" + t[i + 1] + "\" is out of range");
        }
        w.setActiveBlockAndUpdate(x, y, z, new ZovaVazi(&w, ai, strength, speed, size));
        return true;
    }
    if (c == "autoturret") {
        // Unlike mind, KIND comes after the coordinates here, in t[4], and it is checked before
        // the coordinates.
        if (t.size() < 5 || (t.size() - 5) % 2 != 0)
            return fail("autoturret needs X Y Z KIND and then pairs like damage 2");
        static const char* const kinds[3] = {"beam", "kinetic", "hostile"};
        int ammo = -1;
        for (int i = 0; i < 3; ++i)
            if (t[4] == kinds[i]) ammo = i;
        if (ammo < 0) return fail("an auto turret is beam, kinetic or hostile, not " + t[4]);
        int x, y, z;
        if (!cellAt(t, 1, x, y, z)) return false;
        // The head takes the cell above the core and the cell above and one further along x, so
        // both must be inside the map.
        if (!w.inside(x, y + 1, z) || !w.inside(x + 1, y + 1, z)) return fail("the auto turret's head leaves the map");
        if (!machineFree(x, y, z)) return false;
        int dmg = 1, rate = 50, range = 10;
        for (size_t i = 5; i < t.size(); i += 2) {
            int* v = t[i] == "damage" ? &dmg : t[i] == "rate" ? &rate : t[i] == "range" ? &range : nullptr;
            if (!v) return fail("an auto turret has damage, rate and range, not " + t[i]);
            // Damage may be 0, while rate and range must be at least 2; all three are capped at
            // 1000.
            if (!toInt(t[i + 1], t[i] == "damage" ? 0 : 2, 1000, *v)) return fail(t[i] + " \"" + t[i + 1] + "\" is out of range");
        }
        // The head stays in the grid here: a match gathers it from the cells above the core when it reads
        // the map, so the core is listed without being positioned now.
        w.setBlock(x, y, z, 14, 0);
        // The core becomes machine block 14, and both head cells become matterBlock 9.
        w.setBlock(x, y + 1, z, 9, 0);
        w.setBlock(x + 1, y + 1, z, 9, 0);
        AutoTurret* a = new AutoTurret(&w);
        a->pos = vec3(x, y, z);
        a->ammo = ammo;
        a->dmg = dmg;
        a->rate = rate;
        a->range = static_cast<float>(range);
        w.actives.push_back(a);
        return true;
    }
    // Only say counts toward lastLesson. warn is a timed dialog, and win has no tick.
    if (c == "say") return dialog(raw, false, true);
    if (c == "warn") return dialog(raw, false);
    if (c == "win") return dialog(raw, true);
    return fail("unknown command " + c);
}
}  // namespace

int MissionBuilder::machineKind(const std::string& name) {
    // Machine names map to kind numbers; a plain number from 2 to 15 is also accepted, and
    // anything else gives -1.
    static const std::pair<const char*, int> kNames[] = {{"turret", 3}, {"generator", 4}, {"mine", 5},
                                                         {"relay", 6},  {"factory", 7},   {"lab", 8},
                                                         {"mortar", 9}, {"shield", 10},   {"autoturret", 15}};
    for (const auto& n : kNames)
        if (name == n.first) return n.second;
    int v = 0;
    return toInt(name, 2, 15, v) ? v : -1;
}

int MissionBuilder::mindKind(const std::string& name) {
    // A name from kMindKinds or a plain number from 0 to 15; anything else gives -1.
    for (int i = 0; i < 16; ++i)
        if (name == kMindKinds[i]) return i;
    int v = 0;
    return toInt(name, 0, 15, v) ? v : -1;
}

int MissionBuilder::blockType(const std::string& name) {
    // A block name from the table or a plain number up to kLastBlockType; anything else gives -1.
    auto it = blockNames().find(name);
    if (it != blockNames().end()) return it->second;
    int v = 0;
    return toInt(name, 0, kLastBlockType, v) ? v : -1;
}

std::unique_ptr<World> MissionBuilder::build(const std::string& text) {
    Build b;
    std::vector<std::pair<std::vector<std::string>, std::string>> lines;
    std::istringstream in(text);
    std::string raw;
    int w = 100, h = 100, d = 100;
    bool first = true;
    while (std::getline(in, raw)) {
        ++b.line;
        std::string body = raw;
        // '#' starts a comment except on lines that begin with say, warn or win, whose dialog text
        // may contain one.
        if (body.find("say") != 0 && body.find("warn") != 0 && body.find("win") != 0) body = body.substr(0, body.find('#'));
        std::istringstream words(body);
        std::vector<std::string> t;
        std::string word;
        while (words >> word) t.push_back(word);
        // Blank lines are kept, so the second pass counts the same line numbers for its messages.
        if (t.empty()) {
            lines.push_back({t, body});
            continue;
        }
        // The size decides the world's grid, so it has to be known before any terrain is laid.
        if (t[0] == "size" && first) {
            if (t.size() != 4 || !toInt(t[1], 4, 1000, w) || !toInt(t[2], 8, 500, h) || !toInt(t[3], 4, 1000, d)) {
                error = "line " + std::to_string(b.line) + ": size needs W H D (4..1000, 8..500, 4..1000)";
                return nullptr;
            }
            if (static_cast<long long>(w) * h * d > kMaxCells) {
                error = "line " + std::to_string(b.line) + ": size " + t[1] + " x " + t[2] + " x " + t[3] +
                        " is more than " + std::to_string(kMaxCells) + " cells";
                return nullptr;
            }
            t.clear();
        } else if (t[0] != "title" && t[0] != "limit" && t[0] != "seed") {
            first = false;
        }
        lines.push_back({t, body});
    }
    // The world is created only here, with the final size, and the line count restarts for the
    // second pass.
    b.world = std::make_unique<World>(w, h, d, nullptr);
    b.line = 0;
    for (auto& l : lines) {
        ++b.line;
        if (l.first.empty()) continue;
        // The first failing command stops the build and returns its message.
        if (!b.command(l.first, l.second)) {
            error = b.error;
            return nullptr;
        }
    }
    // Title and ship are required. Only after both checks pass are title, limit and lastLesson
    // copied out and the error cleared, so a failed build leaves them as they were.
    if (b.title.empty()) {
        error = "the mission has no title";
        return nullptr;
    }
    if (!b.world->theShip) {
        error = "the mission has no ship: it would be lost at its first tick";
        return nullptr;
    }
    title = b.title;
    limit = b.limit;
    lastLesson = b.lastLesson;
    error.clear();
    return std::move(b.world);
}

std::vector<std::string> missionFiles(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list.
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            // Keeps only names longer than ".txt" that end in it, as full paths. Sorting makes the
            // alphabetical order of file names the mission order.
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0) names.push_back(folder + "/" + n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool buildCampaign(const std::string& in, const std::string& out, std::string& error, std::ostream& log) {
    std::vector<std::string> files = missionFiles(in);
    // The folder must hold between one and kMissions descriptions.
    if (files.empty() || files.size() > static_cast<size_t>(CampaignManager::kMissions)) {
        error = in + ": expected 1 to " + std::to_string(CampaignManager::kMissions) + " mission descriptions, found " +
                std::to_string(files.size());
        return false;
    }
    // Every mission is built and checked before the first file is written: a bad description leaves the
    // campaign folder as it was.
    std::vector<std::pair<std::string, std::unique_ptr<World>>> built;
    std::set<std::string> titles;
    for (size_t index = 0; index < files.size(); ++index) {
        const std::string& f = files[index];
        // A file that cannot be read gives empty text, which then fails the build for lack of a
        // title.
        std::ifstream file(f, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        MissionBuilder b;
        std::unique_ptr<World> w = b.build(text.str());
        if (!w) {
            error = f + ": " + b.error;
            return false;
        }
        // The title is the map's file name, so two missions with one title would write the same
        // file.
        if (!titles.insert(b.title).second) {
            error = f + ": the title \"" + b.title + "\" is used twice";
            return false;
        }
        // The first campaign.dat installed into the game folder names the missions by the same table.
        if (b.title != firstCampaignNames[index]) {
            error = f + ": mission " + std::to_string(index + 1) + " is \"" + firstCampaignNames[index] +
                    "\" in the campaign's name table, not \"" + b.title + "\"";
            return false;
        }
        built.emplace_back(b.title, std::move(w));
    }
    // A fresh store (no file to load): every time starts at 0. Rows without a built mission yet keep
    // the campaign's planned name, so the campaign screen always lists 26 titled missions.
    CampaignManager camp("");
    // Every row gets its planned name, including rows beyond the built missions.
    for (int x = 0; x < CampaignManager::kMissions; ++x) camp.missions[x].name = firstCampaignNames[x];
    camp.path = out + "/campaign.dat";
    for (auto& [title, world] : built) {
        // The map writer reports every record it writes; the builder only wants its own lines.
        std::streambuf* old = std::cout.rdbuf(nullptr);
        const bool ok = world->write(out + "/" + title);
        std::cout.rdbuf(old);
        if (!ok) {
            error = "could not write " + out + "/" + title;
            return false;
        }
        log << "built " << title << "\n";
    }
    // campaign.dat is written only after every map has been written.
    if (!camp.write()) {
        error = "could not write " + camp.path;
        return false;
    }
    return true;
}
