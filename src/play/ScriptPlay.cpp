// An action script's or a replay's lines played on a world, tick by tick: the player's acts through the one rule
// for them, a replay's body, tools, panels and pause, and its checks.
#include "play/ActionScript.h"

#include "graphics/Sound.h"
#include "play/HumanRules.h"
#include "play/Replay.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include <algorithm>
#include <iostream>

bool ActionScript::apply(World* w, long long tick) {
    if (long long d = human && stretched && actions.count(tick) ? HumanRules::dialogBefore(w, tick) : 0) {
        // A slower player is not a script that reads its dialogs any faster: when the stretch pushes acts into
        // a dialog's first second, they and everything after them wait until that second is over.
        const long long wait = d + HumanRules::dialogPause + 1 - tick;
        std::multimap<long long, ScriptAction> later;
        for (auto [t, a] : actions) {
            if (t >= tick) a.tick = t + wait;
            later.insert({a.tick, a});
        }
        actions.swap(later);
    }
    auto due = actions.equal_range(tick);
    for (auto it = due.first; it != due.second; ++it) {
        const ScriptAction& a = it->second;
        if (a.verb > ScriptAction::Goto) {
            applyReplayAct(w, a);
            continue;
        }
        if (human) {
            std::string rule = rules.check(w, tick, a);
            if (!rule.empty()) {
                broken = "line " + std::to_string(a.line) + ": " + rule;
                return false;
            }
        }
        if (a.verb == ScriptAction::Goto) {
            w->player.setPos(a.at);
            recordAct(w, a.verb, 0, a.at);
            continue;
        }
        // Each act is the player's right click with that tool, pointed straight at the cell.
        const ActOutcome o = applyAct(*w, a.act());
        if (o.sound) soundManager.play(o.sound, o.volume);
        if (!o.done()) {
            refused = "line " + std::to_string(a.line) + ": " + o.refusal;
            if (notes) *notes << "actions " << refused << "\n";
        }
    }
    return true;
}

void ActionScript::applyReplayAct(World* w, const ScriptAction& a) {
    Player& p = w->player;
    switch (a.verb) {
        case ScriptAction::Tool:
            p.mode = a.tool[0];
            p.menu = a.tool[1];
            p.remMode = a.tool[2];
            p.actMode = a.tool[3];
            p.blockMode = a.tool[4];
            // Only a template the player has recorded can be in hand.
            p.tempMode = std::min(a.tool[5], static_cast<int>(p.templates.size()));
            break;
        case ScriptAction::Discard:
            if (!p.templates.empty()) p.templates.pop_back();
            break;
        case ScriptAction::Panel: {
            // The block's own panel, its button stepped to the recorded state, as the click left it.
            ActiveBlock* block = getActiveBlock(w, a.at);
            if (!block) break;
            StatusScreen* before = getStatusScreen(w);
            if (before && before->source == a.at) {
                pressPanel(before, a.kind, a.value);
                break;
            }
            block->onClick();
            StatusScreen* s = getStatusScreen(w);
            if (s && s->source == a.at) pressPanel(s, a.kind, a.value);
            // The press is what counts; the panel's being open changes nothing in the match.
            setStatusScreen(w, nullptr);
            break;
        }
        case ScriptAction::Quit:
            w->result = 2;
            break;
        case ScriptAction::Pause:
            w->result = -1;
            break;
        case ScriptAction::Press:
            p.pressed();
            break;
        default:
            break;
    }
}

void ActionScript::applyBody(World* w, long long tick) {
    auto due = actions.equal_range(tick);
    for (auto it = due.first; it != due.second; ++it) {
        const ScriptAction& a = it->second;
        if (a.verb == ScriptAction::Move) {
            w->player.iVel = a.at;
            w->player.run = a.run;
        } else if (a.verb == ScriptAction::Look) {
            w->player.yaw = a.yaw;
            w->player.pit = a.pitch;
        }
    }
}

bool ActionScript::applyAfter(World* w, long long tick) {
    auto due = actions.equal_range(tick);
    for (auto it = due.first; it != due.second; ++it) {
        const ScriptAction& a = it->second;
        if (a.verb == ScriptAction::Resume && w->result == -1) w->result = 0;
        if (a.verb == ScriptAction::Leave) w->result = 2;
        if (a.verb == ScriptAction::Check && w->stateHash() != a.hash) return false;
    }
    // A pause the recording does not answer went on to the match as it was.
    if (w->result == -1) w->result = 0;
    return true;
}

void pressPanel(StatusScreen* s, int button, int value) {
    if (button < 0 || static_cast<size_t>(button) >= s->buttons.size()) return;
    SButton& b = s->buttons[static_cast<size_t>(button)];
    if (b.toggle && b.num > 0) *b.toggle = value % b.num;
}
