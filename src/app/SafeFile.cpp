#include "app/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <unistd.h>

bool writeFileAtomically(const std::string& path, const std::string& bytes) {
    std::string tmp = path + ".tmp" + std::to_string(getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        std::cerr << "Could not write " << path << ": " << std::strerror(errno) << std::endl;
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (fsync(fileno(f)) == 0) && ok;
    int err = errno;
    ok = (std::fclose(f) == 0) && ok;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        std::remove(tmp.c_str());
        std::cerr << "Could not write " << path << ": " << std::strerror(err) << std::endl;
    }
    return ok;
}
