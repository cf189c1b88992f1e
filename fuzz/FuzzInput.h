// Shared by the fuzz targets: the readers under test take file paths, so each input goes through a file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

#include <unistd.h>

// Writes the input to a file of this process (in memory where the system has /dev/shm) and returns its path.
inline std::string inputFile(const uint8_t* data, size_t size, const char* extension) {
    static const std::string base = [] {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(dir) + "/vovfuzz-" + std::to_string(getpid());
    }();
    const std::string path = base + extension;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

// The readers report what they read on the console; a fuzzer runs them millions of times.
struct QuietConsole {
    std::streambuf* out = std::cout.rdbuf(nullptr);
    std::streambuf* err = std::cerr.rdbuf(nullptr);
    ~QuietConsole() {
        std::cout.rdbuf(out);
        std::cerr.rdbuf(err);
    }
};
