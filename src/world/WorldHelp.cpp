// The help over the frozen view: the match stands still until any key or click.
#include "app/Globals.h"
#include "render/HelpOverlay.h"
#include "world/World.h"
#include "graphics/WindowSize.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

namespace {
// An overlay over the frozen view (the help, the dialog log) is about to show: false with no window to show it on.
bool freezeForOverlay(Player& player) {
    // The pointer is free while it is up: looking starts again from where the view is.
    player.lookResumed = true;
    if (!SDL_GL_GetCurrentContext()) return false;
    // The release of a key held now would come while it is up and be lost: stand still instead.
    player.iVel = vec3(0, 0, 0);
    player.run = false;
    return true;
}
}  // namespace

void World::help() {
    helpWanted = false;
    if (!freezeForOverlay(player)) return;
    bool open = true;
    while (open) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) result = 2;
            if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && !e.key.repeat) || e.type == SDL_MOUSEBUTTONDOWN)
                open = false;
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderForDialog();
        drawHelpOverlay(editorMode);
        showFrame(universeWin);
        SDL_Delay(30);
    }
}

void World::showLog() {
    logWanted = false;
    if (!freezeForOverlay(player)) return;
    int scroll = 0;
    bool open = true;
    while (open) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) result = 2;
            open = open && dialogLogEvent(e, scroll);
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderForDialog();
        drawLinesOverlay(dialogLogLayout(dialogLog, scroll));
        showFrame(universeWin);
        SDL_Delay(30);
    }
}
