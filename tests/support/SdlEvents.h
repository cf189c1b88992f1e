// Synthesized window events for the tests that drive the input handlers and the match loop.
#pragma once

#include <SDL2/SDL.h>

inline SDL_Event keyEvent(SDL_Keycode k, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
}

// A press of a mouse button at a window position.
inline SDL_Event mouseDown(Uint8 button, int x = 400, int y = 300) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The pointer moved to a window position (the match's mouse look measures it from the window's middle), by
// (xrel, yrel) since the last motion.
inline SDL_Event mouseMotion(int x, int y, int xrel, int yrel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    return e;
}
// A motion to (x, y) from the centre of an 800 x 600 window, where the game keeps the pointer.
inline SDL_Event mouseMotion(int x, int y) { return mouseMotion(x, y, x - 400, y - 300); }
