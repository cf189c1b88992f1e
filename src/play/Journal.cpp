#include "play/Journal.h"

#include "play/ActionScript.h"
#include "world/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

bool Journal::start(const std::string& file, const std::string& text, std::string* why) {
    close();
    if (!writeFileAtomically(file, text, why)) return false;
    fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        if (why) *why = "cannot open it to add to";
        return false;
    }
    path = file;
    return true;
}

bool Journal::append(const std::string& lines) {
    if (fd < 0) return false;
    const auto start = std::chrono::steady_clock::now();
    // One write per flush: the kernel has the bytes when it returns, which is all a kill of the game can take away.
    size_t done = 0;
    while (done < lines.size()) {
        const ssize_t n = ::write(fd, lines.data() + done, lines.size() - done);
        if (n <= 0) {
            close();
            return false;
        }
        done += static_cast<size_t>(n);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms > slowestMs) slowestMs = ms;
    return true;
}

void Journal::close(bool durable) {
    if (fd < 0) return;
    if (durable) ::fdatasync(fd);
    ::close(fd);
    fd = -1;
}

namespace {
// The file's bytes when it is a regular file small enough to be a script.
bool readWhole(const std::string& path, std::string& text, std::string& why) {
    if (fileKind(path) != FileKind::Regular) {
        why = fileKind(path) == FileKind::Missing ? "cannot open it" : "it is not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (!in || size < 0) {
        why = "cannot read it";
        return false;
    }
    if (size > ActionScript::kMostBytes) {
        why = "it holds more than " + std::to_string(ActionScript::kMostBytes) + " bytes";
        return false;
    }
    text.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(text.data(), size);
    if (!in) {
        why = "cannot read it";
        return false;
    }
    return true;
}
}  // namespace

bool loadJournal(const std::string& path, ActionScript& script, JournalEnd& end, std::string& why) {
    std::string text;
    if (!readWhole(path, text, why)) return false;
    // The writer ends every line it writes; what follows the last line end was cut short by a kill.
    const size_t lastEnd = text.rfind('\n');
    text.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
    std::istringstream in(text);
    if (!script.parse(in, why)) return false;
    if (script.header.format == 0 || !script.header.unfinished) {
        why = "it is not an unfinished match (no \"unfinished\" line in its header)";
        return false;
    }
    if (script.header.endTick != 0 || script.header.result != 0) {
        why = "an unfinished match has no result or end";
        return false;
    }
    if (!script.header.skirmish && script.header.map.empty()) {
        why = "it names no map or skirmish";
        return false;
    }
    // The last check marks the last tick written whole; a "saved" line right after it says the player left.
    const ScriptAction* last = nullptr;
    for (const auto& [t, a] : script.actions)
        if (a.verb == ScriptAction::Check && (!last || a.line > last->line)) last = &a;
    const int lastLine = last ? last->line : 0;
    end.tick = last ? last->tick : 0;
    end.saved = false;
    for (auto it = script.actions.begin(); it != script.actions.end();) {
        if (it->second.line < lastLine) {
            ++it;
            continue;
        }
        if (it->second.line > lastLine && it->second.verb == ScriptAction::Saved) end.saved = true;
        if (it->second.line > lastLine) {
            it = script.actions.erase(it);
        } else {
            ++it;
        }
    }
    // Everything kept lies within the last whole tick: a line after it in the file but of an earlier tick would
    // have been written out of order.
    for (const auto& [t, a] : script.actions) {
        if (t > end.tick) {
            why = "line " + std::to_string(a.line) + ": the tick is after the match's last check (" +
                  std::to_string(end.tick) + ")";
            return false;
        }
    }
    return true;
}

namespace {
// The header's lines: those before the first line that starts with a tick.
std::vector<std::string> headLines(std::istream& in) {
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < 20 && std::getline(in, line)) {
        if (!line.empty() && line[0] >= '0' && line[0] <= '9') break;
        lines.push_back(line);
    }
    return lines;
}
}  // namespace

bool isJournal(const std::string& path) {
    if (fileKind(path) != FileKind::Regular) return false;
    std::ifstream in(path, std::ios::binary);
    for (const std::string& l : headLines(in))
        if (l == "unfinished" || l == "unfinished\r") return true;
    return false;
}

bool peekJournal(const std::string& path, JournalInfo& info) {
    if (fileKind(path) != FileKind::Regular) return false;
    std::ifstream in(path, std::ios::binary);
    bool unfinished = false;
    info = JournalInfo();
    info.path = path;
    for (const std::string& l : headLines(in)) {
        if (l == "unfinished") unfinished = true;
        if (l == "skirmish" || l.rfind("skirmish ", 0) == 0) info.name = "Skirmish";
        if (l.rfind("map ", 0) == 0) {
            info.name = l.substr(4);
            const size_t slash = info.name.find_last_of('/');
            if (slash != std::string::npos) info.name = info.name.substr(slash + 1);
            if (info.name.size() > 4 && info.name.compare(info.name.size() - 4, 4, ".map") == 0)
                info.name.resize(info.name.size() - 4);
        }
    }
    if (!unfinished || info.name.empty()) return false;
    // How far it got: the last whole check line in its tail.
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const std::streamoff from = size > 4096 ? size - 4096 : 0;
    in.seekg(from);
    std::string tail(static_cast<size_t>(size - from), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    std::istringstream lines(tail.substr(0, tail.rfind('\n') == std::string::npos ? 0 : tail.rfind('\n') + 1));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        long long t = 0;
        std::string verb;
        if (!(words >> t >> verb)) continue;
        if (verb == "check") {
            info.tick = t;
            info.saved = false;
        }
        if (verb == "saved") info.saved = true;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) info.when = st.st_mtime;
    return true;
}
