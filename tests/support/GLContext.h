// A hidden SDL window with a GL context for the GL tests (run under Xvfb).
#pragma once

struct SDL_Window;

// Opens the window and context on first use and keeps them for the whole test process.
SDL_Window* testWindow();
