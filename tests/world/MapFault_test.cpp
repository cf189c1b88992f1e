// The map reader against thousands of damaged files: it must refuse or accept each one cleanly,
// never crash, never hang and never allocate more than the file's size can justify.
#include "defence/AutoTurret.h"
#include "murk/ZovaVazi.h"
#include "network/Ship.h"
#include "world/WorldTestFixture.h"

#include <sys/resource.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>

namespace {
// Keeps the reader's thousands of report lines out of the test log.
class Silence {
public:
    Silence() : out(std::cout.rdbuf(sink.rdbuf())), err(std::cerr.rdbuf(sink.rdbuf())) {}
    ~Silence() {
        std::cout.rdbuf(out);
        std::cerr.rdbuf(err);
    }

private:
    std::ostringstream sink;
    std::streambuf* out;
    std::streambuf* err;
};

long maxRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}
}  // namespace

class MapFaults : public WorldTest {
protected:
    ScratchDir dir;

    // A valid map with murk, minds and a dialog event.
    std::string validMap() {
        world = std::make_unique<World>(6, 5, 7, nullptr);
        for (int x = 0; x < 6; ++x)
            for (int z = 0; z < 7; ++z) w().setBlock(x, 0, z, 3, 0);
        w().setBlock(2, 1, 2, 2, 31);
        w().setActiveBlockAndUpdate(3, 2, 3, new ZovaVazi(world.get(), 7, 12, 30, 1));
        w().setActiveBlockAndUpdate(1, 3, 5, new ZovaVazi(world.get(), 2, 10, 20, 2));
        Event e;
        e.activate = &displayDialog;
        e.items.emplace_back("Vovka", "Hold the line.", "face");
        w().events.push_back(e);
        Silence quiet;
        EXPECT_TRUE(w().write(dir.file("valid.map")));
        return dir.read("valid.map");
    }

    // Reads the bytes into a fresh world and checks what an accepted world may hold.
    bool readChecked(const std::string& bytes) {
        // A fresh file each time: rewriting one in place makes the file system flush it.
        std::remove(dir.file("case.map").c_str());
        dir.write("case.map", bytes);
        World target(4, 4, 4, nullptr);
        bool ok = target.read(dir.file("case.map"));
        if (ok) {
            // Two bytes per cell at least: the grid never outgrows the file.
            EXPECT_LE(2ull * target.width * target.height * target.depth, bytes.size());
            for (ActiveBlock* a : target.actives) {
                EXPECT_TRUE(target.inside(a->pos.x, a->pos.y, a->pos.z)) << a->pos.x << " " << a->pos.y << " " << a->pos.z;
                if (auto* m = dynamic_cast<ZovaVazi*>(a)) {
                    EXPECT_GE(m->speed, 1);
                }
            }
        } else {
            EXPECT_EQ(getDims(&target), vec3(4, 4, 4));
            EXPECT_TRUE(target.actives.empty());
        }
        return ok;
    }
};

TEST_F(MapFaults, EveryTruncationIsRefused) {
    std::string bytes = validMap();
    Silence quiet;
    ASSERT_TRUE(readChecked(bytes));
    for (size_t len = 0; len < bytes.size(); ++len) {
        SCOPED_TRACE(len);
        EXPECT_FALSE(readChecked(bytes.substr(0, len)));
    }
}

TEST_F(MapFaults, CorruptedOversizedAndRandomFilesNeverCrash) {
    std::string valid = validMap();
    [[maybe_unused]] long rssBefore = maxRssKb();
    std::mt19937 rng(12345);
    auto byte = [&] { return static_cast<char>(rng() & 0xff); };
    Silence quiet;
    int accepted = 0;
    // Flipped bytes anywhere in a valid map.
    for (int i = 0; i < 3000; ++i) {
        std::string b = valid;
        int flips = 1 + static_cast<int>(rng() % 4);
        for (int f = 0; f < flips; ++f) b[rng() % b.size()] = byte();
        accepted += readChecked(b);
    }
    // Hostile counts and dimensions written over each 4-byte field of the valid map.
    const int hostile[] = {-1, 0, 1, 0x7fffffff, static_cast<int>(0x80000000), 65536, 100000000};
    for (size_t at = 0; at + 4 <= valid.size(); ++at)
        for (int v : hostile) {
            std::string b = valid;
            for (int k = 0; k < 4; ++k) b[at + k] = static_cast<char>((static_cast<unsigned>(v) >> (8 * k)) & 0xff);
            accepted += readChecked(b);
        }
    // Random bytes of random length, and random tails after a plausible header.
    for (int i = 0; i < 1500; ++i) {
        std::string b(rng() % 200, '\0');
        for (char& c : b) c = byte();
        readChecked(b);
        std::string tail = valid.substr(0, 24 + rng() % (valid.size() - 24));
        for (int k = 0; k < 20; ++k) tail.push_back(byte());
        accepted += readChecked(tail);
    }
    // Some damage is harmless (a cell's type, a mind's strength): such files still load.
    EXPECT_GT(accepted, 0);
#ifndef __SANITIZE_ADDRESS__
    // Worlds of a few hundred bytes: the process must not have grown by more than a few megabytes.
    // (AddressSanitizer keeps freed memory in quarantine, so the figure means nothing there.)
    EXPECT_LT(maxRssKb() - rssBefore, 64 * 1024);
#endif
}

namespace {
void putFloat(std::string& bytes, size_t at, float v) { std::memcpy(&bytes[at], &v, 4); }

// One hand-made change to a small map that holds one of everything a map can hold.
struct MapEdit {
    const char* what;
    std::function<void(World&)> tweak;
    // Applied to the written bytes, for what the writer cannot be made to write.
    std::function<void(std::string&)> patch;
};
}  // namespace

class HandMadeMaps : public WorldTest {
protected:
    ScratchDir dir;
    Ship* ship = nullptr;
    ZovaVazi* mind = nullptr;
    AutoTurret* gun = nullptr;

    // A 6 x 5 x 7 map: stone floor, murk of strength 31, a ship, a mind, an auto turret with its head, a dialog
    // at tick 40 and a victory event with no lines last (its action byte is the fifth byte from the end).
    std::string write(const MapEdit& edit) {
        world = std::make_unique<World>(6, 5, 7, nullptr);
        for (int x = 0; x < 6; ++x)
            for (int z = 0; z < 7; ++z) w().setBlock(x, 0, z, 3, 0);
        w().setBlock(2, 1, 2, 2, 31);
        w().player.pos = vec3(3, 2, 3);
        w().mapType = 1;
        ship = new Ship(world.get());
        w().setActiveBlockAndUpdate(1, 1, 1, ship);
        w().theShip = ship;
        mind = new ZovaVazi(world.get(), 7, 12, 30, 1);
        w().setActiveBlockAndUpdate(3, 2, 3, mind);
        // As the mission builder lists a gun: its head stays in the grid until a match reads the map.
        w().setBlock(4, 1, 5, 14, 0);
        w().setBlock(4, 2, 5, 9, 0);
        gun = new AutoTurret(world.get());
        gun->pos = vec3(4, 1, 5);
        gun->ammo = 2;
        w().actives.push_back(gun);
        Event talk;
        talk.time = 40;
        talk.activate = &displayDialog;
        talk.items.emplace_back("Vovka", "Hold the line.", "face");
        Event win;
        win.time = -1;
        win.activate = &victory;
        w().events = {talk, win};
        if (edit.tweak) edit.tweak(w());
        Silence quiet;
        EXPECT_TRUE(w().write(dir.file("hand.map")));
        std::string bytes = dir.read("hand.map");
        if (edit.patch) edit.patch(bytes);
        return bytes;
    }

    // Reads the bytes as the game loads a map; false with the reader's report in `report`.
    bool read(const std::string& bytes, std::string& report) {
        std::remove(dir.file("case.map").c_str());
        dir.write("case.map", bytes);
        World target(4, 4, 4, nullptr);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        bool ok = target.read(dir.file("case.map"));
        testing::internal::GetCapturedStdout();
        report = testing::internal::GetCapturedStderr();
        if (!ok) {
            // A refused map leaves the world as it was.
            EXPECT_EQ(getDims(&target), vec3(4, 4, 4));
            EXPECT_TRUE(target.actives.empty());
            EXPECT_TRUE(target.events.empty());
        }
        return ok;
    }
};

TEST_F(HandMadeMaps, EveryFieldOutsideWhatTheGameMakesIsRefusedByName) {
    std::string report;
    ASSERT_TRUE(read(write({}), report)) << report;

    const MapEdit cases[] = {
        // The writer keeps the player within reach, so these are written over its bytes.
        {"player x -50 is outside 0 to 6", nullptr, [](std::string& b) { putFloat(b, 0, -50); }},
        {"player y 100 is outside 0 to 13", nullptr, [](std::string& b) { putFloat(b, 4, 100); }},
        {"player z inf is outside 0 to 7", nullptr, [](std::string& b) { putFloat(b, 8, INFINITY); }},
        {"cell 0 3 0 type 31337 is outside 0 to 53", [](World& w) { w.setBlock(0, 3, 0, 31337, w.cell(0, 3, 0).data); }, nullptr},
        {"cell 5 4 6 type -1 is outside 0 to 53", [](World& w) { w.setBlock(5, 4, 6, -1, w.cell(5, 4, 6).data); }, nullptr},
        {"cell 2 1 2 murk strength -25536 is outside 0 to 32767", [](World& w) { w.setBlockData(2, 1, 2, -25536); },
         nullptr},
        {"map kind 200 is outside 0 to 3", [](World& w) { w.mapType = static_cast<char>(200); }, nullptr},
        {"active block 2 at 1 1 1 shares its cell with another machine",
         [](World& w) { w.actives.push_back(new Ship(&w)); w.actives.back()->pos = vec3(1, 1, 1); }, nullptr},
        {"active block 1 at 3.5 2 3 is not on a cell of the world", [this](World&) { mind->pos.x = 3.5f; }, nullptr},
        {"event time -5 is outside -1 to 1000000000000", [](World& w) { w.events.front().time = -5; }, nullptr},
        {"event time 4611686018427387904 is outside -1 to 1000000000000",
         [](World& w) { w.events.front().time = 1LL << 62; }, nullptr},
        {"event action 7 is outside 0 to 3", nullptr, [](std::string& b) { b[b.size() - 5] = 7; }},
        {"auto turret range 1e+30 is outside 1 to 1000", [this](World&) { gun->range = 1e30f; }, nullptr},
        {"auto turret range inf is outside 1 to 1000", [this](World&) { gun->range = INFINITY; }, nullptr},
        {"auto turret damage -5 is outside 0 to 32767", [this](World&) { gun->dmg = -5; }, nullptr},
        {"auto turret type -1 is outside 0 to 2", [this](World&) { gun->ammo = -1; }, nullptr},
        {"auto turret rate 1 is outside 2 to 2147483647", [this](World&) { gun->rate = 1; }, nullptr},
        {"mind size 2147483647 is outside 1 to 50", [this](World&) { mind->size = 2147483647; }, nullptr},
        {"mind speed 0 is outside 1 to 2147483647", [this](World&) { mind->speed = 0; }, nullptr},
        {"mind strength 40000 is outside 1 to 32767", [this](World&) { mind->strength = 40000; }, nullptr},
        {"mind type 16 is outside 0 to 15", [this](World&) { mind->ai = 16; }, nullptr},
    };
    for (const MapEdit& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(read(write(c), report));
        EXPECT_EQ(report, "Broken map " + dir.file("case.map") + ": " + c.what + "\n");
    }
}

TEST_F(HandMadeMaps, EverythingTheGameMakesStillReads) {
    const MapEdit cases[] = {
        // Murk a singularity wore to exactly nothing, and the strongest a cell holds.
        {"murk 0", [](World& w) { w.setBlockData(2, 1, 2, 0); }, nullptr},
        {"murk 32767", [](World& w) { w.setBlockData(2, 1, 2, 32767); }, nullptr},
        // A skirmish drops the player 8 above a ship on the top layer; a mission may start it on column 0.
        {"player above the top", [](World& w) { w.player.pos = vec3(2, 5 + 8, 2); }, nullptr},
        {"player on the edge", [](World& w) { w.player.pos = vec3(0.5f, 4, 6.5f); }, nullptr},
        {"a built map", [](World& w) { w.mapType = 0; }, nullptr},
        {"a map locked to the editor", [](World& w) { w.mapType = 3; }, nullptr},
        {"events at 0 and the last tick",
         [](World& w) { w.events.front().time = 0; w.events.push_front(w.events.front()); w.events.front().time = Event::lastTick; },
         nullptr},
        // Minds tunnel: one may stand on another, or on the ship it is about to break.
        {"two minds in one cell", [](World& w) { w.actives.push_back(new ZovaVazi(&w, 3, 10, 50, 1)); w.actives.back()->pos = vec3(3, 2, 3); },
         nullptr},
        {"a mind in the ship's cell", [](World& w) { w.actives.push_back(new ZovaVazi(&w, 3, 10, 50, 1)); w.actives.back()->pos = vec3(1, 1, 1); },
         nullptr},
        {"the strongest, biggest, slowest mind",
         [this](World&) { mind->strength = 32767; mind->size = 50; mind->speed = 2147483647; mind->ai = 15; }, nullptr},
        // A player never placed keeps the body's first spawn, far outside this small world.
        {"a player never placed", [](World& w) { w.player.pos = vec3(50, 95, 50); }, nullptr},
        {"the weakest, fastest mind", [this](World&) { mind->strength = 1; mind->speed = 1; mind->ai = 0; }, nullptr},
        {"a gun at its limits", [this](World&) { gun->dmg = 32767; gun->rate = 2; gun->range = 1000; gun->ammo = 0; }, nullptr},
        {"a harmless gun", [this](World&) { gun->dmg = 0; gun->rate = 2147483647; gun->range = 1; gun->ammo = 1; }, nullptr},
    };
    for (const MapEdit& c : cases) {
        SCOPED_TRACE(c.what);
        std::string report;
        EXPECT_TRUE(read(write(c), report)) << report;
    }
}
