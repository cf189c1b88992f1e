// --replay: a recorded match played back on the window from the player's own view, HUD and dialogs included.
#include "app/Globals.h"
#include "app/ReplayRun.h"
#include "play/MatchStep.h"
#include "graphics/Sound.h"
#include "ui/Dialog.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <iostream>

namespace {
bool leaving = false;
int speed = 1;

// A replay's dialog shows each line for a while (shorter at a higher speed) and goes on by itself; Escape or
// closing the window leaves the replay.
void watchDialog(Event* e, World* w) {
    if (e->items.empty() || leaving) return;
    Dialog d;
    for (const DialogItem& item : e->items) d.addItem(item);
    d.open(SDL_GetTicks(), {});
    Uint32 lineAt = SDL_GetTicks();
    while (!d.done && !leaving) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_QUIT || (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_ESCAPE)) leaving = true;
        }
        if (SDL_GetTicks() - lineAt > static_cast<Uint32>(2500 / speed)) {
            SDL_Event next{};
            next.type = SDL_KEYDOWN;
            next.common.timestamp = SDL_GetTicks();
            d.keyInput(next);
            lineAt = SDL_GetTicks();
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        w->renderForDialog();
        d.render();
        SDL_GL_SwapWindow(universeWin);
        SDL_Delay(16);
    }
}

// One short line over the view: the speed, where the replay is, and the keys (the line has room for about 45
// letters at the HUD's size).
std::string status(bool paused, long long t, long long end) {
    return "Replay " + (paused ? std::string("paused") : std::to_string(speed) + "x") + "  " + std::to_string(t) + "/" +
           std::to_string(end) + "  Space +/- Esc";
}
}  // namespace

int watchReplay(const std::string& path, SDL_Window* window, std::ostream& out, std::ostream& err) {
    ActionScript script;
    if (!loadReplay(path, script, err)) return 1;
    const ReplayHeader& h = script.header;
    std::unique_ptr<World> w = replayWorld(path, script, window, err);
    if (!w) return 1;
    out << "Watching " << path << std::endl;
    MatchStepper stepper(*w, scriptActs(script));
    dialogLoop = watchDialog;
    leaving = false;
    speed = 1;
    glClearColor(0.5f, 0.5f, 1, 1);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_GL_SetSwapInterval(1);
    w->shadowSlices = 32;
    bool paused = false, ended = false;
    long long t = 0;
    while (!leaving) {
        const Uint32 start = SDL_GetTicks();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) leaving = true;
            if (e.type != SDL_KEYDOWN || e.key.repeat) continue;
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_ESCAPE) leaving = true;
            if (k == SDLK_SPACE) paused = !paused;
            if (k == SDLK_PLUS || k == SDLK_EQUALS || k == SDLK_KP_PLUS) speed = std::min(8, speed * 2);
            if (k == SDLK_MINUS || k == SDLK_KP_MINUS) speed = std::max(1, speed / 2);
        }
        for (int i = 0; i < speed && !paused && !leaving && w->result == 0 && t < h.endTick; ++i) {
            if (stepper.step(++t) != MatchStepper::Played) {
                err << "The replay drifts from the match recorded at tick " << t << std::endl;
                out << "diverged at tick " << t << std::endl;
            }
        }
        if (!ended && (w->result != 0 || t >= h.endTick)) {
            // The end screen as the player had it, without its button: Escape leaves.
            ended = true;
            if (w->result == 1) w->fireEvents(-1);
            auto* s = new StatusScreen(w->result == 1 ? "Victory" : "Failure", vec3(0, 0, 0));
            s->addLabel(SLabel("Escape leaves the replay", static_cast<int*>(nullptr), nullptr, 3));
            setStatusScreen(w.get(), s);
            out << "Replay over at tick " << t << ": " << (w->result == 1 ? "victory" : "failure") << std::endl;
        }
        if (ended) w->endScreenStep();
        // The end panel says how it ended and how to leave; the line would only run through its title.
        w->pRend.hint = ended ? "" : status(paused, t, h.endTick);
        w->pRend.hintMs = 1u << 30;
        w->render(t);
        const Uint32 took = SDL_GetTicks() - start;
        if (took < 16) SDL_Delay(16 - took);
    }
    dialogLoop = nullptr;
    setStatusScreen(w.get(), nullptr);
    SDL_ShowCursor(SDL_ENABLE);
    glClearColor(0, 0, 0, 1);
    return 0;
}
