#include "world/SafeFile.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace {
// "permission denied" rather than "Permission denied": it follows a colon in the middle of a line.
std::string reason(int err) {
    std::string s = std::strerror(err);
    if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
    return s;
}

// The highest pid Linux can ever hand out (PID_MAX_LIMIT); a bigger number was never one of our pids.
constexpr long kMaxPid = 4194304;

// The pid of a name temporaryPathFor makes (".<name>.tmp<pid>", the pid without leading zeros), or -1 when the
// name is anything else.
long temporaryPid(const std::string& name) {
    const std::string::size_type at = name.rfind(".tmp");
    // The dot, then a name of at least one character, then ".tmp".
    if (name.empty() || name[0] != '.' || at == std::string::npos || at < 2) return -1;
    const std::string digits = name.substr(at + 4);
    if (digits.empty() || digits.size() > 7 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const long pid = std::stol(digits);
    return pid <= kMaxPid ? pid : -1;
}
}  // namespace

std::string temporaryPathFor(const std::string& path, long pid) {
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".tmp" + std::to_string(pid);
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* why) {
    const std::string tmp = temporaryPathFor(path, static_cast<long>(getpid()));
    auto failed = [&](int err) {
        std::cerr << "Could not write " << path << ": " << std::strerror(err) << std::endl;
        if (why) *why = reason(err);
        return false;
    };
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return failed(errno);
    int err = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) err = errno ? errno : EIO;
    if (std::fflush(f) != 0 && !err) err = errno;
    if (fsync(fileno(f)) != 0 && !err) err = errno;
    if (std::fclose(f) != 0 && !err) err = errno;
    if (!err && std::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
    if (err) {
        std::remove(tmp.c_str());
        return failed(err);
    }
    return true;
}

int removeStaleTemporaries(const std::string& folder) {
    DIR* d = opendir(folder.c_str());
    if (!d) return 0;
    int removed = 0;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        const long pid = temporaryPid(name);
        if (pid <= 0) continue;
        // A pid that is ours now was some earlier run's: nothing of this run has been saved yet at start-up.
        const bool alive = pid != static_cast<long>(getpid()) && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
        if (alive) continue;
        const std::string path = folder + "/" + name;
        if (std::remove(path.c_str()) == 0) {
            std::cerr << "Removed " << path << ", left by an interrupted save" << std::endl;
            ++removed;
        }
    }
    closedir(d);
    return removed;
}

std::string safeFileStem(const std::string& name, const std::string& fallback) {
    std::string stem;
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
            stem += c;
        else if (c == ' ' || c == '.')
            stem += '_';
        if (stem.size() >= 40) break;
    }
    // A name of nothing but dots and spaces is no name at all.
    return stem.find_first_not_of('_') == std::string::npos ? fallback : stem;
}

const std::vector<std::string>& savedFolders() {
    // Settings and progress, editor maps, replays with the kept best times, screenshots.
    static const std::vector<std::string> folders = {".", "Maps", "Replays", "Replays/Best", "Screenshots"};
    return folders;
}

int removeInterruptedSaves(const std::string& root) {
    int removed = 0;
    for (const std::string& f : savedFolders()) removed += removeStaleTemporaries(f == "." ? root : root + "/" + f);
    return removed;
}

FileKind fileKind(const std::string& path) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(st)) return FileKind::Missing;
    return std::filesystem::is_regular_file(st) ? FileKind::Regular : FileKind::Other;
}
