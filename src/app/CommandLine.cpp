/*
 * Turns the program's arguments into a CommandLine and runs the modes that need no window.
 * parseCommandLine walks the arguments once: mode options set the mode, one mode at most, and
 * options that belong only to --simulate or to --generate/--skirmish are flagged so that wrong
 * pairings can be refused once every argument has been read. runCommandLine answers help, version
 * and parse errors directly. For the other modes it first sets up block types, fixes the seed when
 * one was given and silences audio, and only then hands over to simulate, generate or replay
 * verification. simulate loads the map, checks and shapes the action script, steps the match tick
 * by tick and prints one summary line, and it can also write a replay and the final world.
 */
#include "app/CommandLine.h"

#include "app/CampaignManager.h"
#include "app/ReplayRun.h"
#include "world/SafeFile.h"
#include "play/MatchStep.h"
#include "play/Replay.h"
#include "graphics/Sound.h"
#include "murk/ZovaVazi.h"
#include "play/ActionScript.h"
#include "network/Ship.h"
#include "render/FrameCapture.h"
#include "world/Block.h"
#include "world/World.h"

#include <SDL2/SDL.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace {
// A whole decimal integer in [lo, hi] and nothing else.
bool parseInteger(const std::string& s, long long lo, long long hi, long long& v) {
    // The empty string is refused here because strtoll would consume nothing, leave end at the
    // terminator and accept 0.
    if (s.empty()) return false;
    // strtoll reports overflow only through errno, so it is cleared first; "99999999999999999999"
    // then fails as ERANGE.
    errno = 0;
    char* end = nullptr;
    long long r = std::strtoll(s.c_str(), &end, 10);
    // A nonzero character at end means trailing text, so "12x" is refused. strtoll still skips
    // leading whitespace and accepts a sign, so " 12" and "+12" pass.
    if (errno != 0 || *end != '\0' || r < lo || r > hi) return false;
    v = r;
    return true;
}

// The value after option i, or an error.
bool takeValue(const std::vector<std::string>& a, size_t& i, CommandLine& c, std::string& v) {
    // Any next argument counts as the value, even one that starts with "--". On success i points
    // at the value, so the caller's loop goes on after it.
    if (i + 1 >= a.size()) {
        c.error = a[i] + " needs a value";
        return false;
    }
    v = a[++i];
    return true;
}

bool takeInteger(const std::vector<std::string>& a, size_t& i, CommandLine& c, long long lo, long long hi,
                 long long& v) {
    std::string s;
    if (!takeValue(a, i, c, s)) return false;
    if (parseInteger(s, lo, hi, v)) return true;
    // takeValue has already moved i to the value, so the option's name is at a[i - 1]. For
    // example: "--ticks takes a whole number from 0 to 4611686018427387904, not "ten"".
    c.error = a[i - 1] + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
              ", not \"" + s + "\"";
    return false;
}

// Takes a copy so the fields parsed so far stay with the Invalid result.
CommandLine invalid(CommandLine c, const std::string& why) {
    c.mode = CommandLine::Invalid;
    c.error = why;
    return c;
}

// A headless run makes no sound: the game's globals may already have opened the device.
void silenceAudio() {
    // The flag is cleared as well so that nothing later closes the device a second time.
    if (soundManager.deviceOpen) {
        SDL_CloseAudio();
        soundManager.deviceOpen = false;
    }
}

// The map as a mission loads it: a 100-cube world that takes the file's size when read. Null, with a
// reason, when the file is missing or broken; `what` names what is then not done.
std::unique_ptr<World> loadMap(const std::string& path, SDL_Window* window, const char* what, std::ostream& err) {
    // A path that fileKind reports as Other is refused before any attempt to open it.
    if (fileKind(path) == FileKind::Other) {
        err << "Could not open map " << path << ": it is not a regular file\n";
        return nullptr;
    }
    // Opening is tried on its own, so that a missing file gives a different message from a map
    // that fails to read.
    if (!std::ifstream(path, std::ios::binary)) {
        err << "Could not open map " << path << "\n";
        return nullptr;
    }
    auto w = std::make_unique<World>(100, 100, 100, window);
    if (!w->read(path)) {
        err << what << " " << path << ": the map is broken\n";
        return nullptr;
    }
    return w;
}

int simulate(const CommandLine& c, std::ostream& out, std::ostream& err) {
    std::unique_ptr<World> loaded = loadMap(c.map, nullptr, "Not simulating", err);
    if (!loaded) return 1;
    World& w = *loaded;
    ActionScript script;
    std::string why;
    // Without --actions the script stays empty and the match runs with no player actions.
    if (!c.actions.empty() && !script.load(c.actions, why)) {
        err << "Not simulating: actions " << why << "\n";
        return 1;
    }
    // Checked even for an empty script; an empty reason means every action fits the map's
    // dimensions.
    why = script.outsideOf(getDims(&w));
    if (!why.empty()) {
        err << "Not simulating: actions " << why << "\n";
        return 1;
    }
    // A replay names its map within the game folder, or it could not be played back.
    if (!c.record.empty() && pathInGameFolder(c.map).empty()) {
        err << "Not simulating: " << c.map << " lies outside the game folder, and a replay names its map within it\n";
        return 1;
    }
    // Human rules and stretching are applied only after the script has been checked against the
    // map.
    script.human = c.human;
    script.stretch(c.stretch);
    // The index becomes a factor on the minds' strength: the default index 2 gives 1, and 0 gives
    // 0.25.
    w.applyDif(difficultyFactor(c.difficulty));
    // A --seed value was already fixed by runCommandLine, so this picks the same seed each run and
    // the match can be repeated.
    w.rng.reseed(chooseMatchSeed());
    ReplayRecorder recording;
    if (!c.record.empty()) startRecording(recording, w, c.map, c.difficulty);
    script.notes = &err;
    MatchStepper stepper(w, scriptActs(script));
    long long t = 0, diverged = 0;
    // t is raised before each step, so the first tick is 1 and t ends as the number of ticks run.
    // --ticks 0 runs none and reports ticks=0. The loop also stops as soon as the match has a
    // result.
    while (t < c.ticks && w.result == 0) {
        // The player's actions of a tick come first, as input does before the world moves.
        const MatchStepper::Step s = stepper.step(++t);
        // A broken script ends the run at once, with no summary, replay or save.
        if (s == MatchStepper::Stopped) {
            err << "Stopped at tick " << t << ": actions " << script.broken << "\n";
            return 1;
        }
        // A replay run as actions goes on past a check that fails, as a script would; it is only said once.
        if (s == MatchStepper::Diverged && !diverged) {
            diverged = t;
            err << "The actions' state check at tick " << t << " finds the world other than recorded\n";
        }
        // Nothing mixes these without a device; keep the list from growing through a long run.
        soundManager.curSounds.clear();
    }
    if (w.result == 1) w.fireEvents(-1);
    out << simulationSummary(w, t) << std::endl;
    // The world's recorder pointer is cleared before returning, because `recording` is local to
    // this function and is destroyed when it returns.
    if (w.recorder) {
        w.endTick = t;
        recording.finish(w);
        w.recorder = nullptr;
        // The summary is already printed, so a failed replay write still leaves the summary line
        // on `out` but exits with 1.
        if (!writeFileAtomically(c.record, recording.text())) return 1;
    }
    // The save is written after the replay, and a failed save also gives exit 1.
    if (!c.save.empty() && !w.write(c.save)) return 1;
    return 0;
}

int generate(const CommandLine& c, std::ostream& err) {
    World w(100, 100, 100, nullptr);
    // The seed is picked before generation, so the same --seed value gives the same world.
    w.rng.reseed(chooseMatchSeed());
    // Generation reads these settings from the global makeSettings, not from the world.
    makeSettings = c.settings;
    w.genRandomWorld();
    if (!w.write(c.out)) {
        err << "Could not write the generated world to " << c.out << "\n";
        return 1;
    }
    return 0;
}
}  // namespace

CommandLine parseCommandLine(int argc, char** argv) {
    std::vector<std::string> args;
    // argv[0] is the program's name and is skipped.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseCommandLine(args);
}

CommandLine parseCommandLine(const std::vector<std::string>& a) {
    CommandLine c;
    bool simOnly = false, genOnly = false;
    std::string v;
    long long n = 0;
    // Play is the default, so the first mode option sets the mode and a second, different one is
    // refused: "--help --version" is an error. The same mode given twice is allowed, and its later
    // value wins.
    auto setMode = [&c](CommandLine::Mode m, const std::string& opt) {
        if (c.mode != CommandLine::Play && c.mode != m) {
            c.error = opt + " cannot be combined with another mode";
            return false;
        }
        c.mode = m;
        return true;
    };
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string& o = a[i];
        bool ok = true;
        if (o == "--help" || o == "-h") {
            ok = setMode(CommandLine::Help, o);
        } else if (o == "--version") {
            ok = setMode(CommandLine::Version, o);
        } else if (o == "--seed") {
            // The upper bound is the largest 32-bit unsigned value, so the cast never wraps.
            ok = takeInteger(a, i, c, 0, 4294967295LL, n);
            c.seeded = true;
            c.seed = static_cast<unsigned>(n);
        } else if (o == "--simulate") {
            ok = setMode(CommandLine::Simulate, o) && takeValue(a, i, c, c.map);
        } else if (o == "--ticks") {
            // -1 stays the "not given" marker, since 0 is a valid count.
            ok = takeInteger(a, i, c, 0, 1LL << 62, c.ticks);
            simOnly = true;
        } else if (o == "--difficulty") {
            ok = takeInteger(a, i, c, 0, 4, n);
            c.difficulty = static_cast<int>(n);
            simOnly = true;
        } else if (o == "--save") {
            ok = takeValue(a, i, c, c.save);
            simOnly = true;
        } else if (o == "--actions") {
            ok = takeValue(a, i, c, c.actions);
            simOnly = true;
        } else if (o == "--record") {
            ok = takeValue(a, i, c, c.record);
            simOnly = true;
        } else if (o == "--human") {
            c.human = true;
            simOnly = true;
        } else if (o == "--stretch") {
            ok = takeValue(a, i, c, v);
            std::istringstream in(v);
            // The stream must reach its end, so "2x" is refused even though 2 was read. When
            // takeValue has already failed, ok is false and this check is skipped.
            if (ok && !((in >> c.stretch) && in.eof() && c.stretch > 0 && c.stretch <= 100)) {
                c.error = "--stretch takes a factor above 0 and at most 100";
                ok = false;
            }
            simOnly = true;
        } else if (o == "--generate") {
            ok = setMode(CommandLine::Generate, o) && takeValue(a, i, c, c.out);
        } else if (o == "--trees" || o == "--enemies" || o == "--smoothness" || o == "--height" || o == "--floor") {
            // Every generation setting shares the replay header's range; --floor is stored as the
            // settings' bed.
            ok = takeInteger(a, i, c, ReplayHeader::kSettingLow, ReplayHeader::kSettingHigh, n);
            int s = static_cast<int>(n);
            if (o == "--trees") c.settings.trees = s;
            if (o == "--enemies") c.settings.enemies = s;
            if (o == "--smoothness") c.settings.smoothness = s;
            if (o == "--height") c.settings.height = s;
            if (o == "--floor") c.settings.bed = s;
            genOnly = true;
        } else if (o == "--verify") {
            ok = setMode(CommandLine::Verify, o) && takeValue(a, i, c, c.replay);
        } else if (o == "--replay") {
            ok = setMode(CommandLine::Replay, o) && takeValue(a, i, c, c.replay);
        } else if (o == "--play") {
            ok = setMode(CommandLine::PlayMap, o) && takeValue(a, i, c, c.map);
        } else if (o == "--skirmish") {
            ok = setMode(CommandLine::Skirmish, o);
        } else if (o == "--preview") {
            ok = setMode(CommandLine::Preview, o);
            // MAP and OUT.png are the next two arguments, so both must exist: i + 2 must still be
            // an index.
            if (ok && i + 2 >= a.size()) {
                c.error = "--preview needs MAP and OUT.png";
                ok = false;
            }
            if (ok) {
                c.map = a[++i];
                c.out = a[++i];
            }
        } else {
            // An unknown option ends parsing at once, before any later argument is looked at.
            return invalid(c, "unknown option \"" + o + "\"");
        }
        if (!ok) return invalid(c, c.error);
    }
    // Help and version skip the pairing checks below, so "--help --ticks 5" still shows help.
    if (c.mode == CommandLine::Help || c.mode == CommandLine::Version) return c;
    if (simOnly && c.mode != CommandLine::Simulate)
        return invalid(c, "--ticks, --difficulty, --save, --actions, --record, --human and --stretch go with --simulate");
    if (genOnly && c.mode != CommandLine::Generate && c.mode != CommandLine::Skirmish)
        return invalid(c, "--trees, --enemies, --smoothness, --height and --floor go with --generate or --skirmish");
    // ticks still -1 means --ticks was never given; --ticks 0 passes.
    if (c.mode == CommandLine::Simulate && c.ticks < 0) return invalid(c, "--simulate needs --ticks N");
    return c;
}

std::string versionText() { return "Vov Udid v0.96\n"; }

std::string helpText() {
    return "Usage: vovudid [options]\n"
           "With no mode the game starts at its main menu. Run from a game folder it keeps every file there;\n"
           "installed, settings go to $XDG_CONFIG_HOME/vovudid (~/.config/vovudid) and progress, maps, replays and\n"
           "screenshots to $XDG_DATA_HOME/vovudid (~/.local/share/vovudid).\n"
           "\n"
           "  --help                 this text\n"
           "  --version              the game's version\n"
           "  --seed N               start every match from seed N (0 to 4294967295) instead of one from the clock,\n"
           "                         so a skirmish, a generation or a simulation can be repeated\n"
           "  --simulate MAP --ticks N [--difficulty D] [--save OUT] [--actions FILE [--human] [--stretch F]]\n"
           "             [--record OUT]\n"
           "                         load MAP as a campaign mission (difficulty D from 0 to 4: factor 0.25, 0.5,\n"
           "                         1, 2 or 4 on the minds' strength; 2 by default), run N world ticks or until\n"
           "                         the match ends, with no window, GL or sound, and print one line:\n"
           "                         result=R ticks=T minds=M murk=C murkStrength=S ship=0|1 health=H energy=E\n"
           "                         matter=A gens=G caps=P relays=L sensors=N\n"
           "                         (R: 0 running, 1 won, 2 lost; the last six are the ship's store).\n"
           "                         --save writes the world as it ends to OUT in the map format\n"
           "                         --actions plays the player's actions of FILE during the run (below)\n"
           "                         --record OUT writes what was done as a replay to OUT (for --verify)\n"
           "  --generate OUT [--trees N] [--enemies N] [--smoothness N] [--height N] [--floor N]\n"
           "                         generate a 100 x 100 x 100 skirmish world and write it to OUT as a map;\n"
           "                         each setting as on the skirmish screen, -1 (the default) for random\n"
           "  --preview MAP OUT.png  draw one frame of MAP from its player position into a PNG (needs a display)\n"
           "  --play MAP             play the map file MAP (difficulty factor 1) straight away; the game ends\n"
           "                         when the match's end screen is left\n"
           "  --skirmish [--trees N] [--enemies N] [--smoothness N] [--height N] [--floor N]\n"
           "                         play a freshly generated skirmish world straight away, settings as for\n"
           "                         --generate; the game ends when the match's end screen is left\n"
           "  --verify FILE          play the replay FILE again with no window and print the summary line as\n"
           "                         --simulate does, then \"verified\" (exit 0) when the match ends as recorded\n"
           "                         or \"diverged at tick T\" (exit 3); exit 1 when it cannot be played\n"
           "  --replay FILE          watch the replay FILE on the window: Space pauses, + and - change the speed\n"
           "                         (1x, 2x, 4x, 8x), Escape leaves\n"
           "Every match played writes its replay to Replays/<map>-<YYYYMMDD-HHMMSS>.replay when it ends.\n"
           "\n" +
           std::string(actionScriptHelp());
}

// Walks every cell of the world once, counting Murk cells and summing their data as the strength.
// With no ship, the store is default-built, so the store fields show those defaults and ship=0.
std::string simulationSummary(World& w, long long ticks) {
    int minds = 0;
    for (ActiveBlock* a : w.actives)
        if (a->getType() == ActiveType::Mind && a->alive) ++minds;
    long long murk = 0, strength = 0;
    for (int x = 0; x < static_cast<int>(w.width); ++x)
        for (int y = 0; y < static_cast<int>(w.height); ++y)
            for (int z = 0; z < static_cast<int>(w.depth); ++z) {
                const Block& b = w.cell(x, y, z);
                if (b.type == BlockType::Murk) {
                    ++murk;
                    strength += b.data;
                }
            }
    resourceStruct store;
    if (w.theShip) store = w.theShip->store;
    std::ostringstream s;
    s << "result=" << w.result << " ticks=" << ticks << " minds=" << minds << " murk=" << murk
      << " murkStrength=" << strength << " ship=" << (w.theShip ? 1 : 0) << " health=" << w.player.health
      << " energy=" << store.energy << " matter=" << store.matter << " gens=" << store.gens << " caps=" << store.caps
      << " relays=" << store.relays << " sensors=" << store.sensors;
    return s.str();
}

bool opensWindow(const CommandLine& c) {
    return c.mode == CommandLine::Play || c.mode == CommandLine::PlayMap || c.mode == CommandLine::Skirmish ||
           c.mode == CommandLine::Preview || c.mode == CommandLine::Replay;
}

int runCommandLine(const CommandLine& c, std::ostream& out, std::ostream& err) {
    switch (c.mode) {
        case CommandLine::Help: out << helpText(); return 0;
        case CommandLine::Version: out << versionText(); return 0;
        // Exit 2 is kept for argument errors, apart from 0 for success and 1 for a failed run.
        case CommandLine::Invalid: err << "vovudid: " << c.error << "\nTry vovudid --help\n"; return 2;
        default: break;
    }
    // Block types are set up only once, however many times this is called.
    if (blockAttribs.size() == 0) setupBlockAttribs();
    // The seed is fixed before any mode chooses its match seed, so simulate and generate both pick
    // it up.
    if (c.seeded) fixMatchSeed(c.seed);
    silenceAudio();
    if (c.mode == CommandLine::Simulate) return simulate(c, out, err);
    if (c.mode == CommandLine::Generate) return generate(c, err);
    if (c.mode == CommandLine::Verify) return verifyReplay(c.replay, out, err);
    // The modes that need a window (Play, Preview, PlayMap, Skirmish, Replay, Resume) end up here
    // with exit 1.
    err << "vovudid: --preview and --replay run after the window opens\n";
    return 1;
}

int runPreview(const CommandLine& c, SDL_Window* window, std::ostream& out, std::ostream& err) {
    // The preview makes no sound either, even though it runs with a window.
    silenceAudio();
    std::unique_ptr<World> w = loadMap(c.map, window, "No preview of", err);
    if (!w) return 1;
    if (!saveFramePng(*w, c.out)) {
        err << "Could not write the preview to " << c.out << "\n";
        return 1;
    }
    out << "preview of " << c.map << " written to " << c.out << "\n";
    return 0;
}
