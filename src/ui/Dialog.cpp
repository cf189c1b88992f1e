#include "ui/Dialog.h"

#include "ui/Player.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include <string>

void Dialog::keyInput(const SDL_Event&) {
    // The last line stays on screen until the loop showing it ends.
    if (items.size() < 2)
        done = true;
    else
        items.pop_front();
}

void DialogMenu(Player& p) {
    World* w = p.world;
    const std::map<int, std::string> tex{{0, "button"}, {1, "unbutton"}};
    auto* s = new StatusScreen("Dialog Editor", glm::vec3(0, 0, 0));
    for (Event& e : w->events) s->addButton(SButton("Event at " + std::to_string(e.time), tex, &e.menuInt, 2, 0));
    s->addButton(SButton("Add", tex, &w->addEventButton, 2, 0));
    setStatusScreen(w, s);
}

Dialog::~Dialog() {}

void Dialog::render() {}
