// The match loop on a real window: its pace, its ending, victory events and dialogs inside a tick.
#include "app/GameOptions.h"
#include "app/Globals.h"
#include "graphics/GraphicsFixture.h"
#include "support/TestSupport.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

// A stand-in for a mind (class id 1) or the ship (2) that runs a callback every tick.
class Probe : public ActiveBlock {
public:
    int id;
    std::function<void(long long)> onTick;
    Probe(World* w, int id) : ActiveBlock(w), id(id) {}
    void update(long long tick) override {
        if (onTick) onTick(tick);
    }
    int getType() override { return id; }
    int getBlock() override { return id == 1 ? 5 : 14; }
    void render(unsigned int) override {}
    void onClick() override {}
};

// Clicks where the third row of a panel sits, every 50 ms, until stopped: harmless in the match
// (nothing is under the reticle), it advances dialogs and presses "Back to Menu" on a victory's end screen (under
// the time and "Retry"). Given a
// tick count the match advances, it clicks only while the count stands still (a dialog or the end screen
// holds the loop): a click in the match is a press that holds back a lesson falling due.
class Clicker {
public:
    explicit Clicker(const std::atomic<long long>* ticks = nullptr)
        : worker([this, ticks] {
              long long seen = -1;
              Clock::time_point since = Clock::now();
              while (!stop) {
                  if (ticks) {
                      const long long now = ticks->load();
                      if (now != seen) {
                          seen = now;
                          since = Clock::now();
                      }
                      if (Clock::now() - since < std::chrono::milliseconds(300)) {
                          std::this_thread::sleep_for(std::chrono::milliseconds(20));
                          continue;
                      }
                  }
                  // A whole click, press and release: a dialog line takes only a fresh press.
                  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                      SDL_Event e{};
                      e.type = type;
                      e.button.button = SDL_BUTTON_LEFT;
                      e.button.x = 320;
                      e.button.y = 171;
                      SDL_PushEvent(&e);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              }
          }) {}
    ~Clicker() {
        stop = true;
        worker.join();
    }

private:
    std::atomic<bool> stop{false};
    std::thread worker;
};

std::vector<long long> firedAt;
void recordVictoryEvent(Event*, World*) { firedAt.push_back(-1); }
}  // namespace

TEST(MatchLoop, NeverOutrunsSixtyTicksASecondAndEndsInVictoryWithItsEvents) {
    ensureBlockTypes();
    showMatchWindow();
    gameOptions.setString("SHADOWS", "0");  // the software renderer draws a frame well inside 1/60 s then
    World w(30, 20, 30, universeWin);
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z) w.setBlockAndUpdate(x, 0, z, 3, 0);
    w.player.setPos(vec3(15, 6, 15));
    auto* mind = new Probe(&w, 1);
    auto* ship = new Probe(&w, 2);
    w.setActiveBlockAndUpdate(5, 1, 5, mind);
    w.setActiveBlockAndUpdate(25, 1, 25, ship);
    Clock::time_point at30, at120;
    std::atomic<long long> ticked{0};
    mind->onTick = [&](long long t) {
        ticked = t;
        if (t == 30) at30 = Clock::now();
        if (t == 120) at120 = Clock::now();
        if (t == 150) mind->alive = false;  // the last mind dies: victory
    };
    Event talk;  // two lines at tick 130, clicked through: no press comes before, so it shows on time
    talk.activate = &displayDialog;
    talk.time = 130;
    talk.items.emplace_back("Vovka", "The murk moves.", "face1");
    talk.items.emplace_back("Vovka", "Hold the line.", "face1");
    Event silent;  // made in the editor, never given a line: over at once
    silent.activate = &displayDialog;
    silent.time = 20;
    Event won;
    won.activate = &recordVictoryEvent;
    won.time = -1;
    w.events = {talk, silent, won};
    firedAt.clear();

    unsigned int ticks;
    {
        Clicker clicker(&ticked);
        ticks = w.run();
    }
    gameOptions.properties.erase("SHADOWS");
    double rate = 90 / std::chrono::duration<double>(at120 - at30).count();
    std::printf("match pace: %.1f ticks per second\n", rate);
    // Never faster than the display's sixty; slower only when drawing itself takes longer than 1/60 s.
    EXPECT_LT(rate, 63);
    EXPECT_EQ(w.getResult(), 1);
    // The victory's tick (the mind died in 150 and went, winning the match, in the next), not counting the end
    // screen's frames: a best time must not depend on how long the player looked at "Victory".
    EXPECT_EQ(ticks, 151u);
    EXPECT_EQ(w.endTick, 151);
    EXPECT_EQ(firedAt, (std::vector<long long>{-1}));
    EXPECT_TRUE(w.events.empty());
    EXPECT_EQ(w.lastDialogAt, 130);
    // The seconds the dialog stood open inside tick 130 were no slow frame: the scene kept the window's size.
    EXPECT_FLOAT_EQ(w.renderScale.scale, 1.0f);
    EXPECT_EQ(w.player.health, 100);  // a victory's end screen does not drain it red, as a failure's does
    universeWin = nullptr;
}

namespace {
std::vector<unsigned char> sceneAtFirstEvent;
void captureScene(Event*, World* w) {
    sceneAtFirstEvent.assign(static_cast<size_t>(800) * 600 * 4, 0);
    glBindTexture(GL_TEXTURE_2D, w->sceneTexture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, sceneAtFirstEvent.data());
    w->result = 2;
}
}  // namespace

TEST(MatchLoop, AnOpeningDialogStandsOverTheWorldNotAnEmptyImage) {
    ensureBlockTypes();
    showMatchWindow();
    World w(30, 20, 30, universeWin);
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z) w.setBlockAndUpdate(x, 0, z, 3, 0);
    w.player.setPos(vec3(15, 6, 15));
    Event opening;
    opening.activate = &captureScene;
    opening.time = 1;
    w.events = {opening};
    sceneAtFirstEvent.clear();
    {
        Clicker clicker;  // leaves the end screen
        w.run();
    }
    ASSERT_FALSE(sceneAtFirstEvent.empty());
    // Without a frame before tick 1 the image is empty; with one it holds the view: sky above, ground below.
    auto pixel = [](int x, int y) { return &sceneAtFirstEvent[(static_cast<size_t>(y) * 800 + x) * 4]; };
    int lit = 0;
    for (size_t i = 0; i < sceneAtFirstEvent.size(); i += 4)
        if (sceneAtFirstEvent[i] + sceneAtFirstEvent[i + 1] + sceneAtFirstEvent[i + 2] > 30) ++lit;
    EXPECT_GT(lit, 800 * 600 / 2);
    const unsigned char* top = pixel(400, 590);
    const unsigned char* bottom = pixel(400, 10);
    EXPECT_NE(std::vector<int>(top, top + 3), std::vector<int>(bottom, bottom + 3));
    universeWin = nullptr;
}
