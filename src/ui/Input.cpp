#include "ui/Input.h"

#include "graphics/WindowSize.h"
#include "app/GameOptions.h"
#include "app/Globals.h"
#include "app/KeyBindings.h"
#include "defence/AutoTurret.h"
#include "graphics/Sound.h"
#include "murk/ZovaVazi.h"
#include "play/Act.h"
#include "play/Replay.h"
#include "network/Ship.h"
#include "network/Template.h"
#include "network/TemplateBlock.h"
#include "ui/Dialog.h"
#include "ui/Player.h"
#include "ui/StatusScreen.h"
#include "world/Block.h"
#include "world/World.h"

#include <SDL2/SDL.h>

#include <set>
#include <string>

namespace {
const std::map<int, std::string> kButtonTex{{0, "button"}, {1, "unbutton"}};

// The wheel as one notch up (+1) or down (-1), whatever the device reports; 0 for a sideways scroll.
int wheelStep(const SDL_MouseWheelEvent& w) {
    int y = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -w.y : w.y;
    return (y > 0) - (y < 0);
}

int mod(int a, int n) { return n > 0 ? ((a % n) + n) % n : 0; }

// The walking, lift and run keys as bound, pressed or released; true when the key was one of them.
bool movementKey(Player& p, SDL_Keycode k, bool down) {
    bool hit = false;
    auto axis = [&](Action a, float& v, float speed) {
        if (!isKey(a, k)) return;
        v = down ? speed : 0;
        hit = true;
    };
    axis(Action::Forward, p.iVel.z, -Player::walkKey);
    axis(Action::Back, p.iVel.z, Player::walkKey);
    axis(Action::Left, p.iVel.x, -Player::walkKey);
    axis(Action::Right, p.iVel.x, Player::walkKey);
    axis(Action::Lift, p.iVel.y, Player::liftKey);
    if (isKey(Action::Run, k)) {
        p.run = down;
        hit = true;
    }
    return hit;
}

void mouseLook(Player& p, const SDL_MouseMotionEvent& m) {
    const int xres = windowSize().w, yres = windowSize().h;
    int dx = m.x - xres / 2, dy = m.y - yres / 2;
    if (p.lookResumed) {
        // A screen has just closed and the pointer is wherever it was left: only this motion's own step
        // turns the view, and motions queued before the pointer is back at the centre are stale.
        p.lookResumed = false;
        dx = m.xrel;
        dy = m.yrel;
        if (universeWin) {
            SDL_PumpEvents();
            SDL_FlushEvent(SDL_MOUSEMOTION);
        }
    }
    if (gameOptions.getBool("INVERT", false)) dy = -dy;
    float sens = gameOptions.getFloat("SENSITIVITY", 0.03f);
    p.pit += sens * static_cast<float>(dy);
    p.yaw += sens * static_cast<float>(dx);
    if (p.pit < -90) p.pit = -90;
    if (p.pit > 90) p.pit = 90;
    // A fast turn at a high sensitivity passes more than one circle: the heading comes back into [-180, 180].
    p.yaw = std::remainder(p.yaw, 360.0f);
    if (universeWin) SDL_WarpMouseInWindow(universeWin, xres / 2, yres / 2);
}

// The digit keys 1..5 pick the tool, or an entry of the open chooser.
void numberKey(Player& p, int n) {
    int templates = static_cast<int>(p.templates.size());
    switch (p.menu) {
        case -1:
            if (n <= 4) p.mode = n - 1;
            break;
        case 0:
            if (n <= 2) p.remMode = n - 1;
            break;
        case 1:
            if (n <= 2) p.actMode = n - 1;
            break;
        case 2:
            p.blockMode = n - 1;
            break;
        case 3:
            p.tempMode = (n - 1) % (templates + 1);
            break;
        default:
            break;
    }
}

// How many entries each chooser the wheel turns has; a chooser of 0 entries stays as it is.
struct ChooserSizes {
    int act, block, templ;
};

void turnWheel(Player& p, int w, ChooserSizes n) {
    switch (p.menu) {
        case -1:
            // The tool row turns the other way from the choosers.
            p.mode = mod(p.mode - w, 4);
            break;
        case 0:
            p.remMode = mod(p.remMode + w, 2);
            break;
        case 1:
            p.actMode = mod(p.actMode + w, n.act);
            break;
        case 2:
            p.blockMode = mod(p.blockMode + w, n.block);
            break;
        case 3:
            if (n.templ > 0) p.tempMode = mod(p.tempMode + w, n.templ);
            break;
        default:
            break;
    }
}

// In a match: two activation tools, five component blocks, the record slot and every template.
void gameWheel(Player& p, int w) { turnWheel(p, w, {2, 5, static_cast<int>(p.templates.size()) + 1}); }

// In the editor: three specials, every block type, and no template chooser.
void editorWheel(Player& p, int w) { turnWheel(p, w, {3, static_cast<int>(blockAttribs.size()), 0}); }

int typeAt(World* w, glm::vec3 c) {
    return getWBlock(w, static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.z)).type;
}

void setAt(World* w, glm::vec3 c, int type, int data) {
    w->setBlockAndUpdate(static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.z), type, data);
}

void removeActiveAt(World* w, glm::vec3 c) {
    w->removeActiveBlock(static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.z));
}

// The ray found nothing: there is no cell to act on (and the map's corner cell is not a target).
bool nothingSelected(const Player& p) { return p.selected == glm::vec3(0, 0, 0); }

// The tool in hand as an act on the cell the ray found; false when the slot holds nothing to do (a template slot
// past the recorded ones).
bool actInHand(const Player& p, Act& a) {
    const glm::vec3 c = p.selected, t = p.selected + p.selFace;
    switch (p.mode) {
        case 0:
            a = {p.remMode == 0 ? Act::Dig : Act::Break, 0, c};
            return true;
        case 1:
            a = {p.actMode == 0 ? Act::Activate : Act::Deactivate, 0, c};
            return true;
        case 2:
            if (p.blockMode < 0 || p.blockMode > 4) return false;
            a = {Act::Place, p.blockMode, t};
            return true;
        case 3:
            if (p.tempMode == 0) {
                a = {Act::Record, 0, c};
                return true;
            }
            if (static_cast<size_t>(p.tempMode) > p.templates.size()) return false;
            a = {Act::Stamp, p.tempMode, t};
            return true;
        default:
            return false;
    }
}

void gameRightClick(Player& p) {
    if (nothingSelected(p)) {
        p.refuse("Out of reach");
        return;
    }
    Act a;
    if (!actInHand(p, a)) return;
    const ActOutcome o = applyAct(*p.world, a);
    if (!o.done()) p.refuse(o.refusal);
    if (o.sound) soundManager.play(o.sound, o.volume);
}

void editorRightClick(Player& p) {
    if (nothingSelected(p)) {
        p.refuse("Out of reach");
        return;
    }
    World* w = p.world;
    glm::vec3 c = p.selected, t = p.selected + p.selFace;
    switch (p.mode) {
        case 0:
            if (p.remMode == 0) {
                setAt(w, c, BlockType::Air, 0);
                removeActiveAt(w, c);
                soundManager.play("RM2", 1);
            } else if (blockAttribs.flags(typeAt(w, c)).machine) {
                setAt(w, c, BlockType::Broken, 0);
                removeActiveAt(w, c);
                soundManager.play("place1", 1);
            } else {
                p.refuse("Not a machine block");
            }
            break;
        case 1: {
            // A ship, mind or gun put on the world's top or side face would lie outside it, in a map no reader
            // takes back.
            if (!w->inside(static_cast<int>(t.x), static_cast<int>(t.y), static_cast<int>(t.z))) {
                p.refuse("Outside the world");
                break;
            }
            ActiveBlock* a = nullptr;
            if (p.actMode == 0) a = new Ship(w);
            if (p.actMode == 1) a = new ZovaVazi(w, 0, 10, 50, 1);
            if (p.actMode == 2) a = new AutoTurret(w);
            if (a) w->setActiveBlockAndUpdate(static_cast<int>(t.x), static_cast<int>(t.y), static_cast<int>(t.z), a);
            break;
        }
        case 2:
            setAt(w, t, p.blockMode, p.placeData);
            soundManager.play("place3", 1);
            break;
        case 3:
            if (p.mass1 == glm::vec3(0, 0, 0)) {
                p.mass1 = t;
            } else {
                p.mass2 = t;
                if (p.mass2 != glm::vec3(0, 0, 0)) {
                    w->massPlace();
                    soundManager.play("place3", 1);
                }
            }
            break;
        default:
            break;
    }
}

void openSavePanel(World* w) {
    auto* s = new StatusScreen("Save", glm::vec3(0, 0, 0));
    s->addBox(SNumBox("Save as", saveAsName(*w), true));
    s->addButton(SButton("Save", kButtonTex, &w->saveButton, 2, 0));
    setStatusScreen(w, s);
}

void openStrengthPanel(World* w, const Player& p) {
    auto* s = new StatusScreen("Meta?", glm::vec3(0, 0, 0));
    s->addBox(SNumBox("Murk Strength", std::to_string(p.placeData), false));
    s->addButton(SButton("Set", kButtonTex, &w->strengthButton, 2, 0));
    setStatusScreen(w, s);
}

void leftClick(Player& p) {
    // A machine's panel opens from within reach only.
    if (nothingSelected(p)) {
        p.refuse("Out of reach");
        return;
    }
    p.world->onClick(static_cast<int>(p.selected.x), static_cast<int>(p.selected.y), static_cast<int>(p.selected.z));
}

template <typename Fn>
void drain(Fn fn) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) fn(e);
}
}  // namespace

void statusEvent(int& quit, Player& p, const SDL_Event& e) {
    World* w = p.world;
    StatusScreen* s = getStatusScreen(w);
    switch (e.type) {
        case SDL_QUIT:
            quit = 2;
            break;
        case SDL_KEYDOWN: {
            // A key typed into a text box is text, whatever it is bound to: a name with a P in it must not
            // close the panel it is typed into.
            if (s && s->keyInput(e)) break;
            if (e.key.repeat) break;
            SDL_Keycode k = e.key.keysym.sym;
            if (isKey(Action::Screenshot, k)) w->screenshotWanted = true;
            // The help's key works over a panel too, the pause screen's among them.
            if (isKey(Action::Help, k)) w->helpWanted = true;
            if (isKey(Action::Pause, k) || (isKey(Action::Chooser, k) && !w->editorMode)) setStatusScreen(w, nullptr);
            break;
        }
        case SDL_KEYUP:
            // A key let go while a panel is up still stops the walk it started.
            movementKey(p, e.key.keysym.sym, false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (s) {
                // A machine's button changes how the machine works: the replay takes down the state it stepped to.
                std::vector<int> before;
                for (const SButton& b : s->buttons) before.push_back(b.toggle ? *b.toggle : 0);
                // A machine's panel stands at its block; the pause and end screens at no block.
                const bool machine = w->recorder && getActiveBlock(w, s->source);
                const glm::vec3 at = s->source;
                s->input(e);
                if (machine && getStatusScreen(w) == s)
                    for (size_t i = 0; i < s->buttons.size(); ++i)
                        if (s->buttons[i].toggle && *s->buttons[i].toggle != before[i])
                            recordAct(w, ScriptAction::Panel, static_cast<int>(i), at, *s->buttons[i].toggle);
            }
            break;
        default:
            break;
    }
}

namespace {
// Every action bound to the key acts: a key bound twice does both. The tool is picked before the chooser
// opens, so one key for both opens the chooser of the tool it picks.
void gameKey(Player& p, SDL_Keycode k) {
    const Action tools[] = {Action::Tool1, Action::Tool2, Action::Tool3, Action::Tool4, Action::Tool5};
    for (int n = 1; n <= 5; ++n)
        if (isKey(tools[n - 1], k)) numberKey(p, n);
    if (isKey(Action::Discard, k) && p.tempMode == 0 && !p.templates.empty()) {
        p.templates.pop_back();
        recordAct(p.world, ScriptAction::Discard, 0, glm::vec3(0));
    }
    if (isKey(Action::Chooser, k)) p.menu = p.menu == -1 ? p.mode : -1;
}

void editorKey(Player& p, SDL_Keycode k) {
    World* w = p.world;
    // The number keys pick the tool, or an entry of the open chooser, as in a match; the specials are three.
    const Action tools[] = {Action::Tool1, Action::Tool2, Action::Tool3, Action::Tool4, Action::Tool5};
    for (int n = 1; n <= 5; ++n) {
        if (!isKey(tools[n - 1], k)) continue;
        if (p.menu == -1 && n <= 4) p.mode = n - 1;
        if (p.menu == 0 && n <= 2) p.remMode = n - 1;
        if (p.menu == 1 && n <= 3) p.actMode = n - 1;
        if (p.menu == 2) p.blockMode = n - 1;
    }
    if (isKey(Action::Chooser, k)) {
        if (p.menu != -1) {
            p.menu = -1;
        } else if (p.mode == 3) {
            // Mass placement has no chooser; E starts the box afresh instead.
            p.mass1 = glm::vec3(0, 0, 0);
        } else {
            p.menu = p.mode;
        }
    }
    // One press opens one screen, even where a hand-written settings.ini gives two of them the key.
    Action opens = Action::Save;
    if (!screenKey(k, InEditor, opens)) return;
    if (opens == Action::Save) openSavePanel(w);
    if (opens == Action::Strength) openStrengthPanel(w, p);
    if (opens == Action::Dialogs) DialogMenu(p);
}

// What differs between a match and the editor: the tool keys, the wheel and the right click.
struct Tools {
    void (*key)(Player&, SDL_Keycode);
    void (*wheel)(Player&, int);
    void (*rightClick)(Player&);
};

void worldEvent(int& quit, Player& p, const SDL_Event& e, const Tools& tools) {
    // A fresh press, on the world or on a panel, keeps a lesson that falls due now waiting for the player's pause.
    if ((e.type == SDL_KEYDOWN && !e.key.repeat) || e.type == SDL_MOUSEBUTTONDOWN) p.pressed();
    if (getStatusScreen(p.world)) {
        statusEvent(quit, p, e);
        return;
    }
    switch (e.type) {
        case SDL_QUIT:
            quit = 2;
            break;
        case SDL_KEYDOWN: {
            SDL_Keycode k = e.key.keysym.sym;
            movementKey(p, k, true);
            if (e.key.repeat) break;
            Action opens = Action::Pause;
            if (screenKey(k, p.world->editorMode ? InEditor : InMatch, opens)) {
                if (opens == Action::Pause) quit = -1;
                if (opens == Action::Help) p.world->helpWanted = true;
                if (opens == Action::Log) p.world->logWanted = true;
            }
            if (isKey(Action::Screenshot, k)) p.world->screenshotWanted = true;
            tools.key(p, k);
            break;
        }
        case SDL_KEYUP:
            movementKey(p, e.key.keysym.sym, false);
            break;
        case SDL_MOUSEMOTION:
            mouseLook(p, e.motion);
            break;
        case SDL_MOUSEWHEEL:
            tools.wheel(p, wheelStep(e.wheel));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) leftClick(p);
            if (e.button.button == SDL_BUTTON_RIGHT) tools.rightClick(p);
            break;
        default:
            break;
    }
}
}  // namespace

void gameEvent(int& quit, Player& p, const SDL_Event& e) {
    worldEvent(quit, p, e, {gameKey, gameWheel, gameRightClick});
}

void editorEvent(int& quit, Player& p, const SDL_Event& e) {
    worldEvent(quit, p, e, {editorKey, editorWheel, editorRightClick});
}

std::string saveAsName(const World& w) { return w.mapName.empty() ? "test" : w.mapName; }

void menuEvent(int& quit, StatusScreen* s, const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit = 1;
            break;
        case SDL_KEYDOWN:
            // A screen waiting for a key to bind takes every key, Escape too.
            if (s && s->catchKey(e)) break;
            // Escape asks to go back; the menu loop decides what that is on the screen shown. A window already
            // closing stays closing.
            if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat && quit == 0) quit = -1;
            if (s) s->keyInput(e);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (s) s->input(e);
            break;
        case SDL_MOUSEWHEEL:
            if (s) s->setOffset(-5 * wheelStep(e.wheel));
            break;
        default:
            break;
    }
}

void dialogEvent(int& quit, Dialog* d, const SDL_Event& e, Player* p) {
    switch (e.type) {
        case SDL_QUIT:
            quit = 2;
            break;
        case SDL_KEYUP:
            // A key let go while the dialog is up still stops the walk it started.
            if (p) movementKey(*p, e.key.keysym.sym, false);
            if (d) d->takes(e);
            break;
        case SDL_MOUSEBUTTONUP:
            if (d) d->takes(e);
            break;
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN: {
            // A press the player was already making does not skip a line unread.
            bool taken = d ? d->takes(e) : !(e.type == SDL_KEYDOWN && e.key.repeat);
            if (!taken) break;
            if (d) d->keyInput(e);
            if (e.type == SDL_KEYDOWN && isKey(Action::Pause, e.key.keysym.sym)) quit = 1;
            break;
        }
        default:
            break;
    }
}

std::set<int> inputsHeld() {
    std::set<int> down;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return down;
    int n = 0;
    const Uint8* keys = SDL_GetKeyboardState(&n);
    for (int i = 0; i < n; ++i)
        if (keys[i]) down.insert(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(i)));
    Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    for (int b = 1; b <= 5; ++b)
        if (buttons & SDL_BUTTON(b)) down.insert(Dialog::buttonId(b));
    return down;
}

void gameInput(int& quit, Player& p) {
    drain([&](const SDL_Event& e) { gameEvent(quit, p, e); });
}

void editorInput(int& quit, Player& p) {
    drain([&](const SDL_Event& e) { editorEvent(quit, p, e); });
}

void statusInput(int& quit, Player& p) {
    drain([&](const SDL_Event& e) { statusEvent(quit, p, e); });
}

void menuInput(int& quit, StatusScreen* s) {
    drain([&](const SDL_Event& e) { menuEvent(quit, s, e); });
}

void dialogInput(int& quit, Dialog* d, Player* p) {
    drain([&](const SDL_Event& e) { dialogEvent(quit, d, e, p); });
}
