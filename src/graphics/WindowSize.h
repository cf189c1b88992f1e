// The window's size as it is now, and following it: a resize, a maximise or fullscreen (F11) changes what the
// scene, the HUD, the panels and the menus are drawn at, without a restart.
#pragma once

#include <functional>

struct SDL_Window;

struct WindowSize {
    int w = 800, h = 600;
};

// The smallest window the HUD and the menus are laid out for: a larger one scales them up, none shrinks them.
constexpr int kMinWindowW = 800, kMinWindowH = 600;

// The size now: the settings' XRES and YRES until the window has said otherwise.
WindowSize windowSize();
// The window now has this size; drawing follows from its next frame.
void setWindowSize(int w, int h);
// Goes up with every size set, so a drawing loop can tell the size changed since it last looked.
unsigned windowSizeChanges();

// Follows `win`: its size changes come in through SDL's event watch, and F11 asks for fullscreen or back. `keep`
// is told each fullscreen state chosen, to keep it for the next start.
void followWindow(SDL_Window* win, std::function<void(bool)> keep);
// Once a frame, before drawing: applies a fullscreen toggle asked for, and when the size changed, the viewport and
// the programs' projections. Needs the window's context.
void fitToWindow();
// Shows the frame drawn (the buffer swap), then fits the next one to the window.
void showFrame(SDL_Window* win);
