/*
 * Opens one hidden 800x600 SDL window with a GL context for the GL tests, aborting the run if SDL
 * or the window fails.
 */
#include "support/GLContext.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

SDL_Window* testWindow() {
    static SDL_Window* win = nullptr;
    // Later calls return the first window unchanged.
    if (win) return win;
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        std::abort();
    }
    win = SDL_CreateWindow("Vov Udid tests", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!win) {
        std::fprintf(stderr, "SDL_CreateWindow failed: %s\n", SDL_GetError());
        std::abort();
    }
    // Default attributes, as the game asks for them: a compatibility context.
    SDL_GL_CreateContext(win);
    // GLEW needs the context current first, to load GL functions.
    glewInit();
    std::printf("GL_VERSION: %s\nGL_RENDERER: %s\n", glGetString(GL_VERSION), glGetString(GL_RENDERER));
    return win;
}
