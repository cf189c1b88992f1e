#include "render/Screenshot.h"

#include "graphics/Textures.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace {
// The number of a file named NNNN.png (four digits or more), or 0.
long shotNumber(const std::string& name) {
    if (name.size() < 8 || name.compare(name.size() - 4, 4, ".png") != 0) return 0;
    const std::string digits = name.substr(0, name.size() - 4);
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) return 0;
    return std::stol(digits);
}

std::string shotName(long n) {
    char name[32];
    std::snprintf(name, sizeof name, "%04ld.png", n);
    return name;
}
}  // namespace

std::string claimScreenshotPath(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    long highest = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        highest = std::max(highest, shotNumber(it->path().filename().string()));
    // Creating the file exclusively is what guarantees no shot is ever written over.
    for (long n = highest + 1; n < highest + 100; ++n) {
        const std::string path = folder + "/" + shotName(n);
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            close(fd);
            return path;
        }
        if (errno != EEXIST) break;
    }
    std::cerr << "Could not save a screenshot in " << folder << ": " << std::strerror(errno) << std::endl;
    return "";
}

bool saveScreenshot(const FrameImage& img, const std::string& folder) {
    const std::string path = claimScreenshotPath(folder);
    if (path.empty()) return false;
    if (!writePNG(path, img.width, img.height, 3, img.rgb.data())) {
        std::remove(path.c_str());
        std::cerr << "Could not write the screenshot " << path << std::endl;
        return false;
    }
    std::cout << "Screenshot saved: " << path << std::endl;
    return true;
}

bool takeScreenshot() {
    SDL_Window* win = SDL_GL_GetCurrentWindow();
    if (!win) return false;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(win, &w, &h);
    return saveScreenshot(readBackBuffer(w, h));
}
