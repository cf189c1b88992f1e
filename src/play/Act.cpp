#include "play/Act.h"

#include "network/Activate.h"
#include "network/Ship.h"
#include "network/Template.h"
#include "network/TemplateBlock.h"
#include "play/Replay.h"
#include "world/Block.h"
#include "world/World.h"

namespace {
const char* const kComponentNames[5] = {"matter", "generator", "capacitor", "relay", "sensor"};

ActOutcome refused(std::string why) {
    ActOutcome o;
    o.refusal = std::move(why);
    return o;
}

ActOutcome sounded(const char* sound, float volume) {
    ActOutcome o;
    o.sound = sound;
    o.volume = volume;
    return o;
}

void take(World& w, const Act& a) { recordAct(&w, static_cast<ScriptAction::Verb>(a.tool), a.kind, a.cell); }

ActOutcome dig(World& w, const Act& a, int type) {
    if (!blockAttribs.flags(type).minable) return refused(type == BlockType::Murk ? "Murk blocks this" : "Cannot dig this");
    // The block goes when the player's dig has run its course, in the player's step.
    w.player.remBlock = a.cell;
    w.player.remStatus = 30;
    take(w, a);
    return sounded("RM2", 0.7f);
}

ActOutcome breakUp(World& w, const Act& a, int type) {
    if (!blockAttribs.flags(type).machine) return refused("Not a machine block");
    w.setBlockAndUpdate(int(a.cell.x), int(a.cell.y), int(a.cell.z), BlockType::Broken, 0);
    take(w, a);
    return sounded("place1", 1.0f);
}

ActOutcome place(World& w, const Act& a) {
    Ship* ship = w.theShip;
    if (a.kind < 0 || a.kind > 4) return refused("No such block");
    if (!ship) return refused("No ship");
    if (ship->store.data[a.kind] < 1) return refused(std::string("Out of ") + kComponentNames[a.kind] + " blocks");
    std::string why = w.placeRefusal(a.cell);
    if (!why.empty()) return refused(why);
    // A placed block carries the tech level it was made at.
    w.setBlockAndUpdate(int(a.cell.x), int(a.cell.y), int(a.cell.z), BlockType::Matter + a.kind, ship->levels.data[a.kind]);
    ship->store.data[a.kind] -= 1;
    take(w, a);
    return sounded("place3", 1.0f);
}

ActOutcome stamp(World& w, const Act& a) {
    std::vector<Template>& templates = w.player.templates;
    if (a.kind < 1 || static_cast<size_t>(a.kind) > templates.size())
        return refused("No template " + std::to_string(a.kind) + " yet");
    // A site is a block like any other: not into murk, not into the player, not off the map.
    std::string why = w.placeRefusal(a.cell);
    if (!why.empty()) return refused(why);
    w.setActiveBlockAndUpdate(int(a.cell.x), int(a.cell.y), int(a.cell.z),
                              new TemplateBlock(&w, templates[static_cast<size_t>(a.kind - 1)]));
    take(w, a);
    return {};
}
}  // namespace

ActOutcome applyAct(World& w, const Act& a) {
    const vec3 c = a.cell;
    // The map's corner cell is where the ray's "nothing" points, and the pause screen's mark: no tool acts on it.
    const bool pointed = a.tool == Act::Place || a.tool == Act::Stamp;
    if (!pointed && c == vec3(0, 0, 0)) return refused("Out of reach");
    if (!w.inside(int(std::floor(c.x)), int(std::floor(c.y)), int(std::floor(c.z))) && !pointed)
        return refused("Out of reach");
    const int type = getWBlock(&w, int(c.x), int(c.y), int(c.z)).type;
    switch (a.tool) {
        case Act::Dig:
        case Act::Break:
            if (isShipCore(&w, c)) return refused(kShipStays);
            return a.tool == Act::Dig ? dig(w, a, type) : breakUp(w, a, type);
        case Act::Place:
            return place(w, a);
        case Act::Activate:
        case Act::Deactivate: {
            // Taken down even when refused: a refusal can still have changed the cluster it looked at.
            take(w, a);
            return refused(a.tool == Act::Activate ? activate(c, &w) : deactivate(c, &w));
        }
        case Act::Record:
            if (!blockAttribs.flags(type).machine) return refused("No machine here");
            w.player.templates.emplace_back(&w, c);
            take(w, a);
            return {};
        case Act::Stamp:
            return stamp(w, a);
    }
    return {};
}
