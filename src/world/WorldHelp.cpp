// The help over the frozen view: the match stands still until any key or click.
#include "app/Globals.h"
#include "render/HelpOverlay.h"
#include "world/World.h"
#include "graphics/WindowSize.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

void World::help() {
    helpWanted = false;
    // The pointer is free while the help is up: looking starts again from where the view is.
    player.lookResumed = true;
    if (!SDL_GL_GetCurrentContext()) return;
    // The release of a key held now would come while the help is up and be lost: stand still instead.
    player.iVel = vec3(0, 0, 0);
    player.run = false;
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
    player.lookResumed = true;
    if (!SDL_GL_GetCurrentContext()) return;
    player.iVel = vec3(0, 0, 0);
    player.run = false;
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
        SDL_GL_SwapWindow(universeWin);
        SDL_Delay(30);
    }
}
