// The process-wide pointers that reach the window and the game manager.
#pragma once

struct SDL_Window;
class GameManager;

extern SDL_Window* universeWin;
extern GameManager* mainGame;
