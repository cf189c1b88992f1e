#include "murk/ZovaVazi.h"
#include "network/Generator.h"
#include "world/WorldTestFixture.h"

#include <functional>
#include <string>

namespace {

class EventConditions : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Stone up to y 4; the player stands on it in a far corner.
        for (int x = 0; x < 30; ++x)
            for (int z = 0; z < 30; ++z)
                for (int y = 0; y <= 4; ++y) w().setBlock(x, y, z, 3, 0);
        w().player.setPos(vec3(2.5f, 9, 2.5f));
    }
    // One lesson at `at` with condition `text`; the ticks from `from` to `to` run. True while it has not shown.
    void addLesson(long long at, const std::string& text) {
        Event e;
        e.time = at;
        e.activate = &displayDialog;
        e.items.emplace_back("Ilse", "Well done.", "pilot");
        std::string why;
        ASSERT_TRUE(EventCondition::parse(text, e.when, why)) << why;
        w().events.push_back(e);
    }
    void run(long long from, long long to) {
        for (long long t = from; t <= to; ++t) w().tick(t);
    }
    bool waiting() { return !w().events.empty(); }
};

TEST_F(EventConditions, EachConditionHoldsTheLessonUntilThePlayerHasDoneIt) {
    struct Case {
        const char* condition;
        std::function<void(World&)> setUp;  // what stands before
        std::function<void(World&)> doIt;   // what the player does
    } cases[] = {
        {"block 9 20 5 20 1", [](World&) {}, [](World& w) { w.setBlockAndUpdate(21, 6, 19, 9, 0); }},
        // Air: the ground at a cell dug out.
        {"block 0 10 4 10 0", [](World&) {}, [](World& w) { w.setBlockAndUpdate(10, 4, 10, 0, 0); }},
        {"built 4", [](World&) {},
         [](World& w) { w.setActiveBlockAndUpdate(25, 5, 25, new Generator(&w, 0, 0, 0, {})); }},
        // A mind asleep and never acting still dies when the last of its sides is walled in.
        {"minds 1",
         [](World& w) {
             w.mindsWake = 1000000;
             w.setBlock(15, 5, 14, 3, 0);
             w.setBlock(13, 5, 14, 3, 0);
             w.setBlock(14, 5, 13, 3, 0);
             w.setBlock(14, 6, 14, 0, 0);
             w.setBlock(14, 5, 15, 3, 0);
             w.setActiveBlockAndUpdate(14, 5, 14, new ZovaVazi(&w, 1, 10, 1, 1));
         },
         [](World& w) { w.setBlockAndUpdate(14, 6, 14, 3, 0); }},
        {"near 20 5 20 3", [](World&) {}, [](World& w) { w.player.setPos(vec3(22.5f, 9, 20.5f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        SetUp();
        c.setUp(w());
        addLesson(10, c.condition);
        run(1, 200);
        EXPECT_TRUE(waiting());
        c.doIt(w());
        run(201, 203);
        EXPECT_FALSE(waiting());
        // A mind walled in dies in its next update and is counted as its block goes, a tick later.
        EXPECT_EQ(w().lastDialogAt, std::string(c.condition) == "minds 1" ? 203 : 201);
    }
}

TEST_F(EventConditions, ADoneTaskStillWaitsForTheTickAndAVictoryLineShowsOnlyIfItHolds) {
    addLesson(50, "near 2 5 2 2");
    run(1, 49);
    EXPECT_TRUE(waiting());
    run(50, 50);
    EXPECT_FALSE(waiting());

    Event praise, plain;
    praise.time = plain.time = -1;
    praise.activate = plain.activate = &displayDialog;
    std::string why;
    ASSERT_TRUE(EventCondition::parse("built 7", praise.when, why));
    w().events = {praise, plain};
    w().fireEvents(-1);
    ASSERT_EQ(w().events.size(), 1u);
    EXPECT_EQ(w().events.front().when.text(), "built 7");
}

TEST_F(EventConditions, ALessonThatCameTrueWhileThePlayerWasBusyComesAtTheirPause) {
    addLesson(10, "near 20 5 20 3");
    run(1, 100);
    w().player.setPos(vec3(20.5f, 9, 20.5f));
    w().player.pressed();
    run(101, 101);
    // Walking away does not take back what was done; the lesson waits for the pause.
    w().player.setPos(vec3(2.5f, 9, 2.5f));
    run(102, 101 + Player::quietForDialog - 1);
    EXPECT_TRUE(waiting());
    run(101 + Player::quietForDialog, 101 + Player::quietForDialog + 2);
    EXPECT_FALSE(waiting());
}

}  // namespace
