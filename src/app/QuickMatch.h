// A match started from the command line (--play MAP, --skirmish) on the game window, without the menus.
#pragma once

#include <iosfwd>

class CommandLine;
struct SDL_Window;

// Builds the world (the map at difficulty factor 1, or a generated skirmish world), runs its match to the end
// screen and returns the process's exit code: 0 after a match, 1 when the map cannot be played.
int playQuickMatch(const CommandLine& c, SDL_Window* win, std::ostream& out, std::ostream& err);
