/*
 * Reads action scripts and replays into a tick-ordered multimap of ScriptAction, and writes single
 * actions back out as lines. parse splits each line into words and treats lowercase-led lines
 * before the first action as replay header lines, which it hands to readHeaderLine. It checks
 * every argument of an action against the letter string of its entry in the verbs table before
 * keeping the action, and load puts file checks in front of parse. stretch rescales the ticks
 * afterwards, outsideOf tests the kept actions against a map's size, and scriptLine prints them in
 * the form parse accepts, using the same verbs table for the names.
 */
#include "play/ActionScript.h"

#include "play/ScriptWords.h"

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
    // One letter per argument word, in order, and parse needs exactly this many words after the
    // verb: "kccc" means a six-word line such as "120 place 1 5 3 5", giving kind 1 and cell (5,
    // 3, 5).
    const char* args;
};
// parse looks entries up by name and scriptLine looks them up by verb, both scanning the whole
// table; every name and every verb appears once, so the order of the entries does not matter to
// either.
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

// The lowest and highest of each of the tool choices: tool, chooser, remove, activate, block, template.
const long long toolLow[6] = {0, -1, 0, 0, 0, 0}, toolHigh[6] = {3, 3, 1, 1, 4, 1000000};

}  // namespace

bool ActionScript::parse(std::istream& in, std::string& error) {
    std::string text;
    int lineNo = 0;
    // Adds one for each newline that getline dropped, so the running total tracks the length of
    // the file read so far.
    long long bytes = 0;
    bool acted = false;
    std::set<std::string> said;  // the header's keys so far
    std::vector<std::string> tok;
    while (std::getline(in, text)) {
        ++lineNo;
        // Puts the line number in front of every refusal. Actions already inserted stay in
        // `actions` when parse returns false.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        // Bounded before anything is kept: millions of short lines would each cost far more held than read.
        bytes += static_cast<long long>(text.size()) + 1;
        if (lineNo > kMostLines) return fail("a script holds at most " + std::to_string(kMostLines) + " lines");
        if (bytes > kMostBytes) return fail("a script holds at most " + std::to_string(kMostBytes) + " bytes");
        splitWords(text, tok);
        // A line with no words, or whose first word starts with '#', is neither a header line nor
        // an action, so it does not end the header.
        if (tok.empty() || tok[0][0] == '#') continue;
        ScriptAction a;
        a.line = lineNo;
        const char first = tok[0][0];
        // Header lines are recognised only until the first action is kept. After that, a lowercase
        // first word goes to the tick check below instead.
        if (!acted && first >= 'a' && first <= 'z') {
            // A replay's header: words before the first action. The text after the key is the value.
            size_t from = text.find(tok[0]) + tok[0].size();
            // The value keeps its inner spacing: it runs from the first non-blank after the key to
            // the last character that is not a space, tab or carriage return, so "map  my level\r"
            // gives "my level". A key with nothing after it gives an empty value.
            size_t begin = text.find_first_not_of(" \t", from);
            size_t last = text.find_last_not_of(" \t\r");
            std::string rest = begin == std::string::npos || last < begin ? "" : text.substr(begin, last - begin + 1);
            const std::string& key = tok[0];
            // Every key is recorded in said, but a repeated key is refused only once header.format
            // is nonzero; while it is zero, the repeat goes on to readHeaderLine.
            if (!said.insert(key).second && header.format != 0) return fail("a second \"" + key + "\" line");
            const bool ofMap = key == "map" || key == "maphash";
            // Tested in both directions, so the refusal comes whichever of the two kinds of line
            // came first.
            if ((ofMap && said.count("skirmish")) || (key == "skirmish" && (said.count("map") || said.count("maphash"))))
                return fail("a replay is of a map or of a skirmish, not both");
            std::string why;
            if (!readHeaderLine(header, tok, rest, why)) return fail(why);
            continue;
        }
        // Every action line opens with its tick. A word that is not a whole number and a negative
        // tick both fail here.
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
        // The count must match exactly, so too few and too many words both fail: "5 dig 1 2" has
        // four words where dig needs five.
        if (tok.size() != 2 + args.size())
            return fail(std::string(info->name) + " takes " + std::to_string(args.size()) + " numbers");
        // cell indexes a.at and is shared by 'c', 'p' and 'f', because each verb's letters use
        // only one of the three. choice indexes a.tool and the toolLow and toolHigh bounds.
        int cell = 0, choice = 0;
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& t = tok[2 + i];
            long long n = 0;
            float f = 0;
            switch (args[i]) {
                case 'k':
                    if (!toLong(t, n)) return fail("the kind must be a whole number");
                    // The range depends on the verb: 0 to 4 for a place and from 1 for a stamp.
                    // Only these two verbs have a 'k' in the table.
                    if (a.verb == ScriptAction::Place && (n < 0 || n > 4)) return fail("a component is 0 to 4");
                    if (a.verb == ScriptAction::Stamp && (n < 1 || n > 1000000)) return fail("templates count from 1");
                    a.kind = static_cast<int>(n);
                    break;
                case 'c':
                    // Cells far outside any map are refused here rather than wrapped into one.
                    if (!toLong(t, n) || n < -1000000 || n > 1000000) return fail("a cell is three whole numbers");
                    // Whole numbers within a million are exact as floats, so cellText writes back
                    // the same integer that was read.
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
                    // choice counts the 'n' words read so far: the first is checked against 0 to
                    // 3, the second against -1 to 3, and the sixth against 0 to 1000000.
                    if (!toLong(t, n) || n < toolLow[choice] || n > toolHigh[choice])
                        return fail("tool choice " + std::to_string(choice + 1) + " is from " +
                                    std::to_string(toolLow[choice]) + " to " + std::to_string(toolHigh[choice]));
                    a.tool[choice++] = static_cast<int>(n);
                    break;
                case 'b':
                    // The button number is stored in kind, which scriptLine prints as the button
                    // of a panel line.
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
        // Only an action read in full ends the header. multimap::insert places it after any
        // earlier action with the same tick, which keeps file order within a tick.
        acted = true;
        actions.insert({a.tick, a});
    }
    // getline stops both at end of file and on a read error; bad() tells the two apart. The
    // unreadable line is counted as the one after the last line read.
    if (in.bad()) {
        error = "line " + std::to_string(lineNo + 1) + ": could not be read";
        return false;
    }
    return true;
}

bool ActionScript::load(const std::string& path, std::string& error) {
    const FileKind kind = fileKind(path);
    if (kind == FileKind::Other) {
        error = path + " is not a regular file";
        return false;
    }
    std::ifstream in;
    if (kind == FileKind::Regular) in.open(path);
    // A missing path and a regular file that will not open give the same message. For any other
    // kind of path the stream is never opened.
    if (kind == FileKind::Missing || !in) {
        error = "cannot open " + path;
        return false;
    }
    std::error_code ec;
    // On error, file_size returns its error value, which would always look too big, so the size is
    // compared only when it could be read. For the rest, parse's own byte count still bounds the
    // file.
    if (std::filesystem::file_size(path, ec) > static_cast<std::uintmax_t>(kMostBytes) && !ec) {
        error = path + " holds more than " + std::to_string(kMostBytes) + " bytes";
        return false;
    }
    return parse(in, error);
}

// stretched is set for any factor other than 1, even when no tick changes. Walking the old map in
// order and inserting in that order keeps actions that land on one tick in their earlier order.
// With factor 0.5, tick 3 gives llround(1.5) = 2 and tick 4 gives 2, so both end up at tick 2 with
// 3's action first.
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
std::string number(float f) {
    // Enough digits that the reader gets back the very float written.
    std::ostringstream o;
    // Nine significant digits bring any float back unchanged: 0.1f prints as 0.100000001.
    o << std::setprecision(9) << f;
    return o.str();
}
// The casts truncate toward zero. parse stores only whole numbers in cells, so for its actions
// nothing is lost.
std::string cellText(vec3 c) {
    return std::to_string(static_cast<long long>(c.x)) + " " + std::to_string(static_cast<long long>(c.y)) + " " +
           std::to_string(static_cast<long long>(c.z));
}
}  // namespace

std::string ActionScript::outsideOf(vec3 dims) const {
    // Only the cells of the grid can be acted on, and the body is only ever put inside the map's box.
    auto outside = [dims](const ScriptAction& a) -> std::string {
        // Place through stamp, and panel, name a grid cell; goto names a body position; every
        // other verb has nothing to test.
        const bool cell = a.verb <= ScriptAction::Stamp || a.verb == ScriptAction::Panel;
        if (!cell && a.verb != ScriptAction::Goto) return "";
        bool in = true;
        // A cell must lie in [0, dims) on each axis and a position in [0, dims]. With dims 64,
        // cell 64 is outside but position 64 is inside, and the message shows 0 to 63 or 0 to 64.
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

// Each case writes its arguments in the order of the verb's letters in the table, so parse reads
// the line back into the same action. The default case covers dig, break, activate, deactivate and
// record, which take a single cell.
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
            // Sixteen zero-padded hexadecimal digits, the length parse demands of a check. The
            // buffer holds them plus the terminating null.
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

// The numbers in this text (a second, 10 cells, 0.3 and 0.2 cells a tick) are HumanRules'
// constants written out by hand, not read from there.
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
