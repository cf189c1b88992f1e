/*
 * Runs a command-line match on the game window. It checks that the map file opens, then builds a
 * fresh world for each round: either read from the map or generated from the command line's
 * skirmish settings. Each round is recorded as a replay and run to its end. The cursor is hidden
 * and the clear colour set for the whole run, then both are restored.
 */
#include "app/QuickMatch.h"

#include "app/CommandLine.h"
#include "app/GameFolders.h"
#include "app/ReplayRun.h"
#include "play/Replay.h"
#include "world/World.h"
#include "world/WorldMaker.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <fstream>
#include <ostream>

int playQuickMatch(const CommandLine& c, SDL_Window* win, std::ostream& out, std::ostream& err) {
    // Checked once, before the loop, so a missing map fails with exit code 1 before anything is
    // drawn.
    if (c.mode == CommandLine::PlayMap && !std::ifstream(c.map, std::ios::binary)) {
        err << "Could not open map " << c.map << "\n";
        return 1;
    }
    glClearColor(0.5f, 0.5f, 1, 1);
    SDL_ShowCursor(SDL_DISABLE);
    // "Restart" on the pause screen plays the map (or a new world from the same settings) again.
    for (bool again = true; again;) {
        World w(100, 100, 100, win);
        w.rng.reseed(chooseMatchSeed());
        if (c.mode == CommandLine::PlayMap) {
            out << "Loading: " << c.map << "\n";
            // The reader has said what is wrong; a broken world is not played.
            if (!w.read(c.map)) return 1;
        } else {
            makeSettings = c.settings;
            w.genRandomWorld();
            w.mapType = 1;
            w.objective = skirmishObjective(w.mindsLeft());
        }
        ReplayRecorder recording;
        if (startRecording(recording, w, c.mode == CommandLine::PlayMap ? c.map : "", 2))
            startJournal(recording, c.mode == CommandLine::PlayMap ? c.map : "skirmish", err,
                         gamePath(GameFile::UnfinishedReplays));
        w.run();
        // Called whether or not recording started, since it also clears the world's recorder and
        // step hook.
        finishRecording(recording, w, c.mode == CommandLine::PlayMap ? c.map : "", out);
        again = w.restartRequested;
        if (!again)
            out << "Match over: " << (w.getResult() == 1 ? "victory" : "failure") << " after " << w.endTick << " ticks\n";
    }
    SDL_ShowCursor(SDL_ENABLE);
    glClearColor(0, 0, 0, 1);
    return 0;
}
