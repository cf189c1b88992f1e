#include "app/Unfinished.h"

#include "app/CommandLine.h"
#include "app/ReplayRun.h"
#include "graphics/Sound.h"
#include "play/MatchStep.h"
#include "play/Replay.h"
#include "world/SafeFile.h"
#include "world/World.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace {
// No sound while a match is played again headless: hundreds of its shots and clicks would come out at once.
struct Hushed {
    float was = soundManager.vol;
    Hushed() { soundManager.setVolume(0); }
    ~Hushed() {
        if (soundManager.deviceOpen) SDL_LockAudio();
        soundManager.curSounds.clear();
        if (soundManager.deviceOpen) SDL_UnlockAudio();
        soundManager.setVolume(was);
    }
};

// The first line of what a reader said, without its end.
std::string firstLine(const std::string& s) {
    std::string line = s.substr(0, s.find('\n'));
    return line;
}

// The journal read and its world rebuilt up to its last whole tick: the tick the world stands at, or -1 with the
// reason on `why`; with `diverged` set to the tick whose check failed.
long long playJournal(const std::string& path, ActionScript& script, JournalEnd& end, std::unique_ptr<World>& w,
                      SDL_Window* window, std::string& why, long long& diverged,
                      const std::function<void(long long, long long)>& progress) {
    diverged = 0;
    if (!loadJournal(path, script, end, why)) return -1;
    std::ostringstream err;
    w = replayWorld(path, script, window, err);
    if (!w) {
        why = firstLine(err.str());
        return -1;
    }
    Hushed quiet;
    MatchStepper stepper(*w, scriptActs(script));
    for (long long t = 1; t <= end.tick; ++t) {
        if (stepper.step(t) != MatchStepper::Played) {
            diverged = t;
            why = "it is another match from tick " + std::to_string(t) + " on (its check there fails)";
            return t;
        }
        if (w->result != 0 && w->result != -1) {
            why = "its match ended at tick " + std::to_string(t);
            return t;
        }
        if (progress && t % 600 == 0) progress(t, end.tick);
        // Nothing mixes these in between; keep the list from growing through a long match.
        soundManager.curSounds.clear();
    }
    return end.tick;
}
}  // namespace

std::unique_ptr<World> resumeMatch(const std::string& path, ReplayRecorder& r, SDL_Window* window, std::string& why,
                                   const std::function<void(long long, long long)>& progress) {
    ActionScript script;
    JournalEnd end;
    std::unique_ptr<World> w;
    long long diverged = 0;
    const long long t = playJournal(path, script, end, w, window, why, diverged, progress);
    if (t < 0 || diverged || t != end.tick) return nullptr;
    r.header = script.header;
    r.header.unfinished = false;
    r.actions.clear();
    for (const auto& [tick, a] : script.actions) r.actions.push_back(a);
    // The recorder starts from the body, view and tools as the journal left them: what changes from here is new.
    w->player.iVel = vec3(0);
    w->player.run = false;
    r.attach(*w);
    r.resumeAt(*w, t);
    if (!r.journal.start(path, r.journalText(), &why)) {
        w->recorder = nullptr;
        w->beforePlayerStep = nullptr;
        why = "it cannot be written on: " + why;
        return nullptr;
    }
    w->resumedAt = t;
    return w;
}

int verifyJournal(const std::string& path, std::ostream& out, std::ostream& err) {
    ActionScript script;
    JournalEnd end;
    std::unique_ptr<World> w;
    std::string why;
    long long diverged = 0;
    const long long t = playJournal(path, script, end, w, nullptr, why, diverged, {});
    if (t < 0) {
        err << "Cannot play the replay " << path << ": " << why << "\n";
        return 1;
    }
    out << simulationSummary(*w, t) << std::endl;
    if (diverged || t != end.tick) {
        out << "diverged at tick " << t << std::endl;
        return 3;
    }
    out << "verified up to tick " << t << std::endl;
    return 0;
}

std::vector<JournalInfo> listUnfinished(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<JournalInfo> found;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        JournalInfo info;
        if (e.path().extension() == ".replay" && peekJournal(e.path().string(), info)) found.push_back(info);
    }
    std::sort(found.begin(), found.end(), [](const JournalInfo& a, const JournalInfo& b) {
        return a.when != b.when ? a.when > b.when : a.path > b.path;
    });
    return found;
}

void setAside(const std::string& path, const std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path from(path);
    const fs::path folder = from.parent_path() / "Refused";
    fs::create_directories(folder, ec);
    fs::rename(from, folder / from.filename(), ec);
    if (ec) {
        fs::remove(from, ec);
        return;
    }
    writeFileAtomically((folder / from.filename()).string() + ".txt", why + "\n");
}
