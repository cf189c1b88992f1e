#include "graphics/WindowSize.h"

#include "app/GameOptions.h"
#include "graphics/ShaderHelp.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <atomic>

namespace {
bool known = false;
WindowSize now;
std::atomic<unsigned> changes{0};
std::atomic<bool> toggleWanted{false};
SDL_Window* followed = nullptr;
std::function<void(bool)> keeper;
unsigned fitted = 0;

// Sees every event as it is queued, whichever loop reads the queue: the menus, a match, a dialog, a panel.
int watch(void*, SDL_Event* e) {
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        setWindowSize(e->window.data1, e->window.data2);
    if (e->type == SDL_KEYDOWN && e->key.keysym.sym == SDLK_F11 && !e->key.repeat) toggleWanted = true;
    return 1;
}
}  // namespace

WindowSize windowSize() {
    if (known) return now;
    return {gameOptions.getInt("XRES"), gameOptions.getInt("YRES")};
}

void setWindowSize(int w, int h) {
    if (w < 1 || h < 1) return;
    known = true;
    now = {w, h};
    ++changes;
}

unsigned windowSizeChanges() { return changes; }

void followWindow(SDL_Window* win, std::function<void(bool)> keep) {
    followed = win;
    keeper = std::move(keep);
    int w = 0, h = 0;
    SDL_GetWindowSize(win, &w, &h);
    setWindowSize(w, h);
    fitted = changes;
    SDL_SetWindowMinimumSize(win, kMinWindowW, kMinWindowH);
    SDL_AddEventWatch(watch, nullptr);
}

void fitToWindow() {
    if (followed && toggleWanted.exchange(false)) {
        const bool full = (SDL_GetWindowFlags(followed) & SDL_WINDOW_FULLSCREEN) == 0;
        // The desktop's own mode: no mode switch, so the toggle is at once and the size comes back as an event.
        SDL_SetWindowFullscreen(followed, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        int w = 0, h = 0;
        SDL_GetWindowSize(followed, &w, &h);
        setWindowSize(w, h);
        if (keeper) keeper(full);
    }
    if (followed) {
        // The window's own word, each frame: a size event can come before the one it undoes (fullscreen and back
        // with no window manager), and the last one heard is not always the size the window has.
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(followed, &w, &h);
        if (w != now.w || h != now.h) setWindowSize(w, h);
    }
    if (fitted == changes) return;
    fitted = changes;
    glViewport(0, 0, now.w, now.h);
    setProjections();
}

void showFrame(SDL_Window* win) {
    SDL_GL_SwapWindow(win);
    fitToWindow();
}
