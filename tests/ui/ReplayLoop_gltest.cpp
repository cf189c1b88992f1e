// The match loop on a real window records what the input did; the recording plays back headless to the same
// match whether the scene was drawn at full size, at half size, or with frames too slow to draw them all.
#include "app/CommandLine.h"
#include "app/GameOptions.h"
#include "app/Globals.h"
#include "app/ReplayRun.h"
#include "graphics/GraphicsFixture.h"
#include "murk/ZovaVazi.h"
#include "network/Factory.h"
#include "play/MatchStep.h"
#include "play/Replay.h"
#include "network/Ship.h"
#include "support/SdlEvents.h"
#include "support/TestSupport.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

namespace {
// The player's hands: at each tick it queues the events the next tick's input takes, so every run gets the same
// input at the same ticks however fast its frames come. It can make every tick slow, and it ends the match.
class Hands : public ActiveBlock {
public:
    bool live = false;
    int slowMs = 0;
    float scale = 1;  // the scene's size, held there whatever the frames take
    int sceneWidthAtEnd = 0;  // the scene image's width the match's last frame was drawn at
    std::atomic<bool>* ended = nullptr;
    Hands(World* w) : ActiveBlock(w) {}
    void update(long long t) override {
        if (!live) return;
        if (slowMs) std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
        if (world->renderScale.scale != scale) {
            world->renderScale.scale = scale;
            world->sizeSceneTargets();
        }
        if (t == 150) sceneWidthAtEnd = world->sceneW;
        static const std::multimap<long long, SDL_Event> plan = {
            {5, keyEvent(SDLK_w, true)},
            {30, keyEvent(SDLK_w, false)},
            {32, mouseMotion(400 + 200, 300 + 1500)},
            {35, keyEvent(SDLK_3, true)},
            {36, mouseDown(SDL_BUTTON_RIGHT)},  // place a matter block
            {40, keyEvent(SDLK_1, true)},
            {41, mouseDown(SDL_BUTTON_RIGHT)},  // dig
            {60, keyEvent(SDLK_d, true)},
            {60, keyEvent(SDLK_LSHIFT, true)},
            {80, keyEvent(SDLK_d, false)},
            {80, keyEvent(SDLK_LSHIFT, false)},
            {92, keyEvent(SDLK_ESCAPE, true)},  // closes the factory's panel
            {110, keyEvent(SDLK_SPACE, true)},
            {125, keyEvent(SDLK_SPACE, false)},
        };
        auto due = plan.equal_range(t);
        for (auto it = due.first; it != due.second; ++it) {
            SDL_Event e = it->second;
            SDL_PushEvent(&e);
        }
        if (t == 90) {
            // The factory's panel, as a left click on it opens it, and a click on its Mode button.
            world->onClick(12, 2, 22);
            StatusScreen* s = getStatusScreen(world);
            const float top = s->rowTop(static_cast<int>(s->labels.size()));
            SDL_Event press = mouseDown(SDL_BUTTON_LEFT, 360, static_cast<int>((100.0f - (top - 1.5f)) * 6.0f));
            SDL_PushEvent(&press);
        }
        if (t == 150) {
            SDL_Event close{};
            close.type = SDL_QUIT;
            SDL_PushEvent(&close);
            *ended = true;
        }
    }
    int getType() override { return 99; }
    int getBlock() override { return 14; }
    void render(unsigned int) override {}
    void onClick() override {}
};

// A stone field with the ship, a factory off to the side, a saucer mind that flies to random columns, and the hands.
std::unique_ptr<World> field(SDL_Window* win, Hands*& hands) {
    ensureBlockTypes();
    auto w = std::make_unique<World>(30, 20, 30, win);
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z)
            for (int y = 0; y < 2; ++y) w->setBlock(x, y, z, 3, 0);
    auto* ship = new Ship(w.get());
    w->theShip = ship;
    w->setActiveBlockAndUpdate(24, 2, 24, ship);
    ship->store.matter = 10;
    w->setActiveBlockAndUpdate(12, 2, 22, new Factory(w.get(), 0, 2, 0, 0, 9, {}));
    w->setActiveBlockAndUpdate(4, 8, 4, new ZovaVazi(w.get(), 5, 10, 2, 1));
    hands = new Hands(w.get());
    w->setActiveBlockAndUpdate(1, 2, 28, hands);
    w->player.setPos(vec3(15.5f, 7, 8.5f));
    w->rng.reseed(2024);
    return w;
}

struct LiveRun {
    std::string replay;
    int sceneWidth = 0;
};

LiveRun playLive(float scale, int slowMs) {
    Hands* hands = nullptr;
    std::unique_ptr<World> w = field(universeWin, hands);
    std::atomic<bool> ended{false};
    hands->live = true;
    hands->slowMs = slowMs;
    hands->ended = &ended;
    hands->scale = scale;
    ReplayRecorder rec;
    rec.header.format = 1;
    rec.header.map = "field";
    rec.attach(*w);
    // Escape on the end screen, once the match is over: back to the menu whichever end it was.
    std::atomic<bool> stop{false};
    std::thread backToMenu([&] {
        while (!ended && !stop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        while (!stop) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&e);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    // The real pointer rests at the centre, where the match keeps it: only the hands move the view.
    SDL_WarpMouseInWindow(universeWin, 400, 300);
    SDL_Delay(100);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    w->run();
    stop = true;
    backToMenu.join();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    rec.finish(*w);
    LiveRun r;
    r.replay = rec.text();
    // Not the render scale after the end screen: on a loaded machine it has adapted by then.
    r.sceneWidth = hands->sceneWidthAtEnd;
    return r;
}

// The recording played on a fresh field with no window: the summary, or "diverged at tick T".
std::string playBack(const std::string& replay, unsigned long long& hash) {
    std::istringstream in(replay);
    ActionScript script;
    std::string error;
    if (!script.parse(in, error)) return error;
    Hands* hands = nullptr;
    std::unique_ptr<World> w = field(nullptr, hands);
    MatchStepper stepper(*w, scriptActs(script));
    long long t = 0;
    while (w->result == 0 && t < script.header.endTick)
        if (stepper.step(++t) != MatchStepper::Played) return "diverged at tick " + std::to_string(t);
    hash = w->stateHash();
    return simulationSummary(*w, t);
}
}  // namespace

TEST(ReplayLoop, TheSameInputMakesTheSameMatchAtAnySceneSizeAndFramePace) {
    showMatchWindow();
    gameOptions.setString("SHADOWS", "0");
    const LiveRun full = playLive(1.0f, 0), half = playLive(0.5f, 0), slow = playLive(1.0f, 20);
    gameOptions.properties.erase("SHADOWS");
    universeWin = nullptr;

    // The input did reach the match: it walked, looked, placed, dug and pressed the factory's button, then quit.
    for (const char* verb : {" move ", " look ", " place 0 ", " dig ", " panel 12 2 22 0 1", "\n151 quit\n"})
        EXPECT_NE(full.replay.find(verb), std::string::npos) << verb << "\n" << full.replay;
    // The same input at the same ticks is the same match, checks of its state every 120 ticks and at its end
    // included, however its frames were drawn.
    EXPECT_EQ(half.replay, full.replay);
    EXPECT_EQ(slow.replay, full.replay);
    EXPECT_EQ(full.sceneWidth, 800);
    EXPECT_EQ(half.sceneWidth, 400);
    // And the recording plays back to it with no window: every check holds, to the same summary.
    unsigned long long hash = 0;
    const std::string summary = playBack(full.replay, hash);
    EXPECT_EQ(summary.rfind("result=2 ticks=151 ", 0), 0u) << summary;
    for (const LiveRun* r : {&half, &slow}) EXPECT_EQ(playBack(r->replay, hash), summary);
}
