// The game's command line: the options read before any window opens, and the headless modes they start.
#pragma once

#include "world/WorldMaker.h"

#include <iosfwd>
#include <string>
#include <vector>

class World;
struct SDL_Window;

class CommandLine {
public:
    // Play is the main menu; PlayMap and Skirmish go straight into a match on a window.
    // Verify replays a recorded match headless; Replay plays it back on the window; Resume goes on with an
    // unfinished one.
    enum Mode { Play, Help, Version, Simulate, Generate, Preview, PlayMap, Skirmish, Verify, Replay, Resume, Invalid };
    Mode mode = Play;
    bool seeded = false;
    unsigned int seed = 0;
    std::string map;   // --simulate MAP, --preview MAP, --play MAP
    std::string out;   // --generate OUT, --preview ... OUT.png
    std::string save;  // --simulate ... --save OUT
    std::string actions;  // --simulate ... --actions FILE
    std::string replay;  // --verify FILE, --replay FILE, --resume FILE
    std::string record;  // --simulate ... --record FILE
    bool human = false;  // --human: the actions must keep to what a person could do
    double stretch = 1;  // --stretch F: every action's tick times F
    long long ticks = -1;
    int difficulty = 2;  // index into the five mission factors; 2 is a factor of 1
    skirmishSettings settings;
    std::string error;  // what was wrong, for Invalid
};

// Reads the options after the program name; never exits, never prints.
CommandLine parseCommandLine(const std::vector<std::string>& args);
CommandLine parseCommandLine(int argc, char** argv);
std::string helpText();
std::string versionText();

// result=R ticks=T minds=M murk=C murkStrength=S ship=0|1 health=H energy=E matter=A gens=G caps=P relays=L sensors=N
std::string simulationSummary(World& w, long long ticks);

// True for the modes that need the window: the menu, the two straight starts into a match, a preview,
// watching a replay and going on with an unfinished match.
bool opensWindow(const CommandLine& c);

// Runs a mode other than Play (help, version, a headless simulation or generation, or the parse error)
// and returns the process's exit code. Block types and the random seed are set up here.
int runCommandLine(const CommandLine& c, std::ostream& out, std::ostream& err);
// --preview: one frame of the map from its player position into a PNG. Needs the window's GL context
// with textures and programs loaded, which the entry point sets up before calling it.
int runPreview(const CommandLine& c, SDL_Window* window, std::ostream& out, std::ostream& err);
