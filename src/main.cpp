// Entry point: opens the window and GL context, prepares the shared tables, runs the game, tears it down.
#include "app/CommandLine.h"
#include "app/GameFolders.h"
#include "app/GameManager.h"
#include "app/KeyBindings.h"
#include "app/GameOptions.h"
#include "app/QuickMatch.h"
#include "app/ReplayRun.h"
#include "app/Globals.h"
#include "app/SaveNotice.h"
#include "world/SafeFile.h"
#include "graphics/GLCheck.h"
#include "graphics/GLHelp.h"
#include "graphics/ShaderHelp.h"
#include "graphics/Sound.h"
#include "graphics/Textures.h"
#include "world/Block.h"
#include "world/MatchRandom.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>

namespace {
// Saves killed half-way leave hidden temporary files; a new run clears those of runs that are gone.
void removeLeftovers() {
    for (const std::string& folder : savingFolders(gameFolders())) removeStaleTemporaries(folder);
}

// Which files are whose, said once: a player who finds no settings where they looked learns where they are.
void sayFolders() { std::cerr << folderSummary(gameFolders()) << std::endl; }

// Help, version and the headless modes: no SDL, no window, no sound. Their standard output is the documented
// text alone; the loading chatter of maps and worlds goes to standard error.
int runWithoutWindow(const CommandLine& commandLine) {
    if (commandLine.mode == CommandLine::Simulate || commandLine.mode == CommandLine::Generate ||
        commandLine.mode == CommandLine::Verify)
        sayFolders();
    if (commandLine.mode == CommandLine::Simulate || commandLine.mode == CommandLine::Generate) removeLeftovers();
    std::ostream out(std::cout.rdbuf());
    std::cout.rdbuf(std::cerr.rdbuf());
    const int code = runCommandLine(commandLine, out, std::cerr);
    out.flush();
    std::cout.rdbuf(out.rdbuf());
    return code;
}

// One line naming what failed, then out: nothing can be drawn without the window, its context and GLEW.
int startFailed(const char* what, const char* why) {
    std::fprintf(stderr, "%s: %s\n", what, why && *why ? why : "no reason given");
    return 1;
}
}  // namespace

extern "C" int SDL_main(int argc, char** argv) {
    // Help, version and the headless modes run before SDL, a window or GL exist; a preview needs them.
    CommandLine commandLine = parseCommandLine(argc, argv);
    useGameFolders(chooseGameFolders(processClues()));
    gameOptions = GameOptions(gamePath(GameFile::Settings));
    if (!opensWindow(commandLine)) return runWithoutWindow(commandLine);

    removeLeftovers();
    gameOptions.dropBadNumbers(std::cerr);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return startFailed("Unable to init SDL", SDL_GetError());
    std::atexit(SDL_Quit);
    // With no display SDL falls back to drivers that draw nowhere: the game would run on, unseen, for ever.
    // Only a player who asks for such a driver by name gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        const char* display = std::getenv("DISPLAY");
        const std::string why = std::string("no display to open the window on (DISPLAY is ") +
                                (display ? "\"" + std::string(display) + "\"" : "not set") + ")";
        return startFailed("Unable to start video", why.c_str());
    }
    sayFolders();
    // A folder that cannot be written costs the saves made there, never the game.
    const std::vector<FolderTrouble> folderTrouble = prepareGameFolders(gameFolders());
    for (const FolderTrouble& t : folderTrouble) std::cerr << t.line << std::endl;
    // Sound comes up once there is a display, before the window as it always has; a preview is silent.
    if (commandLine.mode != CommandLine::Preview) {
        soundManager.loadLibrary(gamePath(GameFile::Sounds));
        soundManager.openDevice();
    }

    bool fullscreen = gameOptions.getBool("FULLSCREEN", false);
    int yres = gameOptions.getInt("YRES", 600);
    int xres = gameOptions.getInt("XRES", 800);
    Uint32 flags = SDL_WINDOW_OPENGL | (fullscreen ? SDL_WINDOW_FULLSCREEN : 0);
    SDL_Window* win =
        SDL_CreateWindow("Vov Udid v0.96", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, xres, yres, flags);
    if (!win) {
        const std::string why = std::string(SDL_GetError()) + " (a " + std::to_string(xres) + "x" +
                                std::to_string(yres) + " window)";
        return startFailed("Unable to start video", why.c_str());
    }
    loadIcon(gamePath(GameFile::Textures) + "/DuvaZudo.bmp", win);
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx) return startFailed("Unable to create an OpenGL context", SDL_GetError());
    GLenum glewErr = glewInit();
    // A context made through EGL has no GLX display, yet GLEW has loaded every GL entry point by then; the
    // feature check below decides whether they are enough.
    if (glewErr != GLEW_OK && glewErr != GLEW_ERROR_NO_GLX_DISPLAY)
        return startFailed("Unable to initialise GLEW", reinterpret_cast<const char*>(glewGetErrorString(glewErr)));
    if (!checkGLFeatures(gamePath(GameFile::Shaders), std::cout, std::cerr)) return 1;

    loadTextures(gamePath(GameFile::Textures));
    if (!setupGL(gamePath(GameFile::Shaders))) {
        std::fprintf(stderr, "Cannot draw without the game's shader programs; reinstall the Shaders folder\n");
        return 1;
    }
    setupUniforms();
    setupBlockAttribs();
    if (commandLine.seeded) fixMatchSeed(commandLine.seed);

    soundManager.setVolume(gameOptions.getFloat("VOL", 0.5f));
    // A misspelt key binding is named now, not at the first key press.
    for (const ActionInfo& a : keyActions()) boundKey(a.action);
    universeWin = win;

    int code = 0;
    if (commandLine.mode == CommandLine::Preview) {
        code = runPreview(commandLine, win, std::cout, std::cerr);
    } else if (commandLine.mode == CommandLine::Replay) {
        code = watchReplay(commandLine.replay, win, std::cout, std::cerr);
    } else if (commandLine.mode == CommandLine::Play) {
        // The menus and everything they own go while the GL context still exists, so their GL objects die with it.
        GameManager game(win);
        // Said on the screen once, where the player starts: what the first folder that takes no files costs.
        if (!folderTrouble.empty()) setSaveNotice(game.mainMenu, folderTrouble.front().lost);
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
