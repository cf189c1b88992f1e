// The map reader against thousands of damaged files: it must refuse or accept each one cleanly,
// never crash, never hang and never allocate more than the file's size can justify.
#include "murk/ZovaVazi.h"
#include "world/WorldTestFixture.h"

#include <sys/resource.h>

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
