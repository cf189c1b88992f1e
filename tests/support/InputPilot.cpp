#include "support/InputPilot.h"

#include "app/GameOptions.h"
#include "app/KeyBindings.h"
#include "support/SdlEvents.h"
#include "world/Event.h"
#include "world/World.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {
float wrap180(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

float degrees(float r) { return r * 57.29577951f; }

// How far one motion of the hand moves the pointer in a tick, in pixels: a quick flick, not a teleport.
constexpr int kFlickX = 350, kFlickY = 250;
// A body that moved less than this in a tick stands still enough to aim from.
constexpr float kRest = 0.003f;
// Ticks an act may take (walking there, turning, clicking) before the pilot gives it up.
constexpr long long kActPatience = 1500;
// Tries at a new spot to act from, when the act's cell cannot be seen from where the body stands.
constexpr int kApproaches = 6;

const Action kToolKeys[5] = {Action::Tool1, Action::Tool2, Action::Tool3, Action::Tool4, Action::Tool5};

bool placesBlock(const ScriptAction& a) { return a.verb == ScriptAction::Place || a.verb == ScriptAction::Stamp; }
}  // namespace

InputPilot::InputPilot(World& w, const ActionScript& script, std::function<void(const SDL_Event&)> sendEvent)
    : world(w), send(std::move(sendEvent)) {
    for (const auto& entry : script.actions) acts.push_back(entry.second);
}

long long InputPilot::dueTick(const ScriptAction& a) const {
    if (lastActTick < 0) return a.tick;
    return std::max(a.tick, lastActTick + (a.tick - lastActScriptTick));
}

void InputPilot::hold(SDL_Keycode k, bool down) {
    if (down == (held.count(k) > 0)) return;
    send(keyEvent(k, down));
    if (down)
        held.insert(k);
    else
        held.erase(k);
}

void InputPilot::releaseAll() {
    for (Action a : {Action::Forward, Action::Run, Action::Lift}) hold(boundKey(a), false);
}

bool InputPilot::turnTo(float yaw, float pitch) {
    const float sens = gameOptions.getFloat("SENSITIVITY", 0.03f);
    const Player& p = world.player;
    int dx = static_cast<int>(std::lround(wrap180(yaw - p.yaw) / sens));
    int dy = static_cast<int>(std::lround((pitch - p.pit) / sens));
    if (gameOptions.getBool("INVERT", false)) dy = -dy;
    dx = std::clamp(dx, -kFlickX, kFlickX);
    dy = std::clamp(dy, -kFlickY, kFlickY);
    if (dx == 0 && dy == 0) return true;
    const int cx = gameOptions.getInt("XRES", 800) / 2, cy = gameOptions.getInt("YRES", 600) / 2;
    send(mouseMotion(cx + dx, cy + dy, dx, dy));
    turnedLastTick = true;
    return false;
}

bool InputPilot::atRest() const { return glm::length(world.player.pos - lastPos) < kRest; }

bool InputPilot::walkTo(glm::vec3 goal, float tolerance) {
    const Player& p = world.player;
    const glm::vec2 toGoal(goal.x - p.pos.x, goal.z - p.pos.z);
    const float d = glm::length(toGoal);
    const float speed = glm::length(glm::vec2(p.vel.x, p.vel.z));
    const bool pushing = held.count(boundKey(Action::Forward)) > 0;
    const float moved = glm::length(glm::vec2(p.pos.x - lastPos.x, p.pos.z - lastPos.z));
    if (d < tolerance) {
        releaseAll();
        return true;
    }
    // Steer: face the goal (a level view), walk while the rest of the way is longer than the body coasts.
    const float want = degrees(std::atan2(toGoal.x, -toGoal.y));
    const float off = wrap180(want - p.yaw);
    if (std::fabs(off) > 1.0f || std::fabs(p.pit) > 1.0f) turnTo(want, 0);
    const bool forward = std::fabs(off) < 25 && d > speed * 9 + 0.05f;
    hold(boundKey(Action::Forward), forward);
    hold(boundKey(Action::Run), forward && d > 8);
    // Climb where walking on gets nowhere (a wall, a bank higher than a step), and up to a goto above the eye.
    stuckTicks = pushing && forward && moved < 0.02f ? stuckTicks + 1 : 0;
    if (stuckTicks >= 3) liftUntil = tick + 20;
    hold(boundKey(Action::Lift), tick < liftUntil || goal.y > p.pos.y + 1.5f);
    return false;
}

bool InputPilot::solveAim(glm::vec3 eye, glm::vec3 cell, glm::vec3 face, float& yaw, float& pitch) const {
    const Player& p = world.player;
    const float sens = gameOptions.getFloat("SENSITIVITY", 0.03f);
    std::vector<glm::vec3> faces;
    if (face != glm::vec3(0)) {
        faces.push_back(face);
    } else {
        for (int a = 0; a < 3; ++a)
            for (float s : {1.0f, -1.0f}) {
                glm::vec3 n(0);
                n[a] = s;
                faces.push_back(n);
            }
        // The faces turned most toward the eye first.
        const glm::vec3 centre = cell + 0.5f;
        std::stable_sort(faces.begin(), faces.end(), [&](glm::vec3 a, glm::vec3 b) {
            return glm::dot(a, eye - centre) > glm::dot(b, eye - centre);
        });
    }
    const float offsets[9][2] = {{0, 0},       {0.3f, 0},      {-0.3f, 0},    {0, 0.3f},    {0, -0.3f},
                                 {0.3f, 0.3f}, {-0.3f, -0.3f}, {0.3f, -0.3f}, {-0.3f, 0.3f}};
    for (glm::vec3 n : faces) {
        const glm::vec3 centre = cell + 0.5f + 0.5f * n;
        if (glm::dot(eye - centre, n) <= 0.05f) continue;  // the eye is behind that face
        const int axis = n.x != 0 ? 0 : (n.y != 0 ? 1 : 2);
        glm::vec3 u(0), v(0);
        u[(axis + 1) % 3] = 1;
        v[(axis + 2) % 3] = 1;
        for (const auto& o : offsets) {
            const glm::vec3 dir = centre + o[0] * u + o[1] * v - eye;
            const float len = glm::length(dir);
            if (len > 9.8f) continue;
            // The view a whole number of pixels away, as the mouse would leave it.
            const float wantYaw = degrees(std::atan2(dir.x, -dir.z)), wantPitch = degrees(-std::asin(dir.y / len));
            float y = p.yaw + sens * static_cast<float>(std::lround(wrap180(wantYaw - p.yaw) / sens));
            float t = p.pit + sens * static_cast<float>(std::lround((wantPitch - p.pit) / sens));
            y = wrap180(y);
            t = std::clamp(t, -90.0f, 90.0f);
            glm::vec3 hitFace(0);
            const glm::vec3 hit = world.rayTrace(eye, viewDirection(y, t), 10, &hitFace);
            if (hit == cell && hitFace == n) {
                yaw = y;
                pitch = t;
                return true;
            }
        }
    }
    return false;
}

bool InputPilot::aimFor(glm::vec3 eye, const ScriptAction& a, float& yaw, float& pitch, glm::vec3& cell,
                        glm::vec3& face) const {
    if (!placesBlock(a)) {
        face = glm::vec3(0);
        cell = a.at;
        return solveAim(eye, a.at, face, yaw, pitch);
    }
    // A block goes against the face clicked: click a block beside the cell, on the face toward it, the top first.
    const glm::vec3 sides[6] = {{0, 1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}};
    for (glm::vec3 n : sides) {
        const glm::vec3 s = a.at - n;
        if (world.getBlock(s).type == 0) continue;  // the ray passes through air
        if (solveAim(eye, s, n, yaw, pitch)) {
            cell = s;
            face = n;
            return true;
        }
    }
    return false;
}

bool InputPilot::readyTool(const ScriptAction& a) {
    Player& p = world.player;
    int mode = 0, want = 0;
    int* choice = nullptr;
    switch (a.verb) {
        case ScriptAction::Place:
            mode = 2, want = a.kind, choice = &p.blockMode;
            break;
        case ScriptAction::Dig:
            mode = 0, want = 0, choice = &p.remMode;
            break;
        case ScriptAction::Break:
            mode = 0, want = 1, choice = &p.remMode;
            break;
        case ScriptAction::Activate:
            mode = 1, want = 0, choice = &p.actMode;
            break;
        case ScriptAction::Deactivate:
            mode = 1, want = 1, choice = &p.actMode;
            break;
        case ScriptAction::Record:
            mode = 3, want = 0, choice = &p.tempMode;
            break;
        case ScriptAction::Stamp:
            mode = 3, want = a.kind, choice = &p.tempMode;
            break;
        default:
            return true;
    }
    // One key a tick, pressed and let go: the tool, then the chooser with its entry, then the chooser shut.
    auto tap = [&](SDL_Keycode k) {
        send(keyEvent(k, true));
        send(keyEvent(k, false));
    };
    const SDL_Keycode chooser = boundKey(Action::Chooser);
    if (p.menu == -1) {
        if (p.mode != mode) {
            tap(boundKey(kToolKeys[mode]));
            return false;
        }
        if (*choice != want) {
            tap(chooser);
            return false;
        }
        return true;
    }
    if (p.menu == mode && *choice != want) {
        const bool keyed = want < 5 && (mode != 3 || static_cast<size_t>(want) <= p.templates.size());
        if (keyed) {
            tap(boundKey(kToolKeys[want]));
        } else {
            SDL_Event wheel{};
            wheel.type = SDL_MOUSEWHEEL;
            wheel.wheel.y = 1;
            send(wheel);
        }
        return false;
    }
    tap(chooser);
    return false;
}

bool InputPilot::took(const ScriptAction& a) const {
    const Player& p = world.player;
    // A machine that came up by itself before the click is what the click was for.
    if (a.verb == ScriptAction::Activate && p.refusal == "Already a machine") return true;
    if (p.refusalTicks == Player::refusalShown) return false;
    const Block b = world.getBlock(a.at);
    switch (a.verb) {
        case ScriptAction::Place:
            return b.type == 9 + a.kind;
        case ScriptAction::Dig:
            return p.remBlock == a.at || b.type == 0;
        case ScriptAction::Break:
            return b.type == 8;
        default:
            return true;
    }
}

bool InputPilot::standingSpot(const ScriptAction& a, glm::vec3& eye) const {
    const Player& p = world.player;
    const int cx = static_cast<int>(a.at.x), cz = static_cast<int>(a.at.z);
    float best = 1e9f;
    for (int x = cx - 6; x <= cx + 6; ++x)
        for (int z = cz - 6; z <= cz + 6; ++z) {
            // Clear of the cell a block goes into, as the placement rule wants the body: two cells off its corner.
            if (x > cx - 3 && x < cx + 2 && z > cz - 3 && z < cz + 2) continue;
            // The ground of the column: its highest solid cell not far above the act, never water.
            for (int y = static_cast<int>(a.at.y) + 6; y > 0; --y) {
                const int type = world.getBlock(glm::vec3(x, y, z)).type;
                if (type == 0) continue;
                if (type == 19) break;
                const glm::vec3 stand(x + 0.5f, static_cast<float>(y) + 5.05f, z + 0.5f);
                float yaw = 0, pitch = 0;
                glm::vec3 cell, face;
                const float far = glm::length(glm::vec2(stand.x - p.pos.x, stand.z - p.pos.z));
                const glm::vec3 nudge(0, 0.001f, 0);
                const bool fits = glm::length(world.playerCanMove(stand - nudge, nudge) - stand) < 0.0001f;
                if (far < best && fits && aimFor(stand, a, yaw, pitch, cell, face)) {
                    best = far;
                    eye = stand;
                }
                break;
            }
        }
    return best < 1e9f;
}

void InputPilot::finishAct(const std::string& line, bool tookEffect) {
    log.push_back(line);
    if (tookEffect)
        ++acted;
    else
        ++missed;
    ++next;
    phase = Phase::Ready;
    actSince = tick;
    aimMisses = 0;
    approaching = false;
    approaches = 0;
}

void InputPilot::step(long long t) {
    tick = t;
    const bool turned = turnedLastTick;
    turnedLastTick = false;
    struct Remember {
        InputPilot& pilot;
        ~Remember() { pilot.lastPos = pilot.world.player.pos; }
    } remember{*this};
    if (quit) return;
    if (t >= giveUpAt) {
        releaseAll();
        SDL_Event close{};
        close.type = SDL_QUIT;
        send(close);
        quit = true;
        log.push_back("gave up at tick " + std::to_string(t));
        return;
    }
    if (done()) {
        releaseAll();
        return;
    }
    const ScriptAction& a = acts[next];
    const std::string line = scriptLine(a);
    if (t - actSince > kActPatience) {
        releaseAll();
        finishAct(line + ": not done by tick " + std::to_string(t), false);
        return;
    }
    if (a.verb == ScriptAction::Goto) {
        // The tool for what comes next is picked on the way.
        if (next + 1 < acts.size()) readyTool(acts[next + 1]);
        if (walkTo(a.at, 0.6f)) finishAct(line + ": reached in tick " + std::to_string(t), true);
        return;
    }
    Player& p = world.player;
    const bool toolReady = readyTool(a);
    float yaw = 0, pitch = 0;
    glm::vec3 cell(0), face(0);
    switch (phase) {
        case Phase::Ready: {
            if (approaching) {
                if (walkTo(approachGoal, 0.6f)) approaching = false;
                return;
            }
            releaseAll();
            if (!atRest()) return;
            const bool inTheWay = placesBlock(a) && world.placeRefusal(a.at) == "You are in the way";
            if (!inTheWay && aimFor(p.pos, a, yaw, pitch, cell, face)) {
                phase = Phase::Aim;
                return;
            }
            // Not to be seen, or the body stands where the block goes: walk to the nearest dry spot a few cells off
            // from which it can be aimed at.
            if (++approaches > kApproaches || !standingSpot(a, approachGoal)) {
                finishAct(line + ": its cell cannot be aimed at", false);
                return;
            }
            approaching = true;
            return;
        }
        case Phase::Aim: {
            if (!aimFor(p.pos, a, yaw, pitch, cell, face)) {
                phase = Phase::Ready;
                return;
            }
            if (!turnTo(yaw, pitch) || turned || !toolReady || t + 1 < dueTick(a)) return;
            // The game's own ray, cast after the last turn, must rest on the cell before the click.
            const bool onIt = p.selected == cell && (face == glm::vec3(0) || p.selFace == face);
            if (!onIt) {
                if (++aimMisses > 10) phase = Phase::Ready;
                return;
            }
            send(mouseDown(SDL_BUTTON_RIGHT));
            SDL_Event up = mouseDown(SDL_BUTTON_RIGHT);
            up.type = SDL_MOUSEBUTTONUP;
            send(up);
            phase = Phase::Clicked;
            return;
        }
        case Phase::Clicked: {
            // The click went in with this tick's input.
            const bool ok = took(a);
            lastActTick = t;
            lastActScriptTick = a.tick;
            std::string note = line + ": clicked in tick " + std::to_string(t);
            if (!ok) note += p.refusalTicks == Player::refusalShown ? " and refused: " + p.refusal : " with no effect";
            finishAct(note, ok);
            return;
        }
    }
}

ScreenHands* ScreenHands::current = nullptr;

ScreenHands::ScreenHands(World& w) {
    current = this;
    for (Event& e : w.events)
        if (e.activate == displayDialog) e.activate = showing;
    hands = std::thread([this] { run(); });
}

ScreenHands::~ScreenHands() {
    stop = true;
    hands.join();
    current = nullptr;
}

void ScreenHands::showing(Event* e, World* w) {
    ScreenHands* self = current;
    const int lines = static_cast<int>(e->items.size());
    self->dialogTicks.push_back(e->time);
    self->openedAt = SDL_GetTicks();
    self->open = lines;
    displayDialog(e, w);
    self->open = 0;
    self->linesRead += lines;
    self->lastTickMs = SDL_GetTicks();
    if (e->time == -1) self->ended = true;
}

void ScreenHands::run() {
    // A line stands this long before the press that moves on: time to read it.
    const unsigned readMs = 1200, quietMs = 4000;
    unsigned lastPress = 0;
    while (!stop) {
        const unsigned now = SDL_GetTicks();
        if (open > 0) {
            if (now - std::max<unsigned>(openedAt, lastPress) >= readMs) {
                SDL_Event down = keyEvent(SDLK_RETURN, true), up = keyEvent(SDLK_RETURN, false);
                SDL_PushEvent(&down);
                SDL_PushEvent(&up);
                lastPress = now;
            }
        } else if (ended || (lastTickMs > 0 && now - lastTickMs > quietMs)) {
            if (now - lastPress >= 300) {
                SDL_Event close{};
                close.type = SDL_QUIT;
                SDL_PushEvent(&close);
                lastPress = now;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
