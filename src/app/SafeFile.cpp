#include "app/SafeFile.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {
// "permission denied" rather than "Permission denied": it follows a colon in the middle of a line.
std::string reason(int err) {
    std::string s = std::strerror(err);
    if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
    return s;
}

// The pid of a temporary file's name ("<anything>.tmp<digits>"), or -1 when the name is not one.
long temporaryPid(const std::string& name) {
    const std::string::size_type at = name.rfind(".tmp");
    if (at == std::string::npos || at + 4 == name.size()) return -1;
    long pid = 0;
    for (std::string::size_type i = at + 4; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])) || pid > 100000000) return -1;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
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
