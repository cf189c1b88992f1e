/*
 * Saves frames as numbered PNG files without ever writing over an existing file. claimPath finds
 * the highest NNNN.png in the folder and creates the next number exclusively, so the empty file
 * holds that name. saveScreenshot encodes the image and writes it over the claimed file through
 * writeFileAtomically, and removes the claim on any failure. takeScreenshot reads the current
 * window's back buffer at its drawable size and sends it to the game's screenshot folder.
 */
#include "render/Screenshot.h"

#include "app/GameFolders.h"
#include "world/SafeFile.h"
#include "graphics/Textures.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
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
    // Eight characters is the shortest match, four digits plus ".png": "12.png" gives 0.
    if (name.size() < 8 || name.compare(name.size() - 4, 4, ".png") != 0) return 0;
    const std::string digits = name.substr(0, name.size() - 4);
    // Nine digits at most keeps std::stol in range even where long is 32 bits.
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) return 0;
    return std::stol(digits);
}

std::string shotName(long n) {
    char name[32];
    // Pads to four digits: 7 gives "0007.png", 12345 gives "12345.png".
    std::snprintf(name, sizeof name, "%04ld.png", n);
    return name;
}

std::string claimPath(const std::string& folder, std::string* why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    long highest = 0;
    // A missing or unreadable folder leaves highest at 0, so numbering starts at 0001.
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
        // Only a taken name moves on to the next number; any other error stops at once and is
        // reported.
        if (errno != EEXIST) break;
    }
    const int err = errno;
    std::cerr << "Could not save a screenshot in " << folder << ": " << std::strerror(err) << std::endl;
    if (why) {
        *why = std::strerror(err);
        // Lowercases the first letter so the reason reads inside a sentence.
        if (!why->empty()) (*why)[0] = static_cast<char>(std::tolower(static_cast<unsigned char>((*why)[0])));
    }
    return "";
}
}  // namespace

std::string claimScreenshotPath(const std::string& folder) {
    return claimPath(folder, nullptr);
}

bool saveScreenshot(const FrameImage& img, const std::string& folder, std::string* why) {
    const std::string path = claimPath(folder, why);
    if (path.empty()) return false;
    std::string png;
    if (!encodePNG(img.width, img.height, 3, img.rgb.data(), png)) {
        // Removes the empty claimed file.
        std::remove(path.c_str());
        std::cerr << "Could not write the screenshot " << path << std::endl;
        if (why) *why = "the picture could not be encoded";
        return false;
    }
    // Through the safe rewrite: the claimed empty file becomes the whole shot or stays away.
    if (!writeFileAtomically(path, png, why)) {
        std::remove(path.c_str());
        return false;
    }
    std::cout << "Screenshot saved: " << path << std::endl;
    return true;
}

bool takeScreenshot(std::string* why) {
    SDL_Window* win = SDL_GL_GetCurrentWindow();
    if (!win) {
        if (why) *why = "no window to read the picture from";
        return false;
    }
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(win, &w, &h);
    return saveScreenshot(readBackBuffer(w, h), gamePath(GameFile::Screenshots), why);
}
