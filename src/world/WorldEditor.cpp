// The map editor's tick: what keeps running while a map is edited, and what the editor panels' buttons do.
#include "app/GameFolders.h"
#include "app/SaveNotice.h"
#include "murk/ZovaVazi.h"
#include "ui/Dialog.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

namespace {
const std::map<int, std::string> kPanelTex = {{0, "button"}, {1, "unbutton"}};

SButton panelButton(const std::string& name, int* toggle) { return SButton(name, kPanelTex, toggle, 2, 0); }

long long boxTicks(const StatusScreen& s) { return Event::typedTime(std::atof(s.getText("Time").c_str())); }

// A typed time that differs from the event's own is an edit of the map.
void setEventTime(World* w, Event& e, long long t) {
    if (e.time != t) w->unsaved = true;
    e.time = t;
}

void openEventPanel(World* w, Event& e) {
    auto* s = new StatusScreen("Dialog Editor", vec3(0, 0, 0));
    s->addBox(SNumBox("Time", std::to_string(e.time), true));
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
        // The strength goes into each placed cell's 16-bit data: held as a mind's is, never negative.
        if (StatusScreen* panel = getStatusScreen(this))
            player.placeData = ZovaVazi::typedStrength(std::atof(panel->getText("Murk Strength").c_str()));
        setStatusScreen(this, nullptr);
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
            if (StatusScreen* panel = getStatusScreen(this)) setEventTime(this, e, boxTicks(*panel));
            DialogMenu(player);
        }
        if (e.menuInt) {
            e.menuInt = 0;
            openEventPanel(this, e);
        }
        for (auto it = e.items.begin(); it != e.items.end();) {
            DialogItem& d = *it;
            if (d.editButton) {
                d.editButton = 0;
                if (StatusScreen* panel = getStatusScreen(this)) setEventTime(this, e, boxTicks(*panel));
                openLinePanel(this, d);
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
