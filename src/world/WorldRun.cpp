// The match loop with its pause and end screens, and the modal loop that shows an event's dialog.
#include "app/GameOptions.h"
#include "app/Globals.h"
#include "app/KeyBindings.h"
#include "ui/Dialog.h"
#include "ui/Input.h"
#include "ui/StatusScreen.h"
#include "play/MatchStep.h"
#include "play/Replay.h"
#include "world/FramePacer.h"
#include "world/World.h"
#include "graphics/WindowSize.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <iomanip>
#include <iostream>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void waitMs(double ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

// Drawn frames come at most 60 times a second, also where the swap does not wait for the display.
void holdToSixtieth(Clock::time_point start) { waitMs(1000.0 / 60.0 - msSince(start)); }

const std::map<int, std::string> kButtonTex{{0, "button"}, {1, "unbutton"}};

// Wall time spent reading dialogs, which the match's pace leaves out.
double dialogMs = 0;

// Shows an event's lines over the frozen view until they are read, Escape is pressed or the window closes.
void showDialog(Event* e, World* w) {
    // An event made in the editor may have no lines yet: there is nothing to show.
    if (e->items.empty()) return;
    Dialog d;
    for (const DialogItem& item : e->items) d.addItem(item);
    d.log = &w->dialogLog;
    int quit = 0;
    Clock::time_point opened = Clock::now();
    d.open(SDL_GetTicks(), inputsHeld());
    if (w->player.busy()) d.settle = Dialog::busySettleMs;
    while (!d.done && quit == 0) {
        Clock::time_point start = Clock::now();
        dialogInput(quit, &d, &w->player);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        w->renderForDialog();
        d.render();
        showFrame(universeWin);
        holdToSixtieth(start);
    }
    // The window closed over a dialog: the match is kept from before this tick, so the dialog shows again when it
    // is continued, and the close goes on to the match's input to end it there.
    if (quit == 2) {
        if (w->recorder) w->recorder->keepJournal();
        SDL_Event closed{};
        closed.type = SDL_QUIT;
        SDL_PushEvent(&closed);
    }
    dialogMs += msSince(opened);
    // The pointer was free while the dialog was up.
    w->player.lookResumed = true;
}
}  // namespace

unsigned int World::run() {
    long long counter = resumedAt;
    int endFlag = 0;
    FramePacer pacer;
    // Ask the swap to wait for the display; where it cannot, the pacer's wait holds the pace.
    if (SDL_GL_GetCurrentContext()) SDL_GL_SetSwapInterval(1);
    // Dialogs show on this window while the match runs, and only then: a headless run later in the same process
    // (a simulation, a replay being checked) must not wait on a window for a key.
    struct OnWindow {
        void (*was)(Event*, World*) = dialogLoop;
        OnWindow() { dialogLoop = showDialog; }
        ~OnWindow() { dialogLoop = was; }
    } dialogs;
    shadowSlices = 32;
    // The whole world is meshed before the first frame, its progress on the window; from then on a frame
    // rebuilds the sectors near the eye at once and spends at most 2 ms of its sixtieth on the others.
    if (SDL_GL_GetCurrentContext()) meshAllSectors();
    meshBudgetMs = 2;
    // A map's opening dialog fires in the first tick, before any frame: draw the view once so the
    // dialog stands over the world, not over an empty image.
    if (SDL_GL_GetCurrentContext() && !editorMode) {
        if (gameOptions.getInt("SHADOWS", 3) != 0) renderShadowMap();
        renderScene(0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Once a run of the game, the first match names the help key.
    static bool hinted = false;
    if (!editorMode && !hinted && SDL_GL_GetCurrentContext()) {
        hinted = true;
        pRend.hint = keyLabel(boundKey(Action::Help)) + ": controls";
        pRend.hintMs = 4000;
    }

    // The pace of play: ticks and drawn frames per second of wall time, pauses and dialogs left out.
    double playedMs = 0;
    long long frames = 0;
    // The frame and the screens that come up between ticks; the tick's input and the tick itself are the
    // stepper's, in the order every replay of the match shares.
    Clock::time_point start, screensDone;
    double dialogBefore = 0, workMs = 0, displayMs = 0;
    bool drew = false;
    auto frameAndScreens = [&](World&, long long) {
        drew = !pacer.skip;
        displayMs = 0;
        if (drew) {
            holdShadows = pacer.holdShadows();
            render(counter);
            displayMs = swapWaitMs;
        }
        // The iteration's work, input and tick with the frame: a quick tick leaves the frame more of its sixtieth.
        // A dialog shown inside the tick is no work, nor is the swap's wait for the display.
        workMs = msSince(start) - (dialogMs - dialogBefore) - displayMs;
        if (result == -1) pause(counter);
        if (helpWanted) help();
        if (logWanted) showLog();
        // Leaving the editor (its pause screen's Quit, or the window closing) first offers to save the edits.
        if (editorMode && result == 2 && !restartRequested && !confirmLeave(counter)) result = 0;
        screensDone = Clock::now();
        return true;
    };
    TickActs input;
    input.before = [](World& w, long long) {
        gameInput(w.result, w.player);
        return true;
    };
    input.after = frameAndScreens;
    MatchStepper stepper(*this, input);
    // A match taken up again waits on the pause screen, between two ticks, until the player is ready.
    if (resumedAt > 0 && !editorMode) {
        pause(counter);
        if (result == 2 && recorder && !recorder->kept) {
            recorder->beginTick(counter);
            recorder->afterTick(*this, 0);
        }
    }
    while (result == 0) {
        ++counter;
        start = Clock::now();
        dialogBefore = dialogMs;
        if (editorMode) {
            editorTick(counter);
            editorInput(result, player);
            if (result == -1) markPause(*this);
            frameAndScreens(*this, counter);
        } else {
            stepper.step(counter);
        }
        // The recording's checks are work of the match like any other, and the pace answers for them.
        workMs += msSince(screensDone);
        if (drew && renderScale.frameDone(workMs)) sizeSceneTargets();
        frames += drew;
        const double wait = pacer.iterationDone(workMs, drew, displayMs);
        Clock::time_point waitStart = Clock::now();
        waitMs(wait);
        if (wait > 0) pacer.overslept(msSince(waitStart) - wait);
        playedMs += workMs + displayMs + msSince(waitStart);
    }
    endTick = counter;
    if (playedMs > 0)
        std::cout << "Match paced at " << std::fixed << std::setprecision(1) << counter * 1000.0 / playedMs
                  << " ticks/s and " << frames * 1000.0 / playedMs << " frames/s over " << counter << " ticks, scene at "
                  << std::setprecision(0) << renderScale.scale * 100 << "%"
                  << std::defaultfloat << std::endl;

    // The editor ends without a match result, a restart goes straight to the map's next attempt, and a match
    // kept to go on with later is not over.
    if (editorMode || restartRequested || (recorder && recorder->kept)) {
        setStatusScreen(this, nullptr);
        return 0;
    }
    if (result == 1) fireEvents(-1);
    setBlock(1, 1, 1, BlockType::Machine, 0);

    int retry = 0, next = 0;
    StatusScreen* end = endScreen(endFlag, retry, next);
    setStatusScreen(this, end);
    while (endFlag == 0 && retry == 0 && next == 0) {
        Clock::time_point start = Clock::now();
        ++counter;
        gameInput(endFlag, player);
        endScreenStep();
        render(counter);
        if (!getStatusScreen(this)) break;
        holdToSixtieth(start);
    }
    // The game manager plays the map again, or the next one, once this match is counted.
    restartRequested = retry != 0;
    nextRequested = next != 0;
    setStatusScreen(this, nullptr);
    // The victory's own tick: a best time must not grow with how long the player looked at "Victory".
    return result == 1 ? static_cast<unsigned int>(endTick) : 0;
}

void World::endScreenStep() {
    if (result == 1) {
        if (player.health < 100) player.health += 1;
    } else {
        player.health -= 1;
    }
}

bool World::confirmLeave(long long count) {
    if (!unsaved) return true;
    int save = 0, discard = 0, cancel = 0, closed = 0;
    auto* s = new StatusScreen("Unsaved changes", vec3(0, 0, 0));
    s->addBox(SNumBox("Save as", saveAsName(*this), true));
    s->addButton(SButton("Save", kButtonTex, &save, 2, 0));
    s->addButton(SButton("Discard", kButtonTex, &discard, 2, 0));
    s->addButton(SButton("Cancel", kButtonTex, &cancel, 2, 0));
    setStatusScreen(this, s);
    for (;;) {
        // Closing the window here is no answer: the edits stay until the player picks one.
        closed = 0;
        editorInput(closed, player);
        StatusScreen* open = getStatusScreen(this);
        // Escape closed the prompt: keep editing.
        if (!open || cancel) break;
        if (discard) {
            setStatusScreen(this, nullptr);
            return true;
        }
        if (save) {
            save = 0;
            if (saveMap(open->getText("Save as"))) {
                setStatusScreen(this, nullptr);
                return true;
            }
            open->note = editorNote;
        }
        render(count);
        SDL_Delay(50);
    }
    setStatusScreen(this, nullptr);
    return false;
}

void World::pause(long long count) {
    int quit = 0, resume = 0, restart = 0, keep = 0, log = 0, controls = 0, settings = 0;
    auto* s = new StatusScreen("Paused", vec3(0, 0, 0));
    s->addButton(SButton("Resume", kButtonTex, &resume, 2, 0));
    // Trying a mission again is one click; an edited map has nothing to restart, nor lines to read again.
    if (!editorMode) s->addButton(SButton("Restart", kButtonTex, &restart, 2, 0));
    if (!editorMode) s->addButton(SButton("Dialog log", kButtonTex, &log, 2, 0));
    s->addButton(SButton("Controls help", kButtonTex, &controls, 2, 0));
    if (settingsInMatch) s->addButton(SButton("Settings", kButtonTex, &settings, 2, 0));
    s->addButton(SButton("Quit", kButtonTex, &quit, 2, 0));
    // A match kept in its journal can be left and continued from the main menu; last, so Quit keeps its row.
    const bool journaled = recorder && recorder->journal.isOpen();
    if (journaled) s->addButton(SButton("Save and quit", kButtonTex, &keep, 2, 0));
    setStatusScreen(this, s);
    while (quit == 0 && resume == 0 && restart == 0 && keep == 0) {
        gameInput(quit, player);
        // Escape (or E) closed the panel: back to the match, whatever else came in the same frame.
        if (!getStatusScreen(this)) {
            result = 0;
            return;
        }
        if (log) showLog();
        if (controls || helpWanted) help();
        if (settings && settingsInMatch) settingsInMatch(this);
        log = controls = settings = 0;
        // The window closed over one of them.
        if (result == 2) quit = 1;
        render(count);
        SDL_Delay(50);
    }
    if (quit != 0) result = 2;
    if (resume != 0) result = 0;
    // Save and quit, or the window closed on the pause screen (no button steps to 2): the match is kept for later.
    if (journaled && (keep != 0 || quit == 2)) {
        recorder->keepJournal();
        result = 2;
    }
    if (restart != 0 && quit == 0 && resume == 0) {
        restartRequested = true;
        result = 2;
    }
    setStatusScreen(this, nullptr);
}
