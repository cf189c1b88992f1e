// The input handlers: each drains the window's event queue into the player, the world, a panel or a dialog.
#pragma once

#include <set>
#include <string>

union SDL_Event;
class Player;
class World;
class StatusScreen;
class Dialog;

// In a match, before each tick (also the pause and end screens, whose panel then takes the events).
// `quit` is the match result: 2 when the window closes, -1 when the player asks for the pause screen.
void gameInput(int& quit, Player& p);
// In the map editor, after each editor tick; the same `quit` as gameInput.
void editorInput(int& quit, Player& p);
// While a world panel is open; gameInput and editorInput hand over to it.
void statusInput(int& quit, Player& p);
// The main menu loop: `quit` becomes 1 when the window closes and -1 on Escape (back, or quit from the main menu).
void menuInput(int& quit, StatusScreen* s);
// The dialog loop: a fresh key or click advances; Escape sets `quit` to 1, the window closing to 2. Keys let go
// during the dialog still stop the player's walk.
void dialogInput(int& quit, Dialog* d, Player* p = nullptr);
// The keys (key codes) and mouse buttons (Dialog::buttonId) held down right now; none without a window.
std::set<int> inputsHeld();

// One event each; the functions above poll the queue and call these. Tests feed them directly.
// The name the editor offers to save under: the open map's own, or "test" for a map never saved.
std::string saveAsName(const World& w);
void gameEvent(int& quit, Player& p, const SDL_Event& e);
void editorEvent(int& quit, Player& p, const SDL_Event& e);
void statusEvent(int& quit, Player& p, const SDL_Event& e);
void menuEvent(int& quit, StatusScreen* s, const SDL_Event& e);
void dialogEvent(int& quit, Dialog* d, const SDL_Event& e, Player* p = nullptr);
