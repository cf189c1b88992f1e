// Entry point: opens the window and GL context, prepares the shared tables, runs the game, tears it down.
#include "app/CommandLine.h"
#include "app/GameManager.h"
#include "app/KeyBindings.h"
#include "app/GameOptions.h"
#include "app/QuickMatch.h"
#include "app/Globals.h"
#include "graphics/GLHelp.h"
#include "graphics/ShaderHelp.h"
#include "graphics/Sound.h"
#include "graphics/Textures.h"
#include "world/Block.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

extern "C" int SDL_main(int argc, char** argv) {
    // Help, version and the headless modes run before SDL, a window or GL exist; a preview needs them.
    CommandLine commandLine = parseCommandLine(argc, argv);
    if (!opensWindow(commandLine)) return runCommandLine(commandLine, std::cout, std::cerr);

    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::printf("Unable to init SDL: %s\n", SDL_GetError());
        return 1;
    }
    std::atexit(SDL_Quit);

    bool fullscreen = gameOptions.getBool("FULLSCREEN", false);
    int yres = gameOptions.getInt("YRES", 600);
    int xres = gameOptions.getInt("XRES", 800);
    Uint32 flags = SDL_WINDOW_OPENGL | (fullscreen ? SDL_WINDOW_FULLSCREEN : 0);
    SDL_Window* win =
        SDL_CreateWindow("Vov Udid v0.96", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, xres, yres, flags);
    if (win) loadIcon("Textures\\DuvaZudo.bmp", win);
    SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : nullptr;
    GLenum glewErr = glewInit();
    if (glewErr != GLEW_OK) std::fprintf(stderr, "Error: %s\n", glewGetErrorString(glewErr));

    // Without a context every GL entry point is null; the window check below then reports and stops.
    if (ctx) {
        loadTextures();
        setupGL();
        setupUniforms();
    }
    setupBlockAttribs();
    std::srand(commandLine.seeded ? commandLine.seed : static_cast<unsigned>(std::time(nullptr)));

    if (!win) {
        std::printf("Unable to start video: %s\n", SDL_GetError());
        std::printf("%dx%d\n", xres, yres);
        return 1;
    }
    soundManager.setVolume(gameOptions.getFloat("VOL", 0.5f));
    // A misspelt key binding is named now, not at the first key press.
    for (const ActionInfo& a : keyActions()) boundKey(a.action);
    universeWin = win;

    int code = 0;
    if (commandLine.mode == CommandLine::Preview) {
        code = runPreview(commandLine, win, std::cout, std::cerr);
    } else if (commandLine.mode == CommandLine::Play) {
        // The menus and everything they own go while the GL context still exists, so their GL objects die with it.
        GameManager game(win);
        mainGame = &game;
        game.run();
        mainGame = nullptr;
    } else {
        code = playQuickMatch(commandLine, win, std::cout, std::cerr);
        std::cout.flush();
    }

    shutdownGL();
    unloadTextures();
    SDL_GL_DeleteContext(ctx);
    std::printf("Exited cleanly\n");
    std::fflush(stdout);
    return code;
}

int main(int argc, char** argv) { return SDL_main(argc, argv); }
