// A campaign mission played on the window through the keyboard and mouse, as its walkthrough says, wins; the replay
// the match loop recorded from that input plays back headless to the same win at the same tick.
#include "MissionBuilder.h"
#include "app/CampaignManager.h"
#include "app/CommandLine.h"
#include "app/GameOptions.h"
#include "app/Globals.h"
#include "app/ReplayRun.h"
#include "graphics/GraphicsFixture.h"
#include "play/Replay.h"
#include "support/InputPilot.h"
#include "support/TestSupport.h"
#include "world/World.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {
const std::string kMissions = VOV_SOURCE_DIR "/tools/campaign/missions/";
// The walkthroughs' own first seed: the one their headless test records and verifies.
constexpr unsigned kSeed = 1;
constexpr int kNormal = 2;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs in a folder for as long as it lives: the game's paths (Campaign/, Replays/) are relative to where it runs.
class InFolder {
public:
    explicit InFolder(const std::string& dir) : back(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InFolder() { std::filesystem::current_path(back); }

private:
    std::filesystem::path back;
};

// The number after "key=" in a summary line; -1 when it has none.
long long summaryValue(const std::string& line, const std::string& key) {
    const size_t at = line.find(key + "=");
    return at == std::string::npos ? -1 : std::stoll(line.substr(at + key.size() + 1));
}

struct ByHand {
    long long endTick = 0;
    int result = 0;
    std::string replayPath, replay;
    std::vector<std::string> log;
    int missed = 0, linesRead = 0;
};

// The mission as the campaign screen starts it (its map read, "normal", the recorder on), played by the pilot's
// hands on the window until its end screen is closed.
ByHand playByHand(const std::string& map, const ActionScript& walkthrough, long long giveUpAt) {
    auto w = std::make_unique<World>(100, 100, 100, universeWin);
    EXPECT_TRUE(w->read(map));
    w->applyDif(difficultyFactor(kNormal));
    w->rng.reseed(kSeed);
    ReplayRecorder recording;
    startRecording(recording, *w, map, kNormal);
    InputPilot pilot(*w, walkthrough, [](const SDL_Event& e) {
        SDL_Event copy = e;
        SDL_PushEvent(&copy);
    });
    pilot.giveUpAt = giveUpAt;
    ScreenHands hands(*w);
    // The pilot looks at the body where the recorder takes down the keys and the view: just before the step.
    std::function<void(long long)> takeDown = w->beforePlayerStep;
    w->beforePlayerStep = [&](long long t) {
        takeDown(t);
        hands.ticked();
        pilot.step(t);
    };
    // The real pointer rests at the centre, where the match keeps it: only the pilot's hand moves the view.
    SDL_WarpMouseInWindow(universeWin, 400, 300);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    w->run();
    ByHand r;
    r.endTick = w->endTick;
    r.result = w->result;
    std::ostringstream said;
    r.replayPath = finishRecording(recording, *w, map, said);
    r.replay = readFile(r.replayPath);
    r.log = pilot.log;
    r.missed = pilot.missed;
    r.linesRead = hands.linesRead;
    w.reset();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return r;
}

// The walkthrough as the script reader plays it headless (--simulate --actions --human): its summary line.
std::string playByScript(const std::string& map, const std::string& actions, long long ticks) {
    std::ostringstream out, err;
    runCommandLine(parseCommandLine({"--simulate", map, "--ticks", std::to_string(ticks), "--actions", actions,
                                     "--human", "--seed", std::to_string(kSeed)}),
                   out, err);
    return out.str();
}
}  // namespace

class WalkthroughByHand : public testing::TestWithParam<const char*> {};

TEST_P(WalkthroughByHand, WinsOnTheWindowAndItsReplayVerifies) {
    showMatchWindow();
    gameOptions.setString("SHADOWS", "0");

    const std::string name = GetParam();
    MissionBuilder builder;
    std::unique_ptr<World> built = builder.build(readFile(kMissions + name + ".txt"));
    ASSERT_TRUE(built) << builder.error;
    ScratchDir dir;
    std::filesystem::create_directories(dir.file("Campaign"));
    const std::string map = "Campaign/" + builder.title;
    ASSERT_TRUE(built->write(dir.file(map)));
    built.reset();
    ActionScript walkthrough;
    std::string why;
    ASSERT_TRUE(walkthrough.load(kMissions + name + ".actions", why)) << why;

    ByHand hand;
    std::string byScript, verified;
    {
        InFolder in(dir.path());
        byScript = playByScript(map, kMissions + name + ".actions", builder.limit);
        hand = playByHand(map, walkthrough, builder.limit + 1);
        ASSERT_FALSE(hand.replayPath.empty());
        std::ostringstream out, err;
        EXPECT_EQ(verifyReplay(hand.replayPath, out, err), 0) << err.str();
        verified = out.str();
    }
    gameOptions.properties.erase("SHADOWS");
    universeWin = nullptr;
    std::string acts;
    for (const std::string& l : hand.log) acts += "  " + l + "\n";
    std::cout << builder.title << ": played by hand to result " << hand.result << " in tick " << hand.endTick
              << ", by the script reader to result " << summaryValue(byScript, "result") << " in tick "
              << summaryValue(byScript, "ticks") << " (limit " << builder.limit << ")\n"
              << acts;
    // Kept where a person can watch it: cd build/game && ./vovudid --replay ../testwork/replays/<mission>.replay
    std::filesystem::create_directories("replays");
    std::ofstream("replays/" + name + ".replay") << hand.replay;

    // Every act of the walkthrough was done by the hands and took; the dialogs were read and the mission won in time.
    EXPECT_EQ(hand.missed, 0) << acts;
    EXPECT_EQ(hand.result, 1) << acts;
    EXPECT_LE(hand.endTick, builder.limit);
    EXPECT_GT(hand.linesRead, 0);
    EXPECT_EQ(summaryValue(byScript, "result"), 1) << byScript;
    // The replay is the input's, not the script's: walking keys, views and tool choices, and no body put anywhere.
    for (const char* verb : {" move ", " look ", " tool "})
        EXPECT_NE(hand.replay.find(verb), std::string::npos) << verb;
    EXPECT_EQ(hand.replay.find(" goto "), std::string::npos);
    EXPECT_NE(hand.replay.find("\nresult 1\n"), std::string::npos);
    EXPECT_NE(hand.replay.find("\nend " + std::to_string(hand.endTick) + "\n"), std::string::npos);
    // And --verify plays it headless to the same victory at the same tick.
    std::istringstream lines(verified);
    std::string summary, last;
    std::getline(lines, summary);
    std::getline(lines, last);
    EXPECT_EQ(summaryValue(summary, "result"), 1) << verified;
    EXPECT_EQ(summaryValue(summary, "ticks"), hand.endTick) << verified;
    EXPECT_EQ(last, "verified") << verified;
}

INSTANTIATE_TEST_SUITE_P(Campaign, WalkthroughByHand,
                         testing::Values("01_landing", "02_power", "05_green_fire", "06_quarry", "08_blueprints"));
