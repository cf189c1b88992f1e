#include "play/ActionScript.h"

#include "graphics/Sound.h"
#include "network/Activate.h"
#include "network/Ship.h"
#include "play/Replay.h"
#include "network/TemplateBlock.h"
#include "ui/StatusScreen.h"
#include "world/Event.h"
#include "world/World.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <set>
#include <sstream>
#include <vector>

namespace {
// What a verb takes, one letter a word: k a kind (component or template), c a cell coordinate, p a position
// coordinate, f a walking key's speed, r run (0 or 1), y yaw, t pitch, n a choice, b a panel's button, v its
// state, h a state hash.
struct VerbInfo {
    const char* name;
    ScriptAction::Verb verb;
    const char* args;
};
const VerbInfo verbs[] = {
    {"place", ScriptAction::Place, "kccc"},
    {"dig", ScriptAction::Dig, "ccc"},
    {"break", ScriptAction::Break, "ccc"},
    {"activate", ScriptAction::Activate, "ccc"},
    {"deactivate", ScriptAction::Deactivate, "ccc"},
    {"record", ScriptAction::Record, "ccc"},
    {"stamp", ScriptAction::Stamp, "kccc"},
    {"goto", ScriptAction::Goto, "ppp"},
    {"move", ScriptAction::Move, "fffr"},
    {"look", ScriptAction::Look, "yt"},
    {"tool", ScriptAction::Tool, "nnnnnn"},
    {"panel", ScriptAction::Panel, "cccbv"},
    {"discard", ScriptAction::Discard, ""},
    {"quit", ScriptAction::Quit, ""},
    {"pause", ScriptAction::Pause, ""},
    {"resume", ScriptAction::Resume, ""},
    {"leave", ScriptAction::Leave, ""},
    {"check", ScriptAction::Check, "h"},
    {"press", ScriptAction::Press, ""},
};

// A whole token as a number, nothing left over (a leading '+' allowed, as a stream reads it). Read without a
// stream: a replay holds hundreds of thousands of lines and must be refused or taken in a blink.
bool toLong(const std::string& s, long long& v) {
    const char* b = s.data();
    const char* e = b + s.size();
    if (e - b > 1 && *b == '+' && b[1] != '-') ++b;
    const auto [end, ec] = std::from_chars(b, e, v);
    return ec == std::errc() && end == e;
}
bool toFloat(const std::string& s, float& v) {
    const char* b = s.data();
    const char* e = b + s.size();
    if (e - b > 1 && *b == '+' && b[1] != '-') ++b;
    const auto [end, ec] = std::from_chars(b, e, v);
    return ec == std::errc() && end == e && std::isfinite(v);
}

// A limit as a person writes it ("0.05").
std::string shortNumber(float f) {
    std::ostringstream o;
    o << f;
    return o.str();
}

// The words of a line, split at blanks.
void splitWords(const std::string& text, std::vector<std::string>& tok) {
    tok.clear();
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    for (size_t i = 0; i < text.size();) {
        while (i < text.size() && blank(text[i])) ++i;
        const size_t from = i;
        while (i < text.size() && !blank(text[i])) ++i;
        if (i > from) tok.emplace_back(text, from, i - from);
    }
}
bool toHash(const std::string& s, unsigned long long& v) {
    if (s.size() != 16 || s.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    v = std::stoull(s, nullptr, 16);
    return true;
}

// The lowest and highest of each of the tool choices: tool, chooser, remove, activate, block, template.
const long long toolLow[6] = {0, -1, 0, 0, 0, 0}, toolHigh[6] = {3, 3, 1, 1, 4, 1000000};

// Reads one header line ("seed 12"); false with `why` when it cannot be taken.
bool headerLine(ReplayHeader& h, const std::vector<std::string>& tok, const std::string& rest, std::string& why) {
    const std::string& key = tok[0];
    long long n = 0;
    auto number = [&](long long lo, long long hi) {
        if (tok.size() == 2 && toLong(tok[1], n) && n >= lo && n <= hi) return true;
        why = key + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    };
    if (key == "replay") {
        if (!number(1, 1000000)) return false;
        if (n != ReplayHeader::kFormat) {
            why = "replay format " + std::to_string(n) + " is not one this game reads (it reads " +
                  std::to_string(ReplayHeader::kFormat) + ")";
            return false;
        }
        h.format = static_cast<int>(n);
        return true;
    }
    if (h.format == 0) {
        // Not a replay: a word where the tick should be.
        why = "the tick must be a whole number, 0 or more";
        return false;
    }
    if (key == "game") {
        h.game = rest;
        return true;
    }
    if (key == "map") {
        why = mapPathRefusal(rest);
        if (!why.empty()) return false;
        h.map = rest;
        return true;
    }
    if (key == "maphash") {
        if (tok.size() == 2 && toHash(tok[1], h.mapHash)) return true;
        why = "maphash takes 16 hexadecimal digits";
        return false;
    }
    if (key == "skirmish") {
        if (tok.size() != 6) {
            why = "skirmish takes 5 numbers";
            return false;
        }
        for (int i = 0; i < 5; ++i) {
            if (!toLong(tok[1 + i], n) || n < ReplayHeader::kSettingLow || n > ReplayHeader::kSettingHigh) {
                why = "a skirmish setting is a whole number from " + std::to_string(ReplayHeader::kSettingLow) +
                      " to " + std::to_string(ReplayHeader::kSettingHigh);
                return false;
            }
            h.settings[i] = static_cast<int>(n);
        }
        h.skirmish = true;
        return true;
    }
    if (key == "difficulty") {
        if (!number(0, 4)) return false;
        h.difficulty = static_cast<int>(n);
        return true;
    }
    if (key == "seed") {
        if (!number(0, 4294967295LL)) return false;
        h.seed = static_cast<unsigned>(n);
        return true;
    }
    if (key == "result") {
        if (!number(0, 2)) return false;
        h.result = static_cast<int>(n);
        return true;
    }
    if (key == "end") {
        // A day of play at most: --verify plays every tick, and a file must not keep it busy for weeks.
        if (!number(0, ReplayHeader::kLongestMatch)) return false;
        h.endTick = n;
        return true;
    }
    why = "unknown header line \"" + key + "\"";
    return false;
}
}  // namespace

bool ActionScript::parse(std::istream& in, std::string& error) {
    std::string text;
    int lineNo = 0;
    long long bytes = 0;
    bool acted = false;
    std::set<std::string> said;  // the header's keys so far
    std::vector<std::string> tok;
    while (std::getline(in, text)) {
        ++lineNo;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        // Bounded before anything is kept: millions of short lines would each cost far more held than read.
        bytes += static_cast<long long>(text.size()) + 1;
        if (lineNo > kMostLines) return fail("a script holds at most " + std::to_string(kMostLines) + " lines");
        if (bytes > kMostBytes) return fail("a script holds at most " + std::to_string(kMostBytes) + " bytes");
        splitWords(text, tok);
        if (tok.empty() || tok[0][0] == '#') continue;
        ScriptAction a;
        a.line = lineNo;
        const char first = tok[0][0];
        if (!acted && first >= 'a' && first <= 'z') {
            // A replay's header: words before the first action. The text after the key is the value.
            size_t from = text.find(tok[0]) + tok[0].size();
            size_t begin = text.find_first_not_of(" \t", from);
            size_t last = text.find_last_not_of(" \t\r");
            std::string rest = begin == std::string::npos || last < begin ? "" : text.substr(begin, last - begin + 1);
            const std::string& key = tok[0];
            if (!said.insert(key).second && header.format != 0) return fail("a second \"" + key + "\" line");
            const bool ofMap = key == "map" || key == "maphash";
            if ((ofMap && said.count("skirmish")) || (key == "skirmish" && (said.count("map") || said.count("maphash"))))
                return fail("a replay is of a map or of a skirmish, not both");
            std::string why;
            if (!headerLine(header, tok, rest, why)) return fail(why);
            continue;
        }
        if (!toLong(tok[0], a.tick) || a.tick < 0) return fail("the tick must be a whole number, 0 or more");
        if (a.tick > ReplayHeader::kLongestMatch)
            return fail("a tick is at most " + std::to_string(ReplayHeader::kLongestMatch) + " (a day of play)");
        // The recorder takes nothing down after the match's end.
        if (header.format != 0 && header.endTick > 0 && a.tick > header.endTick)
            return fail("the tick is after the replay's end (" + std::to_string(header.endTick) + ")");
        if (tok.size() < 2) return fail("a verb must follow the tick");
        const VerbInfo* info = nullptr;
        for (const VerbInfo& v : verbs)
            if (tok[1] == v.name) info = &v;
        // A plain script knows only the player's acts; the rest belong to replays.
        if (info && header.format == 0 && info->verb > ScriptAction::Goto) info = nullptr;
        if (!info) return fail("unknown verb \"" + tok[1] + "\"");
        a.verb = info->verb;
        const std::string args = info->args;
        if (tok.size() != 2 + args.size())
            return fail(std::string(info->name) + " takes " + std::to_string(args.size()) + " numbers");
        int cell = 0, choice = 0;
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& t = tok[2 + i];
            long long n = 0;
            float f = 0;
            switch (args[i]) {
                case 'k':
                    if (!toLong(t, n)) return fail("the kind must be a whole number");
                    if (a.verb == ScriptAction::Place && (n < 0 || n > 4)) return fail("a component is 0 to 4");
                    if (a.verb == ScriptAction::Stamp && (n < 1 || n > 1000000)) return fail("templates count from 1");
                    a.kind = static_cast<int>(n);
                    break;
                case 'c':
                    // Cells far outside any map are refused here rather than wrapped into one.
                    if (!toLong(t, n) || n < -1000000 || n > 1000000) return fail("a cell is three whole numbers");
                    a.at[cell++] = static_cast<float>(n);
                    break;
                case 'p':
                    if (!toFloat(t, f)) return fail("a position is three numbers");
                    a.at[cell++] = f;
                    break;
                case 'f':
                    // What the keys can hold: nothing else ever reaches the body's step.
                    if (cell == 1 && (!toFloat(t, f) || f < 0 || f > Player::liftKey))
                        return fail("the lift is a number from 0 to " + shortNumber(Player::liftKey));
                    if (cell != 1 && (!toFloat(t, f) || std::fabs(f) > Player::walkKey))
                        return fail("a walking key is a number from " + shortNumber(-Player::walkKey) + " to " +
                                    shortNumber(Player::walkKey));
                    a.at[cell++] = f;
                    break;
                case 'r':
                    if (!toLong(t, n) || n < 0 || n > 1) return fail("run is 0 or 1");
                    a.run = n == 1;
                    break;
                case 'y':
                    if (!toFloat(t, f) || f < -180 || f > 180) return fail("a yaw is a number from -180 to 180");
                    a.yaw = f;
                    break;
                case 't':
                    if (!toFloat(t, f) || f < -90 || f > 90) return fail("a pitch is a number from -90 to 90");
                    a.pitch = f;
                    break;
                case 'n':
                    if (!toLong(t, n) || n < toolLow[choice] || n > toolHigh[choice])
                        return fail("tool choice " + std::to_string(choice + 1) + " is from " +
                                    std::to_string(toolLow[choice]) + " to " + std::to_string(toolHigh[choice]));
                    a.tool[choice++] = static_cast<int>(n);
                    break;
                case 'b':
                    if (!toLong(t, n) || n < 0 || n > 1000) return fail("a panel's button is from 0 to 1000");
                    a.kind = static_cast<int>(n);
                    break;
                case 'v':
                    if (!toLong(t, n) || n < 0 || n > 1000000) return fail("a button's state is from 0 to 1000000");
                    a.value = static_cast<int>(n);
                    break;
                case 'h':
                    if (!toHash(t, a.hash)) return fail("a check is 16 hexadecimal digits");
                    break;
            }
        }
        acted = true;
        actions.insert({a.tick, a});
    }
    if (in.bad()) {
        error = "line " + std::to_string(lineNo + 1) + ": could not be read";
        return false;
    }
    return true;
}

int skirmishSetting(int typed) { return std::clamp(typed, ReplayHeader::kSettingLow, ReplayHeader::kSettingHigh); }

std::string mapPathRefusal(const std::string& path) {
    // Printable, and no longer than any path the game makes.
    bool printable = !path.empty() && path.size() <= 200;
    for (unsigned char c : path) printable = printable && c >= 32 && c <= 126;
    if (!printable) return "map takes the map's path";
    // A file of the game folder: a replay from someone else must not make the game read whatever it names.
    bool inside = path[0] != '/' && path[0] != '\\';
    for (size_t from = 0; inside && from <= path.size();) {
        size_t end = path.find_first_of("/\\", from);
        if (end == std::string::npos) end = path.size();
        inside = path.compare(from, end - from, "..") != 0;
        from = end + 1;
    }
    return inside ? "" : "map takes a path within the game folder (relative, without ..)";
}

bool ActionScript::load(const std::string& path, std::string& error) {
    const FileKind kind = fileKind(path);
    if (kind == FileKind::Other) {
        error = path + " is not a regular file";
        return false;
    }
    std::ifstream in;
    if (kind == FileKind::Regular) in.open(path);
    if (kind == FileKind::Missing || !in) {
        error = "cannot open " + path;
        return false;
    }
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) > static_cast<std::uintmax_t>(kMostBytes) && !ec) {
        error = path + " holds more than " + std::to_string(kMostBytes) + " bytes";
        return false;
    }
    return parse(in, error);
}

void ActionScript::stretch(double factor) {
    if (factor != 1) stretched = true;
    std::multimap<long long, ScriptAction> slower;
    for (auto [tick, a] : actions) {
        a.tick = std::llround(static_cast<double>(tick) * factor);
        slower.insert({a.tick, a});
    }
    actions.swap(slower);
}

namespace {
// True when the player's body fits with its eye at `eye`: the grid's own collision test, moving onto it.
bool bodyFits(World* w, vec3 eye) {
    const vec3 nudge(0, 0.001f, 0);
    return glm::length(w->playerCanMove(eye - nudge, nudge) - eye) < 0.0001f;
}
vec3 eye(World* w) { return w->player.pos; }
}  // namespace

long long ActionScript::dialogBefore(const World* w, long long tick) {
    const long long d = w->lastDialogAt;
    return d > 0 && tick > d && tick <= d + dialogPause ? d : 0;
}

std::string ActionScript::humanRule(World* w, long long tick, const ScriptAction& a) {
    if (long long d = dialogBefore(w, tick)) return "acts in the first second after the dialog of tick " + std::to_string(d);
    auto number = [](float f) { return std::to_string(static_cast<long long>(std::ceil(f))); };
    if (a.verb == ScriptAction::Goto) {
        const vec3 from = movedTo, to = a.at;
        float across = glm::length(vec2(to.x - from.x, to.z - from.z)), upDown = std::fabs(to.y - from.y);
        float need = std::max(across / acrossSpeed, upDown / upDownSpeed);
        if (need > static_cast<float>(tick - movedAt) + 0.001f)
            return "moves the body faster than it can fly (" + number(need) + " ticks needed, " +
                   std::to_string(tick - movedAt) + " since the last goto)";
        if (!bodyFits(w, to)) return "puts the body where it does not fit";
        return "";
    }
    float far = glm::length(a.at + vec3(0.5f) - eye(w));
    if (far > reach) return "acts on a cell out of the player's reach (" + number(far) + " cells from the eye)";
    return "";
}

bool ActionScript::apply(World* w, long long tick) {
    if (human && !started) {
        // The body starts where the map puts it.
        started = true;
        movedTo = w->player.pos;
    }
    if (long long d = human && stretched && actions.count(tick) ? dialogBefore(w, tick) : 0) {
        // A slower player is not a script that reads its dialogs any faster: when the stretch pushes acts into
        // a dialog's first second, they and everything after them wait until that second is over.
        const long long wait = d + dialogPause + 1 - tick;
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
            std::string rule = humanRule(w, tick, a);
            if (!rule.empty()) {
                broken = "line " + std::to_string(a.line) + ": " + rule;
                return false;
            }
            if (a.verb == ScriptAction::Goto) {
                movedAt = tick;
                movedTo = a.at;
            }
        }
        Player& p = w->player;
        vec3 c = a.at;
        int x = int(c.x), y = int(c.y), z = int(c.z);
        int type = getWBlock(w, x, y, z).type;
        // Each verb is the player's right click with that tool, pointed straight at the cell.
        switch (a.verb) {
            case ScriptAction::Goto:
                p.setPos(c);
                recordAct(w, a.verb, 0, c);
                break;
            case ScriptAction::Place: {
                Ship* ship = getShip(w);
                // The player's ray only ever ends in a cell it can pass through: never into stone or a mind.
                if (!ship || ship->store.data[a.kind] < 1 || !blockAttribs.flags(type).passable || !w->canPlayerPlace(c))
                    break;
                setBlockWithNotify(w, x, y, z, 9 + a.kind, ship->levels.data[a.kind]);
                ship->store.data[a.kind] -= 1;
                soundManager.play("place3", 1.0f);
                recordAct(w, a.verb, a.kind, c);
                break;
            }
            case ScriptAction::Dig:
                if (!blockAttribs.flags(type).minable || isShipCore(w, c)) break;
                p.remBlock = c;
                p.remStatus = 30;
                soundManager.play("RM2", 0.7f);
                recordAct(w, a.verb, 0, c);
                break;
            case ScriptAction::Break:
                if (!blockAttribs.flags(type).machine || isShipCore(w, c)) break;
                setBlockWithNotify(w, x, y, z, 8, 0);
                soundManager.play("place1", 1.0f);
                recordAct(w, a.verb, 0, c);
                break;
            case ScriptAction::Activate:
            case ScriptAction::Deactivate:
                if (c == vec3(0, 0, 0)) break;
                recordAct(w, a.verb, 0, c);
                if (a.verb == ScriptAction::Activate)
                    activate(c, w);
                else
                    deactivate(c, w);
                break;
            case ScriptAction::Record:
                if (!blockAttribs.flags(type).machine) break;
                p.templates.push_back(Template(w, c));
                recordAct(w, a.verb, 0, c);
                break;
            case ScriptAction::Stamp:
                if (static_cast<size_t>(a.kind) > p.templates.size()) {
                    std::cerr << "actions line " << a.line << ": there is no template " << a.kind << " yet\n";
                    break;
                }
                w->setActiveBlockAndUpdate(x, y, z, new TemplateBlock(w, p.templates[static_cast<size_t>(a.kind - 1)]));
                recordAct(w, a.verb, a.kind, c);
                break;
            default:  // a replay's own verbs went to applyReplayAct above
                break;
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
    // The pause screen came up after this tick, and the pause screen marks its corner cell as it opens.
    if (w->result == -1) w->setBlock(0, 0, 0, 14, 0);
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

namespace {
std::string number(float f) {
    // Enough digits that the reader gets back the very float written.
    std::ostringstream o;
    o << std::setprecision(9) << f;
    return o.str();
}
std::string cellText(vec3 c) {
    return std::to_string(static_cast<long long>(c.x)) + " " + std::to_string(static_cast<long long>(c.y)) + " " +
           std::to_string(static_cast<long long>(c.z));
}
}  // namespace

std::string ActionScript::outsideOf(vec3 dims) const {
    // Only the cells of the grid can be acted on, and the body is only ever put inside the map's box.
    auto outside = [dims](const ScriptAction& a) -> std::string {
        const bool cell = a.verb <= ScriptAction::Stamp || a.verb == ScriptAction::Panel;
        if (!cell && a.verb != ScriptAction::Goto) return "";
        bool in = true;
        for (int i = 0; i < 3; ++i) in = in && a.at[i] >= 0 && (cell ? a.at[i] < dims[i] : a.at[i] <= dims[i]);
        if (in) return "";
        const int less = cell ? 1 : 0;
        auto range = [&](int i) { return "0 to " + std::to_string(static_cast<long long>(dims[i]) - less); };
        return std::string(cell ? "cell " + cellText(a.at) : "position " + number(a.at.x) + " " + number(a.at.y) +
                                                              " " + number(a.at.z)) +
               " lies outside the map (" + range(0) + ", " + range(1) + ", " + range(2) + ")";
    };
    const ScriptAction* first = nullptr;
    std::string why;
    for (const auto& [tick, a] : actions) {
        if (first && a.line > first->line) continue;
        std::string w = outside(a);
        if (w.empty()) continue;
        first = &a;
        why = w;
    }
    return first ? "line " + std::to_string(first->line) + ": " + why : "";
}

void pressPanel(StatusScreen* s, int button, int value) {
    if (button < 0 || static_cast<size_t>(button) >= s->buttons.size()) return;
    SButton& b = s->buttons[static_cast<size_t>(button)];
    if (b.toggle && b.num > 0) *b.toggle = value % b.num;
}

std::string scriptLine(const ScriptAction& a) {
    const char* name = "";
    for (const VerbInfo& v : verbs)
        if (v.verb == a.verb) name = v.name;
    std::string line = std::to_string(a.tick) + " " + name;
    switch (a.verb) {
        case ScriptAction::Place:
        case ScriptAction::Stamp:
            return line + " " + std::to_string(a.kind) + " " + cellText(a.at);
        case ScriptAction::Goto:
            return line + " " + number(a.at.x) + " " + number(a.at.y) + " " + number(a.at.z);
        case ScriptAction::Move:
            return line + " " + number(a.at.x) + " " + number(a.at.y) + " " + number(a.at.z) + " " + (a.run ? "1" : "0");
        case ScriptAction::Look:
            return line + " " + number(a.yaw) + " " + number(a.pitch);
        case ScriptAction::Tool:
            for (int n : a.tool) line += " " + std::to_string(n);
            return line;
        case ScriptAction::Panel:
            return line + " " + cellText(a.at) + " " + std::to_string(a.kind) + " " + std::to_string(a.value);
        case ScriptAction::Check: {
            char hex[17];
            std::snprintf(hex, sizeof hex, "%016llx", a.hash);
            return line + " " + hex;
        }
        case ScriptAction::Discard:
        case ScriptAction::Quit:
        case ScriptAction::Pause:
        case ScriptAction::Resume:
        case ScriptAction::Leave:
        case ScriptAction::Press:
            return line;
        default:
            return line + " " + cellText(a.at);
    }
}

std::string ReplayHeader::text() const {
    std::ostringstream o;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", mapHash);
    o << "replay " << kFormat << "\n"
      << "game " << game << "\n";
    if (skirmish) {
        o << "skirmish";
        for (int v : settings) o << " " << v;
        o << "\n";
    } else {
        // A header may name no map (the reader allows it; playing such a replay is refused): an empty "map"
        // line would not read back.
        if (!map.empty()) o << "map " << map << "\n";
        o << "maphash " << hex << "\n";
    }
    o << "difficulty " << difficulty << "\n"
      << "seed " << seed << "\n"
      << "result " << result << "\n"
      << "end " << endTick << "\n";
    return o.str();
}

const char* actionScriptHelp() {
    return "Action scripts (--actions FILE): one action per line, TICK VERB ARGS, done at the start of that tick\n"
           "before the world moves, with the player's own tools and rules. Blank lines and lines starting\n"
           "with # are skipped; a line that cannot be read stops the run and names its line number.\n"
           "  place KIND X Y Z   put component KIND (0 matter, 1 gens, 2 caps, 3 relays, 4 sensors) into cell X Y Z\n"
           "                     from the ship's stock\n"
           "  dig X Y Z          dig the block out (it goes 30 ticks later and pays back into the ship)\n"
           "  break X Y Z        break a machine block\n"
           "  activate X Y Z     activate the cluster holding cell X Y Z\n"
           "  deactivate X Y Z   deactivate the machine of that cluster\n"
           "  record X Y Z       record the cluster as a new template\n"
           "  stamp K X Y Z      put a construction site for template K (from 1) at cell X Y Z\n"
           "  goto X Y Z         move the player's body (eye position) there\n"
           "With --human the script must keep to what a person could do, or it stops naming the line and the rule:\n"
           "nothing is done in the first second after a dialog shows, a cell acted on lies within 10 cells of the\n"
           "eye where the body is at that tick, and goto moves the body no faster than 0.3 cells a tick across\n"
           "and 0.2 up or down since its last goto. --stretch F multiplies every tick of the script by F.\n"
           "A replay (--verify, --replay) is an action script that opens with a header (replay 1, game, map and\n"
           "maphash or skirmish T E S H F, difficulty, seed, result, end) and also uses:\n"
           "  move X Y Z RUN     the walking keys from this tick's step on (sideways, lift, forward; RUN 0 or 1)\n"
           "  look YAW PITCH     the view from this tick's step on, in degrees\n"
           "  tool M C R A B T   the tool, chooser, remove, activate, block and template choices\n"
           "  panel X Y Z B S    button B of the panel of the machine at X Y Z clicked to state S\n"
           "  discard            the last template dropped\n"
           "  pause, quit        the pause screen asked for, or the window closed, before the tick\n"
           "  resume, leave      after the tick: back into the match, or the match left\n"
           "  check HASH         the world's fingerprint after the tick, every 120 ticks and at the end\n"
           "  press              a fresh key or click before the tick\n"
           "A dialog that falls due within 90 ticks of a press or a tick of walking waits until 90 ticks have\n"
           "passed without either (at most 600 ticks), as it did for the player. A plain script's acts press\n"
           "nothing: its dialogs show at their ticks.\n";
}
