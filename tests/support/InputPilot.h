// InputPilot: plays an action script's acts the way a person at the keyboard and mouse would, through the match's
// own input handlers. It walks (and flies, where it must climb) the body to each goto, picks the tool with the number
// keys and the chooser, turns the view with mouse motion until the game's own view ray rests on the act's cell, and
// right-clicks. ScreenHands reads the dialogs out and closes the end screen.
#pragma once

#include "play/ActionScript.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

class Event;
class World;

class InputPilot {
public:
    // `send` queues an event for the match's next input (SDL_PushEvent in a match on the window).
    InputPilot(World& w, const ActionScript& script, std::function<void(const SDL_Event&)> send);

    // One tick, at the match's beforePlayerStep: reads the body and the view as they are and sends the events the next
    // input takes. From `giveUpAt` on, it closes the window instead: a walkthrough it cannot finish ends the match.
    void step(long long t);
    // Every act of the script has been done (or given up).
    bool done() const { return next >= acts.size(); }

    // One line per act: the tick it was done in beside the script's, or why it was not done.
    std::vector<std::string> log;
    // Acts that were clicked and took, and acts given up.
    int acted = 0, missed = 0;
    long long giveUpAt = 20000;
    // The match's window was closed by the pilot (it gave up).
    bool quit = false;

private:
    World& world;
    std::function<void(const SDL_Event&)> send;
    std::vector<ScriptAction> acts;
    size_t next = 0;
    long long tick = 0;

    // Where the current act stands: tools readied, the body brought within reach, the view turned, the click sent.
    enum class Phase { Ready, Aim, Clicked };
    Phase phase = Phase::Ready;
    long long actSince = 0;                             // the tick the current act was started on
    long long lastActTick = -1, lastActScriptTick = 0;  // the last world act: when done, and when the script did it
    std::set<SDL_Keycode> held;
    bool turnedLastTick = false;
    glm::vec3 lastPos{0, 0, 0};
    int stuckTicks = 0;
    long long liftUntil = 0;
    int aimMisses = 0;
    // Walking to a spot from which the act's cell can be seen, and how many spots were tried.
    bool approaching = false;
    glm::vec3 approachGoal{0, 0, 0};
    int approaches = 0;

    // The tick from which the current act may be done: its own, and no sooner after the last act than the script had
    // it.
    long long dueTick(const ScriptAction& a) const;
    void finishAct(const std::string& line, bool took);
    void hold(SDL_Keycode k, bool down);
    void releaseAll();
    // One key of the tool choice per tick; true once the tool in hand is the one the act needs.
    bool readyTool(const ScriptAction& a);
    // Steers toward `goal` (an eye position): true once the body stands within `tolerance` of it across.
    bool walkTo(glm::vec3 goal, float tolerance);
    // Turns the view toward yaw and pitch, as far as one motion of the hand goes; true when no turn was needed.
    bool turnTo(float yaw, float pitch);
    bool atRest() const;
    // The view, reachable by whole pixels of mouse motion, at which the game's view ray from `eye` ends in `cell`
    // entering through `face` (any face when zero). False when no point of the cell's faces can be seen from here.
    bool solveAim(glm::vec3 eye, glm::vec3 cell, glm::vec3 face, float& yaw, float& pitch) const;
    // The cell and face the act's click needs: the cell itself, or for a block put down, the block it goes against.
    bool aimFor(glm::vec3 eye, const ScriptAction& a, float& yaw, float& pitch, glm::vec3& cell, glm::vec3& face) const;
    // The eye of the nearest spot a body can stand on (dry ground, clear of the act's cell) from which the act's cell
    // can be aimed at; false when none lies within a few cells.
    bool standingSpot(const ScriptAction& a, glm::vec3& eye) const;
    // Whether the act's click did what it was meant to (the block is there, the dig started, the machine is on...).
    bool took(const ScriptAction& a) const;
};

// Reads every dialog out like a player: once a line has stood for a second, a press of Return. When the victory lines
// have been read, or the match has gone quiet with no dialog up (a failure's end screen), it closes the window, which
// also closes the end screen. Works from a thread of its own, since a dialog holds the match loop still.
class ScreenHands {
public:
    // Takes over the dialogs of `w`'s events until destroyed.
    explicit ScreenHands(World& w);
    ~ScreenHands();
    ScreenHands(const ScreenHands&) = delete;
    ScreenHands& operator=(const ScreenHands&) = delete;
    // The match ticked: it is not stuck on an end screen.
    void ticked() { lastTickMs = SDL_GetTicks(); }
    // The lines read, and the ticks at which their dialogs opened (-1 for the victory lines).
    std::atomic<int> linesRead{0};
    std::vector<long long> dialogTicks;

private:
    std::atomic<bool> stop{false}, ended{false};
    std::atomic<int> open{0};  // lines of the dialog up, 0 when none
    std::atomic<unsigned> openedAt{0}, lastTickMs{0};
    std::thread hands;
    static ScreenHands* current;
    static void showing(Event* e, World* w);
    void run();
};
