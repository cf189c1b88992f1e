// What the HUD tells the player as a match goes on: the goal and how far along it is, and what just happened.
#include "graphics/Sound.h"
#include "murk/ZovaVazi.h"
#include "network/Netable.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include <string>

namespace {
// A mind whose acts come this far apart (20 s) is asleep until its first one; quicker minds are at work at once.
const long long kSleeperPeriod = 1200;
// How long a line of news stays up: four seconds.
const long long kNoticeTicks = 240;

std::string clock(long long ticks) {
    const long long s = (ticks + 59) / 60;
    std::string sec = std::to_string(s % 60);
    return std::to_string(s / 60) + ":" + (sec.size() < 2 ? "0" : "") + sec;
}

// The name a player knows a machine kind by; empty for what the player does not build.
std::string machineName(int type) {
    switch (type) {
        case ActiveType::Turret:
            return "Turret";
        case ActiveType::Generator:
            return "Generator";
        case ActiveType::Mine:
            return "Mine";
        case ActiveType::Relay:
            return "Relay";
        case ActiveType::Factory:
            return "Factory";
        case ActiveType::ScienceCenter:
            return "Science center";
        case ActiveType::Mortar:
            return "Mortar";
        case ActiveType::Shield:
            return "Shield";
        default:
            return "";
    }
}
}  // namespace

int World::mindsLeft() const {
    int n = 0;
    for (ActiveBlock* a : actives)
        if (a->alive && a->getType() == ActiveType::Mind) ++n;
    return n;
}

std::string World::objectiveLine() const {
    long long wake = -1;
    for (ActiveBlock* a : actives) {
        if (!a->alive || a->getType() != ActiveType::Mind) continue;
        const auto* m = static_cast<const ZovaVazi*>(a);
        // A sleeper wakes at its first act, on the tick its period first divides.
        if (m->ticker != 0 || m->speed < kSleeperPeriod || m->speed <= now) continue;
        const long long left = m->speed - now;
        if (wake < 0 || left < wake) wake = left;
    }
    // A skirmish's minds all sleep through its opening, until the wake tick.
    if (mindsWake > now && (wake < 0 || mindsWake - now < wake)) wake = mindsWake - now;
    const int minds = mindsLeft();
    std::string line = objective.empty() ? "Destroy every mind" : objective;
    line += "  -  " + std::to_string(minds) + (minds == 1 ? " mind left" : " minds left");
    if (wake > 0) line += "  -  " + std::string(minds > 1 ? "the next wakes in " : "wakes in ") + clock(wake);
    return line;
}

void World::announce(const std::string& line) {
    notice = line;
    noticeUntil = now + kNoticeTicks;
}

void World::noteBuilt(ActiveBlock* a) {
    if (editorMode || now == 0) return;
    const int type = a->getType();
    const std::string name = machineName(type);
    if (name.empty() || !builtKinds.insert(type).second) return;
    announce("First " + name + " built");
    soundManager.play("notice", 0.8f);
}

void World::noteGone(ActiveBlock* a) {
    if (editorMode) return;
    const int type = a->getType();
    if (type == ActiveType::Mind) {
        // The dying mind is no longer alive, so it is not among those left.
        const int left = mindsLeft();
        announce(left == 0 ? "Mind destroyed: the last one" : "Mind destroyed: " + std::to_string(left) + " left");
        soundManager.play("notice", 0.8f);
        return;
    }
    const std::string name = machineName(type);
    if (name.empty() || !a->isNetable()) return;
    // A machine the player took apart is no news; one the murk ate into is.
    const auto* n = static_cast<const Netable*>(a);
    bool eaten = getBlock(n->pos).type == BlockType::Murk;
    for (const vec3& c : n->blocks) eaten = eaten || getBlock(c).type == BlockType::Murk;
    if (!eaten) return;
    announce(name + " lost to the murk");
    soundManager.play("alarm", 0.9f);
}

void (*settingsInMatch)(World*) = nullptr;

std::string skirmishObjective(int minds) {
    return minds == 1 ? "Destroy the mind" : "Destroy the " + std::to_string(minds) + " minds";
}

StatusScreen* World::endScreen(int& menu, int& retry, int& next) const {
    const std::map<int, std::string> plain{{0, "button"}, {1, "unbutton"}};
    auto* end = new StatusScreen(result == 1 ? "Victory" : "Failure", vec3(0, 0, 0));
    if (result != 1) {
        // A lost match says why beside its title.
        end->note = lossReason;
    } else {
        const auto time = static_cast<unsigned int>(endTick);
        end->addLabel(SLabel("Time " + ticksToClock(time), static_cast<int*>(nullptr), nullptr, -1));
        if (!levelName.empty()) {
            const bool best = bestBefore == 0 || time < bestBefore;
            end->addLabel(SLabel("Best on " + levelName + " " + ticksToClock(best ? time : bestBefore),
                                 static_cast<int*>(nullptr), nullptr, -1));
            if (best) end->note = "A new best time";
        }
        if (offerNext) end->addButton(SButton("Next mission", plain, &next, 2, 0));
    }
    end->addButton(SButton("Retry", plain, &retry, 2, 0));
    end->addButton(SButton("Back to Menu", {{0, "asept"}, {1, "unsept"}}, &menu, 2, 0));
    return end;
}
