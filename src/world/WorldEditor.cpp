// The map editor's tick: what keeps running while a map is edited, and what the editor panels' buttons do.
#include "ui/Dialog.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <string>

namespace {
const std::map<int, std::string> kButtonTex{{0, "button"}, {1, "unbutton"}};

SButton editorButton(const std::string& name, int* toggle) { return SButton(name, kButtonTex, toggle, 2, 0); }

// A box read as a number; anything that is not one reads as 0.
double boxNumber(StatusScreen* s, const std::string& box) { return std::atof(s->getText(box).c_str()); }

void openEventPanel(World* w, Event& e) {
    auto* s = new StatusScreen("Dialog Editor", vec3(0, 0, 0));
    s->addBox(SNumBox("Time", std::to_string(e.time), true));
    for (DialogItem& line : e.items) s->addButton(editorButton("Exchange", &line.editButton));
    s->addButton(editorButton("Add", &e.addDialogButton));
    s->addButton(editorButton("Delete", &e.delButton));
    s->addButton(editorButton("Back", &e.backDialogButton));
    setStatusScreen(w, s);
}

void openLinePanel(World* w, DialogItem& line) {
    auto* s = new StatusScreen("Dialog Editor", vec3(0, 0, 0));
    s->addBox(SNumBox("Name", line.speaker, true));
    s->addBox(SNumBox("Text", line.text, true));
    s->addBox(SNumBox("Texture", line.tex, true));
    s->addButton(editorButton("Save", &line.saveButton));
    s->addButton(editorButton("Delete", &line.delButton));
    setStatusScreen(w, s);
}
}  // namespace

void World::editorTick(long long) {
    updatePlayer();
    updateConverts();
    mat4 look = glm::rotate(mat4(1.0f), glm::radians(-player.yaw), vec3(0, 1, 0)) *
                glm::rotate(mat4(1.0f), glm::radians(-player.pit), vec3(1, 0, 0));
    player.selected = rayTrace(player.pos, vec3(look * vec4(0, 0, -1, 0)), 10, &player.selFace);
    for (ActiveBlock* a : actives) a->editorUpdate();

    StatusScreen* open = getStatusScreen(this);
    if (saveButton) {
        saveButton = 0;
        if (open) {
            write("Maps/" + open->getText("Save as") + ".map");
            setStatusScreen(this, nullptr);
        }
    }
    open = getStatusScreen(this);
    if (strengthButton) {
        strengthButton = 0;
        if (open) {
            player.placeData = static_cast<int>(boxNumber(open, "Murk Strength"));
            setStatusScreen(this, nullptr);
        }
    }
    open = getStatusScreen(this);
    if (addEventButton) {
        addEventButton = 0;
        if (open) {
            events.emplace_back();
            events.back().activate = &displayDialog;
            open->addButton(editorButton("new", &events.back().menuInt));
        }
    }

    for (auto e = events.begin(); e != events.end();) {
        if (e->addDialogButton) {
            e->addDialogButton = 0;
            e->items.emplace_back("name", "text", "texture");
            if (StatusScreen* s = getStatusScreen(this)) s->addButton(editorButton("new", &e->items.back().editButton));
        }
        if (e->delButton) {
            e->delButton = 0;
            // The event list replaces the event's panel before the event goes, so no button points into it.
            e = events.erase(e);
            DialogMenu(player);
            continue;
        }
        if (e->backDialogButton) {
            e->backDialogButton = 0;
            if (StatusScreen* s = getStatusScreen(this)) e->time = static_cast<long long>(boxNumber(s, "Time"));
            DialogMenu(player);
        }
        if (e->menuInt) {
            e->menuInt = 0;
            openEventPanel(this, *e);
        }
        for (auto line = e->items.begin(); line != e->items.end();) {
            if (line->editButton) {
                line->editButton = 0;
                if (StatusScreen* s = getStatusScreen(this)) e->time = static_cast<long long>(boxNumber(s, "Time"));
                openLinePanel(this, *line);
            }
            if (line->saveButton) {
                line->saveButton = 0;
                if (StatusScreen* s = getStatusScreen(this)) {
                    line->speaker = s->getText("Name");
                    line->text = s->getText("Text");
                    line->tex = s->getText("Texture");
                }
                e->menuInt = 1;
            }
            if (line->delButton) {
                line->delButton = 0;
                // The line's panel points at the line: close it now, the event's panel opens next tick.
                setStatusScreen(this, nullptr);
                line = e->items.erase(line);
                e->menuInt = 1;
                continue;
            }
            ++line;
        }
        ++e;
    }
}
