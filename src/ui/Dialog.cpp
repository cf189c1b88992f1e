#include "ui/Dialog.h"

#include "ui/Player.h"
#include "ui/StatusScreen.h"
#include "world/ActiveBlock.h"
#include "world/World.h"

#include <istream>
#include <ostream>
#include <stdexcept>
#include <utility>

namespace {
// A length-prefixed string; bytes are taken one at a time, so a lying length cannot make a huge allocation.
std::string readString(std::istream& in) {
    int n = readInt(in);
    if (!in) throw std::runtime_error("dialog line cut short");
    if (n < 0) throw std::runtime_error("dialog line with a negative length");
    std::string s;
    for (int i = 0; i < n; ++i) {
        int c = in.get();
        if (c == std::char_traits<char>::eof()) throw std::runtime_error("dialog line cut short");
        s.push_back(static_cast<char>(c));
    }
    return s;
}

void writeString(std::ostream& out, const std::string& s) {
    writeInt(out, static_cast<int>(s.size()));
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
}
}  // namespace

DialogItem::DialogItem(std::string speaker, std::string text, std::string tex)
    : speaker(std::move(speaker)), text(std::move(text)), tex(std::move(tex)) {}

DialogItem::DialogItem(std::istream& in) {
    speaker = readString(in);
    text = readString(in);
    tex = readString(in);
}

void DialogItem::write(std::ostream& out) const {
    writeString(out, speaker);
    writeString(out, text);
    writeString(out, tex);
}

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
