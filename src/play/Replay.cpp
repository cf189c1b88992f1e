#include "play/Replay.h"

#include "world/SafeFile.h"
#include "world/World.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

void ReplayRecorder::attach(World& w) {
    w.recorder = this;
    body.verb = ScriptAction::Move;
    body.at = w.player.iVel;
    body.run = w.player.run;
    view.verb = ScriptAction::Look;
    view.yaw = w.player.yaw;
    view.pitch = w.player.pit;
    tools.verb = ScriptAction::Tool;
    const Player& p = w.player;
    const int now[6] = {p.mode, p.menu, p.remMode, p.actMode, p.blockMode, p.tempMode};
    std::copy(now, now + 6, tools.tool);
    World* world = &w;
    w.beforePlayerStep = [this, world](long long t) { takeBody(*world, t); };
}

void ReplayRecorder::add(ScriptAction a) {
    a.tick = tick;
    actions.push_back(a);
}

void ReplayRecorder::act(ScriptAction::Verb verb, int kind, vec3 at, int value) {
    ScriptAction a;
    a.verb = verb;
    a.kind = kind;
    a.at = at;
    a.value = value;
    add(a);
}

void ReplayRecorder::afterInput(World& w) {
    const Player& p = w.player;
    const int now[6] = {p.mode, p.menu, p.remMode, p.actMode, p.blockMode, p.tempMode};
    if (!std::equal(now, now + 6, tools.tool)) {
        std::copy(now, now + 6, tools.tool);
        add(tools);
    }
    // A fresh key or click holds back a lesson falling due: the replay must hold it to the same tick.
    if (p.quietTicks == 0) act(ScriptAction::Press, 0, vec3(0));
    if (w.result == -1) act(ScriptAction::Pause, 0, vec3(0));
    if (w.result == 2) act(ScriptAction::Quit, 0, vec3(0));
}

void ReplayRecorder::takeBody(const World& w, long long t) {
    tick = t;
    const Player& p = w.player;
    if (p.iVel != body.at || p.run != body.run) {
        body.at = p.iVel;
        body.run = p.run;
        add(body);
    }
    // The view steers the step only while a walking key is down; standing, it is only what the player looked
    // at, and a few looks a second show that as well as one a tick, at a sixth of the bytes.
    const bool steering = p.iVel != vec3(0);
    if ((p.yaw != view.yaw || p.pit != view.pitch) && (steering || t - lookedAt >= kLookEvery)) {
        view.yaw = p.yaw;
        view.pitch = p.pit;
        lookedAt = t;
        add(view);
    }
}

void ReplayRecorder::afterTick(World& w, int resultAfterTick) {
    if (w.result != resultAfterTick && resultAfterTick == -1 && w.result == 0) act(ScriptAction::Resume, 0, vec3(0));
    if (w.result != resultAfterTick && w.result == 2) act(ScriptAction::Leave, 0, vec3(0));
    // Every so often, and where the match ended, so a replay that ends alike but got there otherwise is caught.
    if (tick % kCheckEvery == 0 || (w.result != 0 && w.result != -1)) {
        ScriptAction c;
        c.verb = ScriptAction::Check;
        c.hash = w.stateHash();
        add(c);
    }
}

void ReplayRecorder::finish(const World& w) {
    header.format = ReplayHeader::kFormat;
    // A match that was stopped while still running (a simulation's last tick) keeps result 0.
    header.result = w.result == -1 ? 0 : w.result;
    header.endTick = w.endTick;
}

std::string ReplayRecorder::text() const {
    std::string s = header.text();
    for (const ScriptAction& a : actions) s += scriptLine(a) + "\n";
    return s;
}

void recordAct(World* w, ScriptAction::Verb verb, int kind, vec3 at, int value) {
    if (w && w->recorder) w->recorder->act(verb, kind, at, value);
}

bool fileHash(const std::string& path, unsigned long long& hash) {
    if (fileKind(path) != FileKind::Regular) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    unsigned long long h = 1469598103934665603ULL;
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            h ^= static_cast<unsigned char>(buf[i]);
            h *= 1099511628211ULL;
        }
        if (!in) break;
    }
    hash = h;
    return true;
}

std::string replayFileName(const std::string& map, std::time_t when) {
    std::string base = map;
    size_t slash = base.find_last_of("/\\");
    if (slash != std::string::npos) base = base.substr(slash + 1);
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".map") == 0) base.resize(base.size() - 4);
    const std::string name = safeFileStem(base, "match");
    char stamp[32];
    std::tm local{};
    localtime_r(&when, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return name + "-" + stamp + ".replay";
}

std::string saveReplay(const ReplayRecorder& r, const std::string& map, std::ostream& out, const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string file = replayFileName(map, std::time(nullptr));
    std::string path = folder + "/" + file;
    // Two matches ended in the same second (a quick restart) keep both replays.
    for (int n = 2; std::filesystem::exists(path, ec) && n < 100; ++n)
        path = folder + "/" + file.substr(0, file.size() - 7) + "-" + std::to_string(n) + ".replay";
    std::string why;
    if (!writeFileAtomically(path, r.text(), &why)) {
        out << "Replay not saved: " << path << ": " << why << std::endl;
        return "";
    }
    out << "Replay saved: " << path << std::endl;
    return path;
}
