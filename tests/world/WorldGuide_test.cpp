// What the HUD tells the player: the objective line, the news of the match, and the end screen's choices.
#include "murk/ZovaVazi.h"
#include "network/NetworkFixture.h"
#include "ui/StatusScreen.h"

#include <gtest/gtest.h>

namespace {
ZovaVazi* addMind(World& w, vec3 p, int speed) {
    auto* m = new ZovaVazi(&w, 0, 10, speed, 1);
    w.setActiveBlockAndUpdate(int(p.x), int(p.y), int(p.z), m);
    return m;
}

std::vector<std::string> names(const StatusScreen& s) {
    std::vector<std::string> out;
    for (const SLabel& l : s.labels) out.push_back(l.name);
    for (const SButton& b : s.buttons) out.push_back(b.name);
    return out;
}
}  // namespace

using Guide = NetworkTest;

TEST_F(Guide, TheObjectiveLineCountsTheMindsLeftAndTheSleepUntilTheNextWakes) {
    struct Case {
        const char* objective;
        std::vector<int> speeds;  // one mind each
        long long now;
        const char* line;
        long long wake = 0;  // the tick every mind sleeps until (a skirmish's opening)
    } cases[] = {
        {"", {50, 50}, 10, "Destroy every mind  -  2 minds left"},
        {"Destroy the 1 minds", {60}, 10, "Destroy the 1 minds  -  1 mind left"},
        // Two sleepers: the sooner one counts, in minutes and seconds of play.
        {"Wall both in", {18000, 3600}, 600, "Wall both in  -  2 minds left  -  the next wakes in 0:50"},
        {"Wall it in", {1800}, 0, "Wall it in  -  1 mind left  -  wakes in 0:30"},
        // Past its first act a sleeper is awake, and a quick mind never sleeps.
        {"Wall it in", {1800}, 1800, "Wall it in  -  1 mind left"},
        {"Go", {50, 1300}, 1301, "Go  -  2 minds left"},
        // A skirmish's quick minds sleep through its opening minute, and not a tick longer.
        {"Destroy the 2 minds", {60, 90}, 600, "Destroy the 2 minds  -  2 minds left  -  the next wakes in 0:50", 3600},
        {"Destroy the 2 minds", {60, 90}, 3600, "Destroy the 2 minds  -  2 minds left", 3600},
    };
    for (const Case& c : cases) {
        SetUp();
        int x = 2;
        for (int speed : c.speeds) addMind(w(), vec3(x += 3, 5, 5), speed);
        w().objective = c.objective;
        w().now = c.now;
        w().mindsWake = c.wake;
        EXPECT_EQ(w().objectiveLine(), c.line) << c.line;
    }
}

TEST_F(Guide, AWalledInMindIsNewsWithTheMindsLeft) {
    addShip(vec3(20, 5, 20));
    addMind(w(), vec3(5, 5, 5), 50);
    addMind(w(), vec3(12, 5, 5), 50);
    for (vec3 d : {vec3(1, 0, 0), vec3(-1, 0, 0), vec3(0, 1, 0), vec3(0, -1, 0), vec3(0, 0, 1), vec3(0, 0, -1)})
        w().setBlock(5 + int(d.x), 5 + int(d.y), 5 + int(d.z), 1, 0);
    w().tick(1);
    w().tick(2);
    EXPECT_EQ(w().notice, "Mind destroyed: 1 left");
    EXPECT_GT(w().noticeUntil, 2);
    EXPECT_EQ(w().mindsLeft(), 1);
    EXPECT_EQ(w().result, 0);
}

TEST_F(Guide, OnlyTheFirstMachineOfAKindIsNewsAndOnlyMurkLosesOne) {
    addShip(vec3(20, 5, 20));
    // What the map starts with is not the player's work.
    addRelay(vec3(3, 5, 3));
    EXPECT_EQ(w().notice, "");
    w().now = 10;
    Relay* first = addRelay(vec3(6, 5, 6));
    EXPECT_EQ(w().notice, "First Relay built");
    w().notice.clear();
    addRelay(vec3(9, 5, 9));
    EXPECT_EQ(w().notice, "") << "a second relay is not news";
    // In the editor nothing is built by the player.
    w().editorMode = true;
    w().builtKinds.clear();
    addRelay(vec3(12, 5, 12));
    EXPECT_EQ(w().notice, "");
    w().editorMode = false;

    // Taken apart by the player (its core gone to air), it is no news; eaten by murk, it is.
    w().setBlock(6, 5, 6, 0, 0);
    w().noteGone(first);
    EXPECT_EQ(w().notice, "");
    w().setBlock(6, 5, 6, 2, 10);
    w().noteGone(first);
    EXPECT_EQ(w().notice, "Relay lost to the murk");
}

TEST_F(Guide, EndScreensOfferWhatComesNext) {
    struct Case {
        int result;
        bool campaign, next;
        unsigned int bestBefore;
        long long endTick;
        std::vector<std::string> rows;
        std::string note;
    } cases[] = {
        {1,
         true,
         true,
         0,
         3600,
         {"Time 0:01:00", "Best on hard 0:01:00", "Next mission", "Retry", "Back to Menu"},
         "A new best time"},
        {1,
         true,
         true,
         1800,
         3600,
         {"Time 0:01:00", "Best on hard 0:00:30", "Next mission", "Retry", "Back to Menu"},
         ""},
        // The last mission leads nowhere; a skirmish has no best time.
        {1,
         true,
         false,
         7200,
         3600,
         {"Time 0:01:00", "Best on hard 0:01:00", "Retry", "Back to Menu"},
         "A new best time"},
        {1, false, false, 0, 60, {"Time 0:00:01", "Retry", "Back to Menu"}, ""},
        {2, true, true, 0, 60, {"Retry", "Back to Menu"}, "The ship was overrun"},
    };
    for (const Case& c : cases) {
        w().result = c.result;
        w().lossReason = c.result == 1 ? "" : "The ship was overrun";
        w().levelName = c.campaign ? "hard" : "";
        w().bestBefore = c.bestBefore;
        w().offerNext = c.next;
        w().endTick = c.endTick;
        int menu = 0, retry = 0, next = 0;
        std::unique_ptr<StatusScreen> s(w().endScreen(menu, retry, next));
        EXPECT_EQ(s->name, c.result == 1 ? "Victory" : "Failure");
        EXPECT_EQ(names(*s), c.rows) << c.rows[0];
        EXPECT_EQ(s->note, c.note);
        // Each button steps its own choice.
        for (SButton& b : s->buttons) b.activate();
        EXPECT_EQ(menu, 1);
        EXPECT_EQ(retry, 1);
        EXPECT_EQ(next, c.next && c.result == 1 ? 1 : 0);
    }
}
