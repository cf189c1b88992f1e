#include "app/ReplayRun.h"

#include "app/CampaignManager.h"
#include "app/CommandLine.h"
#include "app/GameFolders.h"
#include "graphics/Sound.h"
#include "play/MatchStep.h"
#include "play/Replay.h"
#include "world/World.h"
#include "world/WorldMaker.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {
// The version line without its line end, as a replay's header names the game.
std::string gameVersion() {
    std::string v = versionText();
    while (!v.empty() && v.back() == '\n') v.pop_back();
    return v;
}
}  // namespace

std::unique_ptr<World> replayWorld(const ReplayHeader& h, SDL_Window* window, std::ostream& err) {
    auto w = std::make_unique<World>(100, 100, 100, window);
    if (h.skirmish) {
        makeSettings.trees = h.settings[0];
        makeSettings.enemies = h.settings[1];
        makeSettings.smoothness = h.settings[2];
        makeSettings.height = h.settings[3];
        makeSettings.bed = h.settings[4];
        w->rng.reseed(h.seed);
        w->genRandomWorld();
        w->mapType = 1;
        return w;
    }
    unsigned long long hash = 0;
    // The replay names the map as the game knows it; installed, that is a file of the data or the player's folder.
    const std::string file = mapOnDisk(h.map);
    if (fileKind(file) == FileKind::Other) {
        err << "Cannot play the replay: its map " << h.map << " is not a regular file\n";
        return nullptr;
    }
    if (!fileHash(file, hash)) {
        err << "Cannot play the replay: its map " << h.map << " is missing\n";
        return nullptr;
    }
    if (hash != h.mapHash) {
        err << "Cannot play the replay: the map " << h.map << " is not the one it was played on\n";
        return nullptr;
    }
    if (!w->read(file)) {
        err << "Cannot play the replay: the map " << h.map << " is broken\n";
        return nullptr;
    }
    w->applyDif(difficultyFactor(h.difficulty));
    w->rng.reseed(h.seed);
    return w;
}

std::unique_ptr<World> replayWorld(const std::string& path, const ActionScript& script, SDL_Window* window,
                                   std::ostream& err) {
    std::unique_ptr<World> w = replayWorld(script.header, window, err);
    if (!w) return nullptr;
    // Checked against the map before a tick plays: a body put millions of cells away would never end its step.
    const std::string outside = script.outsideOf(getDims(w.get()));
    if (!outside.empty()) {
        err << "Cannot play the replay " << path << ": " << outside << "\n";
        return nullptr;
    }
    return w;
}

std::string pathInGameFolder(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Installed, the game's maps lie in two folders of their own: a path into them becomes the name a replay
    // keeps, "Campaign/..." or "Maps/...".
    const std::string named = mapGameName(path);
    if (named != path) return mapPathRefusal(named).empty() ? named : "";
    fs::path p = fs::path(path).lexically_normal();
    if (p.is_absolute()) {
        // Only an absolute path needs resolving; a relative one is kept as given, so a folder of the game that is
        // a link elsewhere (an installed campaign) still reads as the game's own.
        const fs::path here = fs::weakly_canonical(fs::current_path(ec), ec);
        const fs::path file = ec ? fs::path() : fs::weakly_canonical(p, ec);
        if (ec) return "";
        p = file.lexically_relative(here);
    }
    const std::string s = p.generic_string();
    return mapPathRefusal(s).empty() ? s : "";
}

bool startRecording(ReplayRecorder& r, World& w, const std::string& map, int difficulty) {
    ReplayHeader& h = r.header;
    const std::string named = map.empty() ? "" : pathInGameFolder(map);
    if (!map.empty() && named.empty()) {
        std::cerr << "No replay of this match: " << map << " lies outside the game folder\n";
        return false;
    }
    h.format = ReplayHeader::kFormat;
    h.game = gameVersion();
    h.difficulty = difficulty;
    h.seed = w.rng.seed();
    h.skirmish = map.empty();
    if (h.skirmish) {
        const skirmishSettings& s = makeSettings;
        const int settings[5] = {s.trees, s.enemies, s.smoothness, s.height, s.bed};
        std::copy(settings, settings + 5, h.settings);
    } else {
        h.map = named;
        fileHash(mapOnDisk(named), h.mapHash);
    }
    r.attach(w);
    return true;
}

std::string finishRecording(ReplayRecorder& r, World& w, const std::string& map, std::ostream& out) {
    w.recorder = nullptr;
    w.beforePlayerStep = nullptr;
    // A match that never ticked (the editor, a test's stand-in for the loop) has nothing to watch, nor one that
    // was never taken down.
    if (w.editorMode || w.endTick < 1 || r.header.format == 0) return "";
    r.finish(w);
    return saveReplay(r, map.empty() ? "skirmish" : map, out, gamePath(GameFile::Replays));
}

int difficultyLevel(float factor) {
    int level = 2;
    while (level > 0 && factor < difficultyFactor(level) * 0.75f) --level;
    while (level < 4 && factor > difficultyFactor(level) * 1.5f) ++level;
    return level;
}

bool loadReplay(const std::string& path, ActionScript& script, std::ostream& err) {
    std::string why;
    if (!script.load(path, why)) {
        err << "Cannot play the replay " << path << ": " << why << "\n";
        return false;
    }
    const ReplayHeader& h = script.header;
    if (h.format == 0 || (!h.skirmish && h.map.empty())) {
        err << "Cannot play the replay " << path << ": it names no map or skirmish (is it a replay?)\n";
        return false;
    }
    if (h.endTick < 1) {
        err << "Cannot play the replay " << path << ": it records no end tick\n";
        return false;
    }
    // Another version may play the same acts otherwise; the checks will say so if it does.
    if (!h.game.empty() && h.game != gameVersion())
        err << "The replay " << path << " was recorded by " << h.game << "; this is " << gameVersion() << "\n";
    return true;
}

int verifyReplay(const std::string& path, std::ostream& out, std::ostream& err) {
    ActionScript script;
    if (!loadReplay(path, script, err)) return 1;
    const ReplayHeader& h = script.header;
    std::unique_ptr<World> w = replayWorld(path, script, nullptr, err);
    if (!w) return 1;
    MatchStepper stepper(*w, scriptActs(script));
    long long t = 0, diverged = 0;
    while (w->result == 0 && t < h.endTick) {
        if (stepper.step(++t) != MatchStepper::Played) diverged = t;
        // Nothing mixes these without a device; keep the list from growing through a long match.
        soundManager.curSounds.clear();
        if (diverged) break;
    }
    if (w->result == 1) w->fireEvents(-1);
    out << simulationSummary(*w, t) << std::endl;
    const int result = w->result == 1 ? 1 : w->result == 0 ? 0 : 2;
    if (!diverged && (result != h.result || t != h.endTick)) diverged = t;
    if (diverged) {
        out << "diverged at tick " << diverged << std::endl;
        return 3;
    }
    out << "verified" << std::endl;
    return 0;
}
