#include "defence/AutoTurret.h"

#include "defence/Turret.h"
#include "graphics/ShaderHelp.h"
#include "graphics/Textures.h"
#include "network/Activate.h"
#include "ui/StatusScreen.h"
#include "world/MapRecord.h"
#include "world/World.h"

#include <GL/glew.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

AutoTurret::AutoTurret(World* w) : ActiveBlock(w) {}

AutoTurret::~AutoTurret() { releaseHeadCube(Tvao, Tvbo); }

void AutoTurret::setPos(vec3 p) {
    pos = p;
    resourceStruct comp, levels;
    CellSet cluster;
    getComposition(pos, world, comp, levels, cluster);
    for (const vec3& c : cluster)
        if (c.y > pos.y) top.push_back({c, getWBlock(world, int(c.x), int(c.y), int(c.z)).type});
    // In the editor the author keeps seeing and shaping the head blocks; in a match only render shows them.
    if (!editMode(world))
        for (const auto& c : top) setBlockWithNotify(world, int(c.first.x), int(c.first.y), int(c.first.z), 0, 10);
    target = p;
    HeadAim a = restingAim(pos, top);
    dir = a.dir;
    yaw = a.yaw;
    pit = a.pit;
    tip = a.tip;
}

void AutoTurret::update(long long tick) {
    if (!blockAttribs.flags(getWBlock(world, int(pos.x), int(pos.y), int(pos.z)).type).machine) alive = false;
    if (tick % rate != 0) return;
    vec3 player = getPlayer(world)->getPos();
    if (ammo == 2 && glm::length(pos - player) < range) {
        target = player - vec3(0.5f, 1, 0.5f);
        // The first sighting only aims; the shot comes on the next firing tick.
        if (!playerInRange) {
            playerInRange = true;
            return;
        }
    } else if (getWBlock(world, int(target.x), int(target.y), int(target.z)).type != 2) {
        playerInRange = false;
        findTarget();
        return;
    }
    fireShot(world, pos, target, tip, dir, dmg, ammo != 0);
}

void AutoTurret::findTarget() {
    vec3 found;
    if (findMurkInShells(world, pos, range, found)) target = found;
}

bool AutoTurret::canTarget(int x, int y, int z) { return murkInReach(world, pos, range, x, y, z); }

void AutoTurret::editorUpdate() {
    dir += 1;
    if (edited == 0) return;
    edited = 0;
    // Only this turret's own panel is read: another one's entries are not ours to take.
    StatusScreen* s = ownPanel();
    if (!s) return;
    const Typed<long long> damage = s->whole(kDamageBox), pace = s->whole(kRateBox);
    const Typed<double> reach = s->real(kRangeBox);
    const Typed<long long> type = s->whole(kTypeBox);
    // A refused box changes nothing: the panel stays up, saying the range.
    if (!s->noteRefusals({damage.refusal, pace.refusal, reach.refusal, type.refusal})) return;
    const int was[3] = {dmg, rate, ammo};
    const float wasRange = range;
    dmg = static_cast<int>(damage.value);
    rate = static_cast<int>(pace.value);
    range = static_cast<float>(reach.value);
    ammo = static_cast<int>(type.value);
    if (dmg != was[0] || rate != was[1] || ammo != was[2] || range != wasRange) world->unsaved = true;
    closePanel();
}

void AutoTurret::read(std::istream& in) {
    ActiveBlock::read(in);
    dmg = readInt(in);
    rate = readInt(in);
    range = readFloat(in);
    ammo = readInt(in);
    // A cut record is reported as cut, not as the zeros the missing bytes read as.
    checkRead(in, "an active block record");
    // The pace divides the tick counter; a negative damage would feed the murk it hits.
    checkRange("auto turret damage", dmg, 0, kMaxDamage);
    checkRange("auto turret rate", rate, 2, INT_MAX);
    checkReal("auto turret range", range, 1.0f, kMaxRange);
    checkRange("auto turret type", ammo, 0, 2);
}

void AutoTurret::write(std::ostream& out) {
    ActiveBlock::write(out);
    writeInt(out, dmg);
    writeInt(out, rate);
    writeFloat(out, range);
    writeInt(out, ammo);
}

void AutoTurret::render(unsigned int program) {
    yaw = 0.9f * yaw + 0.1f * getYawAngle(pos, target);
    pit = 0.9f * pit + 0.1f * getPitAngel(target, pos);
    glUseProgram(program);
    setUniform(program, "mode", 0);
    setUniform(program, "shiny", vec2(0.2f, 2.0f));
    for (const auto& c : top)
        drawHeadCube(Tvao, Tvbo, program, headModel(pos, c.first, yaw, pit, dir),
                     getTexture(blockAttribs[c.second].tex));
}

void AutoTurret::onClick() {
    if (!editMode(world)) return;
    auto* s = new StatusScreen("AutoTurret", pos);
    s->addBox(SNumBox("Damage", std::to_string(dmg), false));
    s->addBox(SNumBox("Rate", std::to_string(rate), false));
    s->addBox(SNumBox("Range", std::to_string(range), false));
    s->addBox(SNumBox("Type", std::to_string(ammo), false));
    s->addButton(SButton("Save", {{0, "button"}, {1, "unbutton"}}, &edited, 2, 0));
    openPanel(s);
}
