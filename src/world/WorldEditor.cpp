// The map editor's tick: what keeps running while a map is edited, and what the editor panels' buttons do.
#include "app/SaveNotice.h"
#include "ui/Dialog.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

namespace {
const std::map<int, std::string> kPanelTex = {{0, "button"}, {1, "unbutton"}};

SButton panelButton(const std::string& name, int* toggle) { return SButton(name, kPanelTex, toggle, 2, 0); }

// A typed tick time: non-numbers read as 0 and anything beyond the counter's range is held at its ends.
long long boxTicks(const StatusScreen& s) {
    const double v = std::atof(s.getText("Time").c_str());
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(LLONG_MAX)) return LLONG_MAX;
    if (v <= static_cast<double>(LLONG_MIN)) return LLONG_MIN;
    return static_cast<long long>(v);
}

int boxInt(const StatusScreen& s, const std::string& name) {
    const double v = std::atof(s.getText(name).c_str());
    if (std::isnan(v)) return 0;
    if (v >= INT_MAX) return INT_MAX;
    if (v <= INT_MIN) return INT_MIN;
    return static_cast<int>(v);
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

void World::castViewRay() {
    // The pitch turns the view first, then the heading.
    const mat4 look = glm::rotate(mat4(1.0f), glm::radians(-player.yaw), vec3(0, 1, 0)) *
                      glm::rotate(mat4(1.0f), glm::radians(-player.pit), vec3(1, 0, 0));
    const vec4 d = look * vec4(0, 0, -1, 0);
    player.selected = rayTrace(player.pos, vec3(d), 10, &player.selFace);
}

void World::editorTick(long long) {
    updatePlayer();
    updateConverts();
    castViewRay();
    for (ActiveBlock* a : actives) a->editorUpdate();

    if (saveButton) {
        saveButton = 0;
        StatusScreen* panel = getStatusScreen(this);
        std::string why;
        if (panel && !write("Maps/" + panel->getText("Save as") + ".map", &why)) {
            // The panel stays up with the reason at its top, so the player knows the map is not on disk.
            setSaveNotice(*panel, "Could not save the map: " + why);
        } else {
            setStatusScreen(this, nullptr);
        }
    }
    if (strengthButton) {
        strengthButton = 0;
        if (StatusScreen* panel = getStatusScreen(this)) player.placeData = boxInt(*panel, "Murk Strength");
        setStatusScreen(this, nullptr);
    }
    if (addEventButton) {
        addEventButton = 0;
        if (StatusScreen* panel = getStatusScreen(this)) {
            events.emplace_back();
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
            if (StatusScreen* panel = getStatusScreen(this)) panel->addButton(panelButton("new", &e.items.back().editButton));
        }
        if (e.delButton) {
            e.delButton = 0;
            ev = events.erase(ev);
            DialogMenu(player);
            continue;
        }
        if (e.backDialogButton) {
            e.backDialogButton = 0;
            if (StatusScreen* panel = getStatusScreen(this)) e.time = boxTicks(*panel);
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
                if (StatusScreen* panel = getStatusScreen(this)) e.time = boxTicks(*panel);
                openLinePanel(this, d);
            }
            if (d.saveButton) {
                d.saveButton = 0;
                if (StatusScreen* panel = getStatusScreen(this)) {
                    d.speaker = panel->getText("Name");
                    d.text = panel->getText("Text");
                    d.tex = panel->getText("Texture");
                }
                e.menuInt = 1;
            }
            if (d.delButton) {
                d.delButton = 0;
                it = e.items.erase(it);
                e.menuInt = 1;
                continue;
            }
            ++it;
        }
        ++ev;
    }
}
