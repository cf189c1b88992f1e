// The map editor's tick: what keeps running while a map is edited, and what the editor panels' buttons do.
#include "app/GameFolders.h"
#include "app/SaveNotice.h"
#include "murk/ZovaVazi.h"
#include "ui/Dialog.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>

namespace {
const std::map<int, std::string> kPanelTex = {{0, "button"}, {1, "unbutton"}};

SButton panelButton(const std::string& name, int* toggle) { return SButton(name, kPanelTex, toggle, 2, 0); }

// Takes the open panel's "Time" into the event; false (the panel then says the range) when it cannot be a time.
// A typed time that differs from the event's own is an edit of the map.
bool takeEventTime(World* w, Event& e) {
    StatusScreen* panel = getStatusScreen(w);
    if (!panel) return true;
    const Typed<long long> t = panel->whole(Event::kTimeBox);
    if (!panel->noteRefusals({t.refusal})) return false;
    if (e.time != t.value) w->unsaved = true;
    e.time = t.value;
    return true;
}

// The event panel's boxes, read as its Back or a line's Exchange leaves it. A condition the map could not hold is
// not taken: the event keeps its old one and the editor says why.
// False when the time was refused: the panel stays with its note.
bool takeEventPanel(World* w, Event& e) {
    if (!takeEventTime(w, e)) return false;
    const StatusScreen* panel = getStatusScreen(w);
    if (!panel) return true;
    EventCondition c;
    std::string why;
    if (!EventCondition::parse(panel->getText("Condition"), c, why)) {
        w->editorNote = "Condition not taken: " + why;
        return true;
    }
    if (!(c == e.when)) w->unsaved = true;
    e.when = c;
    return true;
}

void openEventPanel(World* w, Event& e) {
    auto* s = new StatusScreen("Dialog Editor", vec3(0, 0, 0));
    s->addBox(SNumBox("Time", std::to_string(e.time), true));
    // "block TYPE X Y Z R", "built MACHINE", "minds N" or "near X Y Z R"; empty: the time alone.
    s->addBox(SNumBox("Condition", e.when.text(), true));
    for (DialogItem& d : e.items) s->addButton(panelButton("Exchange", &d.editButton));
    s->addButton(panelButton("Add", &e.addDialogButton));
    s->addButton(panelButton("Delete", &e.delButton));
    s->addButton(panelButton("Back", &e.backDialogButton));
    setStatusScreen(w, s);
}

void openLinePanel(World* w, DialogItem& d) {
    auto* s = new StatusScreen("Dialog Editor", vec3(0, 0, 0));
    s->addBox(SNumBox("Name", d.speaker, true));
    s->addBox(SNumBox("Text", d.text, true));
    s->addBox(SNumBox("Texture", d.tex, true));
    s->addButton(panelButton("Save", &d.saveButton));
    s->addButton(panelButton("Delete", &d.delButton));
    setStatusScreen(w, s);
}
}  // namespace

vec3 viewDirection(float yaw, float pitch) {
    // The pitch turns the view first, then the heading.
    const mat4 look = glm::rotate(mat4(1.0f), glm::radians(-yaw), vec3(0, 1, 0)) *
                      glm::rotate(mat4(1.0f), glm::radians(-pitch), vec3(1, 0, 0));
    return vec3(look * vec4(0, 0, -1, 0));
}

void World::castViewRay() {
    player.selected = rayTrace(player.pos, viewDirection(player.yaw, player.pit), 10, &player.selFace);
}

bool World::saveMap(const std::string& name) {
    const std::string path = gamePath(GameFile::Maps) + "/" + name + ".map";
    std::string why;
    if (!write(path, &why)) {
        editorNote = "Could not save " + path + ": " + why;
        return false;
    }
    unsaved = false;
    mapName = name;
    editorNote = "Saved to " + path;
    std::cout << editorNote << std::endl;
    return true;
}

void World::makeFlatMap() {
    // The floor takes the lower quarter of the height, at most 8 cells: grass over a cell of dirt over stone.
    const int top = std::clamp(static_cast<int>(height) / 4, 1, 8) - 1;
    for (int x = 0; x < static_cast<int>(width); ++x)
        for (int z = 0; z < static_cast<int>(depth); ++z)
            for (int y = 0; y <= top; ++y) setBlock(x, y, z, y == top ? 24 : y == top - 1 ? 33 : 3, 0);
    mapType = 1;
    player.setPos(vec3(width / 2.0f, static_cast<float>(top + 1) + player.size.y, depth / 2.0f));
    markAllSectors();
}

void World::editorTick(long long) {
    updatePlayer();
    updateConverts();
    castViewRay();
    for (ActiveBlock* a : actives) a->editorUpdate();

    if (saveButton) {
        saveButton = 0;
        StatusScreen* panel = getStatusScreen(this);
        if (panel && !saveMap(panel->getText("Save as"))) {
            // The panel stays up with the reason at its top, so the player knows the map is not on disk.
            setSaveNotice(*panel, editorNote);
        } else {
            setStatusScreen(this, nullptr);
        }
    }
    if (strengthButton) {
        strengthButton = 0;
        // The strength goes into each placed cell's 16-bit data and is read as a mind's strength is.
        StatusScreen* panel = getStatusScreen(this);
        const Typed<long long> t = panel ? panel->whole(ZovaVazi::strengthBox("Murk Strength")) : Typed<long long>{};
        if (t.taken) player.placeData = static_cast<int>(t.value);
        if (panel) panel->noteRefusals({t.refusal});
        // A refused strength keeps the panel up, saying the range.
        if (!panel || t.taken) setStatusScreen(this, nullptr);
    }
    if (addEventButton) {
        addEventButton = 0;
        if (StatusScreen* panel = getStatusScreen(this)) {
            events.emplace_back();
            unsaved = true;
            Event& e = events.back();
            e.time = 2;
            e.activate = displayDialog;
            panel->addButton(panelButton("new", &e.menuInt));
        }
    }

    for (auto ev = events.begin(); ev != events.end();) {
        Event& e = *ev;
        if (e.addDialogButton) {
            e.addDialogButton = 0;
            e.items.emplace_back("name", "text", "texture");
            unsaved = true;
            if (StatusScreen* panel = getStatusScreen(this)) panel->addButton(panelButton("new", &e.items.back().editButton));
        }
        if (e.delButton) {
            e.delButton = 0;
            ev = events.erase(ev);
            unsaved = true;
            DialogMenu(player);
            continue;
        }
        if (e.backDialogButton) {
            e.backDialogButton = 0;
            if (takeEventPanel(this, e)) DialogMenu(player);
        }
        if (e.menuInt) {
            e.menuInt = 0;
            openEventPanel(this, e);
        }
        for (auto it = e.items.begin(); it != e.items.end();) {
            DialogItem& d = *it;
            if (d.editButton) {
                d.editButton = 0;
                if (takeEventPanel(this, e)) openLinePanel(this, d);
            }
            if (d.saveButton) {
                d.saveButton = 0;
                if (StatusScreen* panel = getStatusScreen(this)) {
                    d.speaker = panel->getText("Name");
                    d.text = panel->getText("Text");
                    d.tex = panel->getText("Texture");
                    unsaved = true;
                }
                e.menuInt = 1;
            }
            if (d.delButton) {
                d.delButton = 0;
                it = e.items.erase(it);
                unsaved = true;
                // The line's panel points at the line just freed: replace it now, not a frame later.
                openEventPanel(this, e);
                continue;
            }
            ++it;
        }
        ++ev;
    }
}
