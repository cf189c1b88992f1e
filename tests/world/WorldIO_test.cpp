/*
 * Map-file tests build byte strings by hand with Bytes, write them into a scratch folder and read
 * them into a fresh 5x5x5 World through MapFiles::load, or write a fixture world and compare the
 * file byte for byte. The layout they pin down has these parts in order. First the player position
 * as three floats and three int dimensions. Next one int16 type per cell, with an int16 data word
 * for murk cells only. Then an active block count, one byte and the active records, then an event
 * count with its events, and an optional "wake" record. A refused file must leave the fresh world
 * exactly as constructed.
 */
#include "murk/ZovaVazi.h"
#include "network/Generator.h"
#include "network/Ship.h"
#include "world/MapRecord.h"
#include "world/WorldTestFixture.h"

#include <sys/stat.h>

#include <cstring>
#include <sstream>

namespace {
// A byte string in the map's little-endian layout, for hand-made files.
struct Bytes {
    // The bytes built so far; every helper appends to it and returns *this so calls chain.
    std::string s;
    Bytes& i32(int v) {
        // Shifts the value as unsigned so negative numbers come out in two's complement, low byte
        // first: -1 gives four 0xff bytes, 40 gives 0x28 0x00 0x00 0x00.
        for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>((static_cast<unsigned>(v) >> (8 * k)) & 0xff));
        return *this;
    }
    Bytes& f32(float v) {
        int i;
        // Copies the float's bit pattern into an int rather than converting its value, so NaN,
        // infinity and fractions reach the file unchanged.
        std::memcpy(&i, &v, 4);
        return i32(i);
    }
    Bytes& i16(int v) {
        // Low byte first, as in i32; only the bottom 16 bits of v are kept.
        s.push_back(static_cast<char>(v & 0xff));
        s.push_back(static_cast<char>((v >> 8) & 0xff));
        return *this;
    }
    Bytes& i64(long long v) {
        // The low 32 bits go first, then the high ones: 5000000000 splits into 705032704 and 1.
        i32(static_cast<int>(v & 0xffffffff));
        return i32(static_cast<int>(static_cast<unsigned long long>(v) >> 32));
    }
    Bytes& u8(int v) {
        s.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& str(const std::string& t) {
        // A string is its length as a 32-bit int followed by its bytes with no terminator; an
        // empty string is four zero bytes.
        i32(static_cast<int>(t.size()));
        s += t;
        return *this;
    }
    // Player at (1, 1, 1) and a w x h x d grid of stone.
    Bytes& header(int w, int h, int d) {
        // Stone cells carry no data word, so the grid part is exactly 2 * w * h * d bytes and the
        // whole header is 24 + 2 * w * h * d; the cut-short cases below count on this.
        f32(1).f32(1).f32(1).i32(w).i32(h).i32(d);
        for (int i = 0; i < w * h * d; ++i) i16(3);
        return *this;
    }
    Bytes& mind(float x, float y, float z, int size, int speed, int strength, int ai) {
        // A mind record: class number 1, position as three floats, then size, speed, strength and
        // ai as ints, 32 bytes in all.
        return i32(1).f32(x).f32(y).f32(z).i32(size).i32(speed).i32(strength).i32(ai);
    }
};

ZovaVazi* mindAt(World& w, size_t i) {
    // Walks the world's actives in order to the i-th; the caller must keep i below actives.size().
    auto it = w.actives.begin();
    std::advance(it, i);
    // Gives nullptr when that block is not a ZovaVazi, which the tests check before using the
    // result.
    return dynamic_cast<ZovaVazi*>(*it);
}
}  // namespace

class MapFiles : public WorldTest {
protected:
    ScratchDir dir;
    std::string path() { return dir.file("m.map"); }
    // Reads `bytes` into a fresh world; the world is kept in `loaded`.
    bool load(const std::string& bytes) {
        // The file is rewritten on every call, so one test can run many cases through the same
        // path.
        dir.write("m.map", bytes);
        // Each call reads into a new world, so nothing from an earlier case can carry into the
        // next one.
        loaded = std::make_unique<World>(5, 5, 5, nullptr);
        return loaded->read(path());
    }
    // Kept after a failed read so tests can check that a refused file left the world as it was
    // constructed.
    std::unique_ptr<World> loaded;
};

TEST_F(MapFiles, SmallestMurkWorldIs37Bytes) {
    world = std::make_unique<World>(1, 1, 1, nullptr);
    w().player.pos = vec3(0.5f, 2, 0.25f);
    // The single cell becomes type 2 with data 7; being murk, its data is written after its type.
    w().setBlock(0, 0, 0, 2, 7);
    ASSERT_TRUE(w().write(path()));
    // 37 bytes: 12 for the player, 12 for the dimensions, 2 for the cell's type and 2 for its murk
    // data, 4 for the active count, 1 for the byte after it and 4 for the event count.
    std::string want = Bytes().f32(0.5f).f32(2).f32(0.25f).i32(1).i32(1).i32(1).i16(2).i16(7).i32(0).u8(0).i32(0).s;
    EXPECT_EQ(dir.read("m.map"), want);
    ASSERT_EQ(want.size(), 37u);

    ASSERT_TRUE(load(want));
    EXPECT_EQ(getDims(loaded.get()), vec3(1, 1, 1));
    EXPECT_EQ(getWBlock(loaded.get(), 0, 0, 0).type, 2);
    EXPECT_EQ(getWBlock(loaded.get(), 0, 0, 0).data, 7);
    EXPECT_EQ(loaded->player.pos, vec3(0.5f, 2, 0.25f));
    // Even a 1x1x1 world gets one sector column holding one sector.
    EXPECT_EQ(loaded->sectors.size(), 1u);
    EXPECT_EQ(loaded->sectors[0].size(), 1u);
}

// Murk keeps its strength in 16 bits: a mind's strength from a file must be 1..32767, so the murk it lays is
// as strong as it says (70000 would wrap to 4464) and never negative; a file with more is refused.
TEST_F(MapFiles, MindStrengthReadsOnlyWithinWhatACellHolds) {
    // The refused values cover wrapping past 16 bits, a negative strength and zero; 1 and 32767
    // are the two ends of the accepted range, with 40 between.
    struct Case {
        int strength;
        bool reads;
    } cases[] = {{70000, false}, {-500, false}, {0, false}, {1, true}, {40, true}, {32767, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        testing::internal::CaptureStderr();
        // A 5x5x5 grid of stone, one active block, the byte after the count, the mind at (1,1,1)
        // with size 1, speed 50 and the case's strength, then no events.
        const bool ok = load(Bytes().header(5, 5, 5).i32(1).u8(0).mind(1, 1, 1, 1, 50, c.strength, 0).i32(0).s);
        // Stderr is captured on every case so the refusal reason can be matched, and shown when
        // the outcome differs.
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(ok, c.reads) << err;
        if (!ok) {
            EXPECT_NE(err.find("mind strength " + std::to_string(c.strength) + " is outside 1 to 32767"), std::string::npos) << err;
            continue;
        }
        ZovaVazi* m = mindAt(*loaded, 0);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->strength, c.strength);
        loaded->setBlock(0, 1, 1, 0, 0);  // the one air cell beside it, where the vine lays at its strength
        // One update at tick 0 must lay murk into that cell, and its data must equal the strength
        // read from the file.
        m->update(0);
        ASSERT_EQ(getWBlock(loaded.get(), 0, 1, 1).type, 2);
        EXPECT_EQ(getWBlock(loaded.get(), 0, 1, 1).data, c.strength);
    }
}

TEST_F(MapFiles, OnlyMurkKeepsItsDataAndTheGridRoundTrips) {
    world = std::make_unique<World>(12, 4, 23, nullptr);
    // mapType must survive the round trip.
    w().mapType = 1;
    // Type 5 is not murk, so its data 25 is not written and reads back as 0.
    w().setBlock(0, 0, 0, 5, 25);
    w().setBlock(3, 1, 2, 2, 25);
    w().setBlock(11, 3, 22, 2, 25);
    w().setBlockData(11, 3, 22, 0);  // worn to nothing by a singularity, yet still murk
    // Type 53, the highest block type an event condition accepts, also loses its data.
    w().setBlock(4, 2, 20, 53, 9);
    w().setBlock(5, 2, 20, 1, 0);
    ASSERT_TRUE(w().write(path()));
    ASSERT_TRUE(load(dir.read("m.map")));
    World& l = *loaded;
    EXPECT_EQ(getDims(&l), vec3(12, 4, 23));
    EXPECT_EQ(l.mapType, 1);
    // A 12x4x23 world gives two sector columns, the second holding three sectors.
    EXPECT_EQ(l.sectors.size(), 2u);
    EXPECT_EQ(l.sectors[1].size(), 3u);
    EXPECT_EQ(l.sectors[1][2].posZ, 2);
    // maxy reads back as the world's height, 4.
    EXPECT_EQ(l.maxy, 4);
    // Expected type and data per cell: only the two type 2 cells keep their data, and (6,2,20),
    // never set, reads as empty.
    struct Cell {
        int x, y, z, type, data;
    } cells[] = {{0, 0, 0, 5, 0}, {3, 1, 2, 2, 25}, {11, 3, 22, 2, 0}, {4, 2, 20, 53, 0}, {5, 2, 20, 1, 0}, {6, 2, 20, 0, 0}};
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(getWBlock(&l, c.x, c.y, c.z).type, c.type);
        EXPECT_EQ(getWBlock(&l, c.x, c.y, c.z).data, c.data);
    }
}

TEST_F(MapFiles, MindsKeepTheirSettingsButNotTheirState) {
    // The constructor's numbers are ai, strength, speed and size, as the checks after loading bear
    // out: 13, 40, 33, 2.
    auto* m = new ZovaVazi(world.get(), 13, 40, 33, 2);
    w().setActiveBlockAndUpdate(4, 5, 6, m);
    // This state is not written: after loading, target, ticker and dir read back as zero.
    m->target = vec3(9, 9, 9);
    m->ticker = 12;
    m->dir = 1;
    w().setActiveBlockAndUpdate(7, 1, 8, new ZovaVazi(world.get(), 0, 10, 50, 1));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(w().write(path()));
    // write prints one line per active record, naming its class number.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "wrote a 1\nwrote a 1\n");

    testing::internal::CaptureStdout();
    ASSERT_TRUE(load(dir.read("m.map")));
    // The dimensions come before any record line.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "30 20 30\nread a 1\nread a 1\n");
    ASSERT_EQ(loaded->actives.size(), 2u);
    ZovaVazi* r = mindAt(*loaded, 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->pos, vec3(4, 5, 6));
    EXPECT_EQ(r->ai, 13);
    EXPECT_EQ(r->strength, 40);
    EXPECT_EQ(r->speed, 33);
    EXPECT_EQ(r->size, 2);
    EXPECT_EQ(r->target, vec3(0, 0, 0));
    EXPECT_EQ(r->ticker, 0);
    EXPECT_EQ(r->dir, 0);
    // Each read mind points at the world that loaded it, not at the one that wrote it.
    EXPECT_EQ(r->world, loaded.get());
    EXPECT_EQ(mindAt(*loaded, 1)->pos, vec3(7, 1, 8));
    // The mind's cell in the grid reads back as type 5.
    EXPECT_EQ(getWBlock(loaded.get(), 4, 5, 6).type, 5);
}

TEST_F(MapFiles, SpeedAndSizeFromAFileAreHeldToWhatTheEditorGives) {
    // Speed must be at least 1 and size from 1 to ZovaVazi::kMaxSize; zero, negative and far too
    // large values are refused.
    struct Case {
        int size, speed;
        bool reads;
    } cases[] = {{1, 0, false}, {1, -7, false}, {3, 1, true}, {0, 9, false}, {-2, 9, false},
                 {ZovaVazi::kMaxSize, 9, true}, {2000000000, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " " + std::to_string(c.speed));
        testing::internal::CaptureStderr();
        EXPECT_EQ(load(Bytes().header(2, 2, 2).i32(1).u8(0).mind(1, 1, 1, c.size, c.speed, 10, 0).i32(0).s), c.reads);
        // Stderr is drained but not checked here; only the read result matters.
        testing::internal::GetCapturedStderr();
        if (!c.reads) continue;
        ZovaVazi* m = mindAt(*loaded, 0);
        EXPECT_EQ(m->size, c.size);
        EXPECT_EQ(m->speed, c.speed);
        // Each accepted mind is run once, so the ends of the accepted ranges are exercised in play
        // and not only in the file.
        m->update(7);
    }
}

TEST_F(MapFiles, EventRecordsAndDialogItems) {
    Event empty;  // null action: written as 0, read back as a dialog
    Event win;
    win.activate = &victory;
    // A time of -1 is written and read back as is.
    win.time = -1;
    Event talk;
    talk.activate = &displayDialog;
    // Needs more than 32 bits, so the time field must be 8 bytes wide.
    talk.time = 5000000000LL;
    // A line of three empty strings, written as three zero lengths.
    talk.items.emplace_back("", "", "");
    talk.items.emplace_back("Vovka", "They are coming.", "face1");
    world = std::make_unique<World>(1, 1, 1, nullptr);
    w().events = {empty, win, talk};
    ASSERT_TRUE(w().write(path()));
    std::string bytes = dir.read("m.map");
    // Skips the player (12), dimensions (12), the single cell's 2-byte type, the active count (4)
    // and the byte after it (1), so the events start at byte 31.
    std::string events = bytes.substr(12 + 12 + 2 + 4 + 1);
    // Each event is its time as 8 bytes, an action byte (0 dialog, 1 victory) and an item count,
    // then each item's speaker, text and tex as length-prefixed strings.
    std::string want = Bytes()
                           .i32(3)
                           .i64(2).u8(0).i32(0)                        // 13 bytes
                           .i64(-1).u8(1).i32(0)                       // victory
                           .i64(5000000000LL).u8(0).i32(2)             // two lines
                           .i32(0).i32(0).i32(0)                       // 12-byte empty line
                           .str("Vovka").str("They are coming.").str("face1")
                           .s;
    EXPECT_EQ(events, want);

    ASSERT_TRUE(load(bytes));
    ASSERT_EQ(loaded->events.size(), 3u);
    auto it = loaded->events.begin();
    EXPECT_EQ(it->time, 2);
    // The null action was written as 0 and so comes back as displayDialog.
    EXPECT_EQ(it->activate, &displayDialog);
    EXPECT_TRUE(it->items.empty());
    ++it;
    EXPECT_EQ(it->time, -1);
    EXPECT_EQ(it->activate, &victory);
    ++it;
    EXPECT_EQ(it->time, 5000000000LL);
    ASSERT_EQ(it->items.size(), 2u);
    EXPECT_EQ(it->items.front().speaker, "");
    EXPECT_EQ(it->items.back().speaker, "Vovka");
    EXPECT_EQ(it->items.back().text, "They are coming.");
    EXPECT_EQ(it->items.back().tex, "face1");
}

TEST_F(MapFiles, ConditionsAndTheMindsWakeTickFollowWhatOlderMapsHold) {
    Event plain, waits, praise;
    // praise's action is set again to victory below; only plain and waits stay dialogs.
    plain.activate = waits.activate = praise.activate = &displayDialog;
    plain.time = 7;
    waits.time = 600;
    waits.items.emplace_back("Ilse", "Now place it.", "pilot");
    waits.when.kind = EventCondition::Block;
    waits.when.what = 9;
    // A Block condition is written as kind 1 followed by what, x, y, z and range.
    waits.when.x = 1, waits.when.y = 0, waits.when.z = 2, waits.when.range = 3;
    praise.activate = &victory;
    praise.time = -1;
    // A Built condition is written as kind 2 with what, and zeros for the four numbers it does not
    // use.
    praise.when.kind = EventCondition::Built;
    praise.when.what = 7;
    world = std::make_unique<World>(1, 1, 1, nullptr);
    w().events = {plain, waits, praise};
    // A nonzero mindsWake adds the four bytes "wake" and the tick as 8 bytes after the last event.
    w().mindsWake = 3600;
    ASSERT_TRUE(w().write(path()));
    std::string bytes = dir.read("m.map");
    // The action byte also tells whether a condition follows the items: 0 and 1 carry none, while
    // 2 (dialog) and 3 (victory) are each followed by a kind byte and five ints.
    std::string want = Bytes()
                           .i32(3)
                           .i64(7).u8(0).i32(0)  // no condition: as before conditions
                           .i64(600).u8(2).i32(1).str("Ilse").str("Now place it.").str("pilot")
                           .u8(1).i32(9).i32(1).i32(0).i32(2).i32(3)
                           .i64(-1).u8(3).i32(0)
                           .u8(2).i32(7).i32(0).i32(0).i32(0).i32(0)
                           .s + "wake" + Bytes().i64(3600).s;
    EXPECT_EQ(bytes.substr(12 + 12 + 2 + 4 + 1), want);

    ASSERT_TRUE(load(bytes));
    ASSERT_EQ(loaded->events.size(), 3u);
    auto it = loaded->events.begin();
    EXPECT_EQ(it->when.kind, EventCondition::None);
    // when.text() spells a condition as its kind name followed by its numbers.
    EXPECT_EQ((++it)->when.text(), "block 9 1 0 2 3");
    EXPECT_EQ(it->activate, &displayDialog);
    EXPECT_EQ((++it)->when.text(), "built 7");
    EXPECT_EQ(it->activate, &victory);
    EXPECT_EQ(loaded->mindsWake, 3600);

    // A map from before either reads with no condition and minds awake from the start.
    w().events = {plain};
    // With mindsWake 0 no wake record is written, so the file ends at the last event.
    w().mindsWake = 0;
    ASSERT_TRUE(w().write(path()));
    bytes = dir.read("m.map");
    EXPECT_EQ(bytes.substr(12 + 12 + 2 + 4 + 1), Bytes().i32(1).i64(7).u8(0).i32(0).s);
    ASSERT_TRUE(load(bytes));
    EXPECT_EQ(loaded->mindsWake, 0);
    EXPECT_EQ(loaded->events.front().when.kind, EventCondition::None);
}

TEST_F(MapFiles, ClassesThatAreNotReadBackAreSkipped) {
    // A turret (3) and a shield (10) carry only the base record; the mind after them still loads.
    std::string bytes = Bytes()
                            .header(3, 3, 3)
                            .i32(3).u8(0)
                            .i32(3).f32(1).f32(1).f32(1)
                            .i32(10).f32(2).f32(2).f32(2)
                            .mind(1, 2, 1, 1, 20, 10, 4)
                            .i32(0)
                            .s;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(load(bytes));
    // Each skipped record prints its class number, and only the mind is added to actives.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "loaded invalid ActiveBlock 3\nloaded invalid ActiveBlock 10\n");
    ASSERT_EQ(loaded->actives.size(), 1u);
    EXPECT_EQ(mindAt(*loaded, 0)->ai, 4);
}

TEST_F(MapFiles, BrokenFilesAreRefusedWithAReason) {
    // Each case holds a trace name, the file's bytes and a part of the reason stderr must contain.
    // Width -1 is reported as 4294967295. 1000 * 500 * 1000 cells exceed 16777216 though each side
    // is within 1000. Twelve trailing bytes starting with "wave" count as leftover bytes, because
    // only "wake" opens a wake record.
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty file", "", "file ends inside the header"},
        {"truncated header", Bytes().f32(1).f32(1).f32(1).i32(2).s, "file ends inside the header"},
        {"zero width", Bytes().header(0, 3, 3).i32(0).u8(0).i32(0).s, "at least one cell"},
        {"huge dimensions", Bytes().f32(1).f32(1).f32(1).i32(-1).i32(-1).i32(-1).i32(0).s, "width 4294967295 is outside 1 to 1000"},
        {"more cells than any map", Bytes().f32(1).f32(1).f32(1).i32(1000).i32(500).i32(1000).i32(0).s, "dimensions 1000 500 1000 are more than 16777216 cells"},
        {"dimensions beyond the file", Bytes().header(2, 2, 2).i32(0).u8(0).i32(0).i32(0).s.replace(12, 4, Bytes().i32(40).s), "need more cells"},
        {"player at NaN", Bytes().f32(NAN).f32(1).f32(1).i32(1).i32(1).i32(1).i16(0).i32(0).u8(0).i32(0).s, "player x nan is outside 0 to 1"},
        {"player far away", Bytes().f32(1e30f).f32(1).f32(1).i32(1).i32(1).i32(1).i16(0).i32(0).u8(0).i32(0).s, "player x 1e+30 is outside 0 to 1"},
        {"cells cut short", Bytes().header(2, 2, 2).s.substr(0, 30), "need more cells"},
        {"murk data cut short", Bytes().f32(1).f32(1).f32(1).i32(1).i32(1).i32(3).i16(2).i16(5).i16(2).i16(5).i16(2).s, "file ends inside the cells"},
        {"no active count", Bytes().header(2, 2, 2).s, "file ends inside the active block count"},
        {"negative active count", Bytes().header(2, 2, 2).i32(-3).u8(0).i32(0).s, "negative active block count"},
        {"active count beyond the file", Bytes().header(2, 2, 2).i32(2000000000).u8(0).i32(0).s, "more than the file holds"},
        {"mind cut short", Bytes().header(2, 2, 2).i32(1).u8(0).mind(1, 1, 1, 1, 20, 10, 0).s.substr(0, 70), "file ends inside an active block record"},
        {"mind cut in its settings", Bytes().header(2, 2, 2).i32(1).u8(0).mind(1, 1, 1, 1, 20, 10, 0).s.substr(0, 75), "file ends inside an active block record"},
        {"gun cut in its settings", Bytes().header(2, 2, 2).i32(1).u8(0).i32(15).f32(1).f32(1).f32(1).i32(1).i32(50).s, "file ends inside an active block record"},
        {"mind outside the world", Bytes().header(2, 2, 2).i32(1).u8(0).mind(1, 5, 1, 1, 20, 10, 0).i32(0).s, "active block 1 at 1 5 1 is not on a cell of the world"},
        {"mind at infinity", Bytes().header(2, 2, 2).i32(1).u8(0).mind(INFINITY, 1, 1, 1, 20, 10, 0).i32(0).s, "active block 1 at inf 1 1 is not on a cell"},
        {"unknown class", Bytes().header(2, 2, 2).i32(1).u8(0).i32(77).f32(1).f32(1).f32(1).i32(0).s, "unknown active block class 77"},
        {"no event count", Bytes().header(2, 2, 2).i32(0).u8(0).s, "file ends inside the event count"},
        {"negative event count", Bytes().header(2, 2, 2).i32(0).u8(0).i32(-1).s, "negative event count"},
        {"event count beyond the file", Bytes().header(2, 2, 2).i32(0).u8(0).i32(5).i64(1).u8(0).i32(0).s, "more than the file holds"},
        {"negative item count", Bytes().header(2, 2, 2).i32(0).u8(0).i32(1).i64(1).u8(0).i32(-2).s, "negative dialog item count"},
        {"item count beyond the file", Bytes().header(2, 2, 2).i32(0).u8(0).i32(1).i64(1).u8(0).i32(100000).i32(0).i32(0).i32(0).s, "more than the file holds"},
        {"negative string length", Bytes().header(2, 2, 2).i32(0).u8(0).i32(1).i64(1).u8(0).i32(1).i32(-5).i32(0).i32(0).s, "negative dialog speaker"},
        {"bytes after the last event", Bytes().header(2, 2, 2).i32(0).u8(0).i32(0).u8(7).s, "1 byte after the last record"},
        {"bytes after the last mind", Bytes().header(2, 2, 2).i32(1).u8(0).mind(1, 1, 1, 1, 20, 10, 0).i32(0).i32(0).i32(9).s, "8 bytes after the last record"},
        {"action byte 4", Bytes().header(2, 2, 2).i32(0).u8(0).i32(1).i64(1).u8(4).i32(0).s, "event action 4 is outside 0 to 3"},
        {"condition cut short", Bytes().header(2, 2, 2).i32(0).u8(0).i32(1).i64(1).u8(2).i32(0).u8(1).i32(9).s, "file ends inside an event condition"},
        {"flagged condition of no kind", Bytes().header(2, 2, 2).i32(0).u8(0).i32(1).i64(1).u8(2).i32(0).u8(0).i32(0).i32(0).i32(0).i32(0).i32(0).s, "event condition kind 0 is outside 1 to 4"},
        {"condition kind 9", Bytes().header(2, 2, 2).i32(0).u8(0).i32(1).i64(1).u8(2).i32(0).u8(9).i32(0).i32(0).i32(0).i32(0).i32(0).s, "event condition kind 9 is outside 1 to 4"},
        {"block type beyond the last", Bytes().header(2, 2, 2).i32(0).u8(0).i32(1).i64(1).u8(2).i32(0).u8(1).i32(54).i32(0).i32(0).i32(0).i32(0).s, "event condition block type 54 is outside 0 to 53"},
        {"block range too wide to scan", Bytes().header(2, 2, 2).i32(0).u8(0).i32(1).i64(1).u8(2).i32(0).u8(1).i32(9).i32(0).i32(0).i32(0).i32(17).s, "event condition range 17 is outside 0 to 16"},
        {"no such machine", Bytes().header(2, 2, 2).i32(0).u8(0).i32(1).i64(1).u8(2).i32(0).u8(2).i32(1).i32(0).i32(0).i32(0).i32(0).s, "event condition machine 1 is outside 2 to 15"},
        {"no minds to destroy", Bytes().header(2, 2, 2).i32(0).u8(0).i32(1).i64(1).u8(2).i32(0).u8(3).i32(0).i32(0).i32(0).i32(0).i32(0).s, "event condition minds 0 is outside 1 to 9999"},
        {"near a negative cell", Bytes().header(2, 2, 2).i32(0).u8(0).i32(1).i64(1).u8(2).i32(0).u8(4).i32(0).i32(-1).i32(0).i32(0).i32(5).s, "event condition x -1 is outside 0 to 999"},
        {"a number a minds condition has not", Bytes().header(2, 2, 2).i32(0).u8(0).i32(1).i64(1).u8(2).i32(0).u8(3).i32(1).i32(0).i32(0).i32(0).i32(2).s, "event condition range 2 is outside 0 to 0"},
        {"minds wake before the start", Bytes().header(2, 2, 2).i32(0).u8(0).i32(0).s + "wake" + Bytes().i64(-5).s, "minds' wake tick -5 is outside 0 to 1000000000000"},
        {"twelve bytes that are not a wake record", Bytes().header(2, 2, 2).i32(0).u8(0).i32(0).s + "wave" + Bytes().i64(5).s, "12 bytes after the last record"},
        {"string beyond the file", Bytes().header(2, 2, 2).i32(0).u8(0).i32(1).i64(1).u8(0).i32(1).i32(0).i32(2000000000).i32(0).s, "dialog text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stdout is captured too, so lines printed during a partial read stay out of the test
        // output.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        bool ok = load(c.bytes);
        std::string err = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        // Besides its own reason, every refusal must mention "Broken map".
        EXPECT_FALSE(ok);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_NE(err.find("Broken map"), std::string::npos) << err;
        // Nothing of a refused file reaches the world.
        EXPECT_EQ(getDims(loaded.get()), vec3(5, 5, 5));
        EXPECT_TRUE(loaded->actives.empty());
        EXPECT_TRUE(loaded->events.empty());
        // (50, 95, 50) is where a newly made World puts its player, so an unchanged position shows
        // the refused header was not applied.
        EXPECT_EQ(loaded->player.pos, vec3(50, 95, 50));
    }
}

TEST_F(MapFiles, MissingFileAndUnwritablePathReportFailure) {
    testing::internal::CaptureStderr();
    // Reading a file that does not exist and writing into a folder that does not exist both return
    // false, and stderr must name each path.
    EXPECT_FALSE(w().read(dir.file("none.map")));
    EXPECT_FALSE(w().write(dir.file("no/such/folder.map")));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("none.map"), std::string::npos);
    EXPECT_NE(err.find("folder.map"), std::string::npos);
}

// A pipe would hold the reader until something wrote into it, and a folder is no map: both are refused at once.
TEST_F(MapFiles, OnlyARegularFileIsReadAsAMap) {
    // A named pipe and a folder both end in ".map", so only their kind tells them from a map.
    ASSERT_EQ(mkfifo(dir.file("pipe.map").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.file("folder.map").c_str(), 0700), 0);
    for (const char* name : {"pipe.map", "folder.map"}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(w().read(dir.file(name))) << name;
        // The message is exact: "Broken map", the path and "not a regular file", with nothing else
        // printed.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Broken map " + dir.file(name) + ": not a regular file\n");
    }
}

TEST_F(MapFiles, ShipAndGeneratorComeBackAndTheShipIsTheWorlds) {
    auto* ship = new Ship(world.get());
    // theShip is set as well as the block placed; after loading, theShip must point at the loaded
    // ship record.
    w().theShip = ship;
    w().setActiveBlockAndUpdate(10, 5, 10, ship);
    w().setActiveBlockAndUpdate(20, 5, 10, new Generator(world.get(), 0, 0, 0, {}));
    w().setActiveBlockAndUpdate(4, 5, 4, new ZovaVazi(world.get(), 5, 10, 40, 1));
    ASSERT_TRUE(w().write(path()));
    std::string bytes = dir.read("m.map");
    // Records: ship 12 + 4 + 4, generator 4 + 12, mind 4 + 12 + 16; then no events.
    EXPECT_EQ(bytes.size(), 24 + 30 * 20 * 30 * 2 + 4 + 1 + 20 + 16 + 32 + 4);
    ASSERT_TRUE(load(bytes));
    ASSERT_EQ(loaded->actives.size(), 3u);
    auto it = loaded->actives.begin();
    // Records come back in the order written: ship (type 2), generator (4), mind (1).
    EXPECT_EQ((*it)->getType(), 2);
    EXPECT_EQ(static_cast<ActiveBlock*>(loaded->theShip), *it);
    // The loaded ship's special reads back as 0.
    EXPECT_EQ(loaded->theShip->special, 0);
    EXPECT_EQ(loaded->theShip->pos, vec3(10, 5, 10));
    EXPECT_EQ((*++it)->getType(), 4);
    EXPECT_EQ((*it)->pos, vec3(20, 5, 10));
    EXPECT_EQ((*++it)->getType(), 1);
}
