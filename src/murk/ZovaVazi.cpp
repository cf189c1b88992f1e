/*
 * A mind block that spreads murk through the world and can be edited and saved with a map. Each
 * tick update first tests whether the mind is caged, then on every speed-th tick runs the
 * behaviour chosen by ai. Every behaviour works through lay, which writes Murk carrying the given
 * data, usually strength, and move, which leaves murk on the old cell and a Mind block on the new
 * one. Targets come from the nearest machine, the player or a random surface column. In edit mode
 * onClick opens a panel whose Save button sets edited, which editorUpdate reads back; write and
 * read keep size, speed, strength and ai in that order.
 */
#include "murk/ZovaVazi.h"

#include "graphics/Sound.h"
#include "network/Netable.h"
#include "ui/StatusScreen.h"
#include "world/MapRecord.h"
#include "world/World.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace {
const int kOutside = -1;

// Truncates toward zero, so 3.9 gives cell 3 and -0.5 gives cell 0, not -1.
int cellOf(float v) { return static_cast<int>(v); }

}  // namespace

// Used as a one-cell step: a difference of -3 gives -1, and a difference of 0 gives 0, which turns
// a move into a move onto the mind's own cell.
float sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

ZovaVazi::ZovaVazi(World* w, int ai, int strength, int speed, int size)
    : ActiveBlock(w), ai(ai), size(size), speed(speed), strength(strength) {}

int ZovaVazi::typeAt(int x, int y, int z) { return getWBlock(world, x, y, z).type; }
int ZovaVazi::typeAt(glm::vec3 p) { return typeAt(cellOf(p.x), cellOf(p.y), cellOf(p.z)); }
// Callers pass strength as the data; vineAI's climb passes 10 instead.
void ZovaVazi::lay(int x, int y, int z, int data) { setBlockWithNotify(world, x, y, z, BlockType::Murk, data); }
void ZovaVazi::lay(glm::vec3 p, int data) { lay(cellOf(p.x), cellOf(p.y), cellOf(p.z), data); }

// testCage runs on every tick, before the speed check.
void ZovaVazi::update(long long tick) {
    if (testCage()) {
        soundManager.play("dead", 1.0f);
        alive = false;
        setBlockWithNotify(world, cellOf(pos.x), cellOf(pos.y), cellOf(pos.z), BlockType::DeadMind, 10);
    }
    // The reader and the editor never leave a speed below 1; a mind built in code might.
    long long period = speed > 0 ? speed : 1;
    // With speed 3, actions happen on ticks 0, 3, 6 and so on, and ticker counts only those ticks.
    if (tick % period != 0) return;
    ++ticker;
    // Cases 6, 8, 10, 12 and 15 aim at the nearest machine before running the same behaviour as
    // the case just before them; 0 and every unlisted value fall to the vine.
    switch (ai) {
        case 1:
            // The vine takes one step toward the nearest machine only on every 50th action.
            moveAndTargetMech(50);
            vineAI();
            break;
        case 2: centiped(); break;
        case 3: slimeAI(); break;
        case 4: slugAI(); break;
        case 5: saucerAI(); break;
        case 6:
            target = getClosestMachine();
            saucerAI();
            break;
        case 7: archAI(); break;
        case 8:
            target = getClosestMachine();
            archAI();
            break;
        case 9: vectorAI(); break;
        case 10:
            target = getClosestMachine();
            vectorAI();
            break;
        case 11: stalkAI(); break;
        case 12:
            target = getClosestMachine();
            stalkAI();
            break;
        case 13: tracerAI(); break;
        case 14: uAI(); break;
        case 15:
            target = getClosestMachine();
            uAI();
            break;
        default: vineAI(); break;
    }
}

// Checks the six face neighbours; a Mind or an outside cell counts as closed, so the mind is caged
// only when none of the six is Air or Murk.
bool ZovaVazi::testCage() {
    int x = cellOf(pos.x), y = cellOf(pos.y), z = cellOf(pos.z);
    for (int d = -1; d <= 1; d += 2) {
        const int n[3] = {typeAt(x + d, y, z), typeAt(x, y + d, z), typeAt(x, y, z + d)};
        for (int t : n)
            if (t == BlockType::Air || t == BlockType::Murk) return false;
    }
    return true;
}

void ZovaVazi::move(glm::vec3 np) {
    // Murk goes down first: if np is the mind's own cell, the Mind block written next replaces it,
    // so that cell stays Mind.
    lay(pos, strength);
    setBlockWithNotify(world, cellOf(np.x), cellOf(np.y), cellOf(np.z), BlockType::Mind, 10);
    setPos(np);
}

void ZovaVazi::moveToTarget() {
    glm::vec3 d = target - pos;
    float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    // One unit along the largest axis, with ties going to y and then to x: d = (3, -3, 1) steps y
    // by -1. The new cell is overwritten whatever it holds.
    if (ay >= ax && ay >= az)
        move(pos + glm::vec3(0, sign(d.y), 0));
    else if (ax >= ay && ax >= az)
        move(pos + glm::vec3(sign(d.x), 0, 0));
    else
        move(pos + glm::vec3(0, 0, sign(d.z)));
}

bool ZovaVazi::moveToTargetWithWall() {
    glm::vec3 d = target - pos;
    // Horizontal only, with ties going to x: d = (2, 5, -2) steps x by +1. The step is taken only
    // into murk, which lets a body walk inside its own murk.
    glm::vec3 step = std::fabs(d.x) >= std::fabs(d.z) ? glm::vec3(sign(d.x), 0, 0) : glm::vec3(0, 0, sign(d.z));
    glm::vec3 np = pos + step;
    if (typeAt(np) != BlockType::Murk) return false;
    move(np);
    return true;
}

void ZovaVazi::moveAndTargetMech(int n) {
    // An n of 0 is rejected before the modulo.
    if (n == 0 || ticker % n != 0) return;
    target = getClosestMachine();
    moveToTarget();
}

template <typename Ok>
bool ZovaVazi::fillCube(int radius, Ok ok) {
    int x = cellOf(pos.x), y = cellOf(pos.y), z = cellOf(pos.z);
    // Scans from the corner (-r, -r, -r) with x outermost and lays at most one cell per call. The
    // centre is the mind's own Mind cell, which neither predicate accepts.
    for (int dx = -radius; dx <= radius; ++dx)
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dz = -radius; dz <= radius; ++dz)
                if (ok(typeAt(x + dx, y + dy, z + dz))) {
                    lay(x + dx, y + dy, z + dz, strength);
                    return true;
                }
    return false;
}

namespace {
bool isAir(int t) { return t == BlockType::Air; }
// Air, ground, buildings and machines: anything but vov udid, a mind or the world's outside.
bool layable(int t) { return t != BlockType::Murk && t != BlockType::Mind && t != kOutside; }
}  // namespace

bool ZovaVazi::nearFill() { return fillCube(1, isAir); }
bool ZovaVazi::bodyFillAir(int radius) { return fillCube(radius, isAir); }
bool ZovaVazi::bodyFillAny(int radius) { return fillCube(radius, layable); }

glm::vec3 ZovaVazi::randomColumn() {
    glm::vec3 dims = getDims(world);
    // z is drawn before x, and for the same seed this draw order decides which column comes out.
    // The +2 keeps the column off the two outermost cells of each side, and y is left at 0.
    int z = matchRandom(world).below(static_cast<int>(dims.z) - 4) + 2;
    int x = matchRandom(world).below(static_cast<int>(dims.x) - 4) + 2;
    return glm::vec3(x, 0, z);
}

int ZovaVazi::surfaceHeight(int x, int z) {
    int y = static_cast<int>(getDims(world).y) - 1;
    while (y > 0 && typeAt(x, y, z) == BlockType::Air) --y;
    return y < 0 ? 0 : y;
}

bool ZovaVazi::staleTarget() {
    // A zero target means none has been set; a target already taken by murk or a mind counts as
    // reached.
    if (target == glm::vec3(0, 0, 0)) return true;
    int t = typeAt(target);
    return t == BlockType::Murk || t == BlockType::Mind;
}

void ZovaVazi::newSurfaceTarget(int above, bool randomRise) {
    glm::vec3 c = randomColumn();
    int y = surfaceHeight(cellOf(c.x), cellOf(c.z)) + above;
    if (randomRise) y += matchRandom(world).below(10);
    target = glm::vec3(c.x, y, c.z);
}

// Moves the body's mass. Murk in the lift box, or only in its shell when shell is set, becomes Air
// and is counted. Then that many Air cells of the fill box become murk. Even when nothing was
// lifted, the first air cell found is still filled before the count stops the loop.
void ZovaVazi::liftAndRefill(int liftR, int liftLo, int liftHi, bool shell, int fillR, int fillLo, int fillHi) {
    int x = cellOf(pos.x), y = cellOf(pos.y), z = cellOf(pos.z);
    int lifted = 0;
    for (int dx = -liftR; dx <= liftR; ++dx)
        for (int dy = liftLo; dy <= liftHi; ++dy)
            for (int dz = -liftR; dz <= liftR; ++dz) {
                // The shell test compares dy with liftR as well, so with a narrower dy range only
                // the x and z faces are kept.
                if (shell && std::abs(dx) != liftR && std::abs(dy) != liftR && std::abs(dz) != liftR) continue;
                if (typeAt(x + dx, y + dy, z + dz) != BlockType::Murk) continue;
                setBlockWithNotify(world, x + dx, y + dy, z + dz, BlockType::Air, 10);
                ++lifted;
            }
    for (int dx = -fillR; dx <= fillR; ++dx)
        for (int dy = fillLo; dy <= fillHi; ++dy)
            for (int dz = -fillR; dz <= fillR; ++dz) {
                if (typeAt(x + dx, y + dy, z + dz) != BlockType::Air) continue;
                lay(x + dx, y + dy, z + dz, strength);
                if (--lifted <= 0) return;
            }
}

void ZovaVazi::vineAI() {
    int tx = cellOf(pos.x), ty = cellOf(pos.y), tz = cellOf(pos.z);
    // The two walking directions are fixed once per call: q = 2 gives sx = -1 and sz = +1.
    int q = matchRandom(world).below(4);
    int sx = (q & 1) ? 1 : -1;
    int sz = (q & 2) ? 1 : -1;
    // A walker starts on the mind's cell and moves through existing murk for at most 100 steps. It
    // fills the first Air side of four, else the cell below, so one call lays at most one cell.
    for (int step = 0; step < 100; ++step) {
        const int side[4][3] = {{tx - 1, ty, tz}, {tx, ty, tz - 1}, {tx + 1, ty, tz}, {tx, ty, tz + 1}};
        for (const auto& s : side)
            if (typeAt(s[0], s[1], s[2]) == BlockType::Air) {
                lay(s[0], s[1], s[2], strength);
                return;
            }
        if (typeAt(tx, ty - 1, tz) == BlockType::Air) {
            lay(tx, ty - 1, tz, strength);
            return;
        }
        int m = matchRandom(world).below(2);
        int cx = m ? tx + sx : tx, cz = m ? tz : tz + sz;
        if (typeAt(cx, ty, cz) == BlockType::Murk) {
            tx = cx;
            tz = cz;
            // The walker follows the murk down a step when there is murk below its new cell.
            if (typeAt(tx, ty - 1, tz) == BlockType::Murk) --ty;
        } else {
            int above = typeAt(tx, ty + 1, tz);
            if (above == BlockType::Murk) {
                // When the sideways move is blocked, the walker climbs through murk above it, or
                // caps an air cell above it; if both fail it tries again from the same cell with a
                // new random choice.
                ++ty;
            } else if (above == BlockType::Air) {
                lay(tx, ty + 1, tz, 10);
                return;
            }
        }
    }
}

void ZovaVazi::centiped() {
    // Body first: the 3×3×3 cube, then the 5×5×5 cube, before any legs.
    if (nearFill() || bodyFillAir(2)) return;
    int x = cellOf(pos.x), y = cellOf(pos.y), z = cellOf(pos.z);
    // For dir 1 the legs sit at z ± 1, for dir 0 at x ± 1; each side is scanned up to 10 cells
    // down for air.
    int a = dir == 1 ? 0 : 1, b = dir == 1 ? 1 : 0;
    for (int i = 0; i < 10; ++i) {
        if (typeAt(x + a, y - i, z + b) == BlockType::Air) {
            lay(x + a, y - i, z + b, strength);
            return;
        }
        if (typeAt(x - a, y - i, z - b) == BlockType::Air) {
            lay(x - a, y - i, z - b, strength);
            return;
        }
    }
    // Two unit steps per action, then dir is set so that the next legs sit across the heading:
    // mostly z travel gives dir 0, legs along x.
    if (target == glm::vec3(0, 0, 0) || target == pos) newSurfaceTarget(8, false);
    moveToTarget();
    moveToTarget();
    glm::vec3 d = target - pos;
    dir = std::fabs(d.z) >= std::fabs(d.x) ? 0 : 1;
}

void ZovaVazi::slimeAI() {
    if (nearFill() || bodyFillAir(size)) return;
    // Arrival is judged before this action's step; a blocked step also picks a new random column,
    // at y 0.
    bool arrived = target == glm::vec3(0, 0, 0) || (pos.x == target.x && pos.z == target.z);
    bool moved = moveToTargetWithWall();
    if (!moved || arrived) target = randomColumn();
    // The mind rises when the cell size below it is not murk, and it sinks when the cell size + 1
    // below is air, so it rides on top of its body.
    if (typeAt(pos - glm::vec3(0, size, 0)) != BlockType::Murk) move(pos + glm::vec3(0, 1, 0));
    if (typeAt(pos - glm::vec3(0, size + 1, 0)) == BlockType::Air) move(pos - glm::vec3(0, 1, 0));
    int r = size + 1;
    // With size 2 this clears murk from the shell of the 7×7×7 cube and refills air in the 5×5×5
    // cube around the new position.
    liftAndRefill(r, -r, r, true, size, -size, size);
}

void ZovaVazi::slugAI() {
    if (nearFill() || bodyFillAir(size)) return;
    if (target == glm::vec3(0, 0, 0) || (pos.x == target.x && pos.z == target.z)) target = randomColumn();
    bool moved = moveToTargetWithWall();
    // Unlike the slime, a blocked step always lifts the mind, and it only sinks after a successful
    // step.
    if (!moved || typeAt(pos - glm::vec3(0, size, 0)) != BlockType::Murk) move(pos + glm::vec3(0, 1, 0));
    if (moved && typeAt(pos - glm::vec3(0, size + 1, 0)) == BlockType::Air) move(pos - glm::vec3(0, 1, 0));
    // The two lowest layers of the shell keep their murk: the slug's trail.
    int r = size + 1;
    liftAndRefill(r, 1 - size, r, true, size, -size, size);
}

void ZovaVazi::saucerAI() {
    int x = cellOf(pos.x), y = cellOf(pos.y), z = cellOf(pos.z);
    // First fills the flat square of radius size at the mind's own height, overwriting ground and
    // buildings too, one cell per action.
    for (int dx = -size; dx <= size; ++dx)
        for (int dz = -size; dz <= size; ++dz)
            if (layable(typeAt(x + dx, y, z + dz))) {
                lay(x + dx, y, z + dz, strength);
                return;
            }
    if (staleTarget()) newSurfaceTarget(0, false);
    // Above the target column the saucer drills: each action lays the highest cell at or below it,
    // down to y = 1, that is not already murk or mind.
    if (pos.x == target.x && pos.z == target.z) {
        for (int yy = y; yy >= 1; --yy) {
            int t = typeAt(x, yy, z);
            if (t != BlockType::Murk && t != BlockType::Mind) {
                lay(x, yy, z, strength);
                break;
            }
        }
        return;
    }
    bool moved = moveToTargetWithWall();
    if (!moved || typeAt(pos - glm::vec3(0, size, 0)) != BlockType::Murk) move(pos + glm::vec3(0, 1, 0));
    if (moved && typeAt(pos - glm::vec3(0, size + 1, 0)) == BlockType::Air) move(pos - glm::vec3(0, 1, 0));
    // Lifts murk from a box three cells thick and radius size + 1, then refills only the single
    // plane at the mind's height.
    liftAndRefill(size + 1, -1, 1, false, size, 0, 0);
}

void ZovaVazi::tracerAI() {
    if (nearFill() || bodyFillAir(size)) return;
    // The player's position, read on every action; moveToTarget then goes straight at it through
    // any block.
    target = getPlayer(world)->getPos();
    moveToTarget();
    bodyFillAir(size);
}

void ZovaVazi::uAI() {
    // bodyFillAny takes any block that is not murk, a mind or outside, so this body eats through
    // ground and buildings.
    if (nearFill() || bodyFillAny(size)) return;
    if (staleTarget()) newSurfaceTarget(0, false);
    moveToTarget();
    bodyFillAny(size);
}

std::vector<glm::vec3> ZovaVazi::archSamples() const {
    std::vector<glm::vec3> out;
    glm::vec3 v = target - pos;
    // The step is a 32-bit float on purpose: the samples fall where the accumulated sum puts them.
    for (float a = 0; a < 1.1f; a += 0.01f) {
        glm::vec3 p = pos + a * v;
        // The lift is 25a(1 - a): 0 at both ends, 6.25 at a = 0.5, and below the straight line
        // past a = 1, for example -2.45 at a = 1.09.
        p.y += (a - 1) * a * -25.0f;
        out.push_back(p);
    }
    return out;
}

void ZovaVazi::archAI() {
    if (nearFill()) return;
    if (staleTarget()) newSurfaceTarget(0, false);
    // One cell per action along the arc from the mind outward; only when the whole arc is taken is
    // the target cell itself laid.
    for (glm::vec3 p : archSamples())
        if (layable(typeAt(p))) {
            lay(p, strength);
            return;
        }
    if (layable(typeAt(target))) lay(target, strength);
}

void ZovaVazi::vectorAI() {
    if (nearFill()) return;
    if (staleTarget()) newSurfaceTarget(0, true);
    int px = cellOf(pos.x), py = cellOf(pos.y), pz = cellOf(pos.z);
    int gx = cellOf(target.x), gy = cellOf(target.y), gz = cellOf(target.z);
    auto tryLay = [this](int x, int y, int z) {
        int t = typeAt(x, y, z);
        if (t == BlockType::Murk || t == BlockType::Mind) return false;
        lay(x, y, z, strength);  // outside the world the grid ignores it, and the action still ends
        return true;
    };
    // An L-shaped path: down or up the mind's own column, then along x at the target's height,
    // then along z at the target's x. Each leg stops one cell short of the target's coordinate and
    // is skipped when the coordinates already match, so a sign of 0 never loops.
    int s = static_cast<int>(sign(static_cast<float>(gy - py)));
    for (int y = py; y != gy; y += s)
        if (tryLay(px, y, pz)) return;
    s = static_cast<int>(sign(static_cast<float>(gx - px)));
    for (int x = px; x != gx; x += s)
        if (tryLay(x, gy, pz)) return;
    s = static_cast<int>(sign(static_cast<float>(gz - pz)));
    for (int z = pz; z != gz; z += s)
        if (tryLay(gx, gy, z)) return;
}

std::vector<glm::vec3> ZovaVazi::stalkSamples() const {
    std::vector<glm::vec3> out;
    glm::vec3 v = target - pos;
    // The line ends size cells below the target, and a < 1 leaves that end point out.
    v.y -= static_cast<float>(size);
    for (float a = 0; a < 1.0f; a += 0.01f) out.push_back(pos + a * v);
    return out;
}

void ZovaVazi::stalkAI() {
    if (nearFill()) return;
    if (staleTarget()) newSurfaceTarget(0, true);
    for (glm::vec3 p : stalkSamples())
        if (layable(typeAt(p))) {
            lay(p, strength);
            return;
        }
    // The whole line stands: crown it with a column through the target.
    int gx = cellOf(target.x), gy = cellOf(target.y), gz = cellOf(target.z);
    // Unlike the lines, this column lays every layable cell in one action: with size 2 it covers
    // gy - 2 to gy + 1.
    for (int k = 0; k < 2 * size; ++k)
        if (layable(typeAt(gx, gy - size + k, gz))) lay(gx, gy - size + k, gz, strength);
}

glm::vec3 ZovaVazi::getClosestMachine() {
    ActiveBlock* best = getClosestNetable(world, pos);
    // With no machine left (the ship is gone and the match not yet over) the mind keeps its aim.
    return best ? best->pos : target;
}

int ZovaVazi::cellStrength(double s) {
    // Zero, negative and NaN all give 0; the rest is truncated and capped at 32767, so 2.9 gives
    // 2.
    if (!(s > 0)) return 0;
    return s >= INT16_MAX ? INT16_MAX : static_cast<int>(s);
}

int ZovaVazi::typedStrength(double typed) {
    // A typed value below 1, or one that is not a number, becomes 1: 0.5 gives 1, and 40000 gives
    // 32767.
    if (!(typed >= 1)) return 1;
    return cellStrength(typed);
}

namespace {
// A box's text as the editor reads it: a decimal number, truncated; anything else reads as 0.
int boxNumber(const StatusScreen& s, const std::string& name) {
    double v = std::atof(s.getText(name).c_str());
    // A NaN fails every comparison and reads as 0, while "1e12" clamps to INT_MAX; in range,
    // "-5.7" truncates to -5.
    if (!(v > INT_MIN && v < INT_MAX)) return v >= INT_MAX ? INT_MAX : (v <= INT_MIN ? INT_MIN : 0);
    return static_cast<int>(v);
}
}  // namespace

ZovaVazi::~ZovaVazi() {
    // A panel left open on a removed mind would step a field that no longer exists.
    StatusScreen* s = getStatusScreen(world);
    if (!s) return;
    // Only a panel whose button writes this mind's edited field is closed; another block's panel
    // stays open.
    for (const SButton& b : s->buttons)
        if (b.toggle == &edited) {
            setStatusScreen(world, nullptr);
            return;
        }
}

void ZovaVazi::editorUpdate() {
    if (edited == 0) return;
    edited = 0;
    if (StatusScreen* s = getStatusScreen(world)) {
        // The map is marked unsaved only when a value actually changes, so a Save with nothing
        // changed leaves it as it was.
        const int was[4] = {strength, speed, size, ai};
        // Strength skips boxNumber: typedStrength clamps the raw double itself.
        strength = typedStrength(std::atof(s->getText("Strength").c_str()));
        speed = boxNumber(*s, "Speed");
        size = boxNumber(*s, "Size");
        ai = boxNumber(*s, "Type");
        // A speed of 0 would be replaced by 1 in update; the panel sets it to 10 instead.
        if (speed <= 0) speed = 10;
        if (size <= 0) size = 1;
        if (size > kMaxSize) size = kMaxSize;
        // Any other number was a vine already: saved as one, the map reads back.
        if (ai < 0 || ai >= kBehaviours) ai = 0;
        const int now[4] = {strength, speed, size, ai};
        if (!std::equal(was, was + 4, now)) world->unsaved = true;
    }
    // The panel closes whether or not it was still open.
    setStatusScreen(world, nullptr);
}

void ZovaVazi::onClick() {
    if (!editMode(world)) return;
    auto* s = new StatusScreen("ZovaVazi", pos);
    s->addBox(SNumBox("Size", std::to_string(size), false));
    s->addBox(SNumBox("Speed", std::to_string(speed), false));
    s->addBox(SNumBox("Strength", std::to_string(strength), false));
    s->addBox(SNumBox("Type", std::to_string(ai), false));
    // Save writes into edited, and editorUpdate acts once that field is nonzero.
    s->addButton(SButton("Save", {{0, "button"}, {1, "unbutton"}}, &edited, 2, 0));
    setStatusScreen(world, s);
}

void ZovaVazi::write(std::ostream& out) {
    ActiveBlock::write(out);
    // The order size, speed, strength, ai must match read.
    writeInt(out, size);
    writeInt(out, speed);
    writeInt(out, strength);
    writeInt(out, ai);
}

void ZovaVazi::read(std::istream& in) {
    ActiveBlock::read(in);
    size = readInt(in);
    speed = readInt(in);
    strength = readInt(in);
    ai = readInt(in);
    // A cut record is reported as cut, not as the zeros the missing bytes read as.
    checkRead(in, "an active block record");
    // The tick counter is divided by the speed, every action scans cubes of the size, and the strength goes
    // into 16-bit cells: the file gets what the editor's panel allows, or nothing.
    checkRange("mind size", size, 1, kMaxSize);
    checkRange("mind speed", speed, 1, INT_MAX);
    checkRange("mind strength", strength, 1, kMaxStrength);
    checkRange("mind type", ai, 0, kBehaviours - 1);
}
