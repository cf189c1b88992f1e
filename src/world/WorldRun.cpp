// The match loop on screen: one tick per iteration held to 60 a second, the pause screen and the end screen.
#include "ui/Input.h"
#include "ui/StatusScreen.h"
#include "world/FramePacer.h"
#include "world/World.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <map>
#include <string>

namespace {
double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void waitMs(double ms) {
    if (ms >= 1) SDL_Delay(static_cast<Uint32>(ms));
}
}  // namespace

unsigned int World::run() {
    long long counter = 0;
    int endFlag = 0;
    FramePacer pacer;
    while (result == 0) {
        ++counter;
        const auto start = std::chrono::steady_clock::now();
        if (editorMode) {
            editorTick(counter);
            editorInput(result, player);
        } else {
            gameInput(result, player);
            tick(counter);
        }
        const bool drew = !pacer.skip;
        if (drew) render(counter);
        waitMs(pacer.iterationDone(millisecondsSince(start), drew));
        if (result == -1) pause(counter);
    }
    if (result == 1) fireEvents(-1);
    setBlock(1, 1, 1, 14, 0);

    auto* end = new StatusScreen(result == 1 ? "Victory" : "Failure", vec3(0, 0, 0));
    end->addButton(SButton("Back to Menu", {{0, "asept"}, {1, "unsept"}}, &endFlag, 2, 0));
    setStatusScreen(this, end);
    while (endFlag == 0) {
        const auto start = std::chrono::steady_clock::now();
        ++counter;
        gameInput(endFlag, player);
        player.health -= 1;
        render(counter);
        if (!getStatusScreen(this)) break;
        waitMs(pacer.iterationDone(millisecondsSince(start), true));
    }
    return result == 1 ? static_cast<unsigned int>(counter) : 0;
}

void World::pause(long long count) {
    setBlock(0, 0, 0, 14, 0);
    int quit = 0, resume = 0;
    const std::map<int, std::string> tex = {{0, "button"}, {1, "unbutton"}};
    auto* panel = new StatusScreen("Paused", vec3(0, 0, 0));
    panel->addButton(SButton("Quit", tex, &quit, 2, 0));
    panel->addButton(SButton("Resume", tex, &resume, 2, 0));
    setStatusScreen(this, panel);
    while (quit == 0 && resume == 0) {
        gameInput(quit, player);
        render(count);
        if (!getStatusScreen(this)) {
            // Escape closed the panel: back to the match.
            result = 0;
            return;
        }
        SDL_Delay(50);
    }
    if (quit) result = 2;
    if (resume) result = 0;
    setStatusScreen(this, nullptr);
}
