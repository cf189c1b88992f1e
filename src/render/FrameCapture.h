// One full frame of a world drawn from the player's eye and read back, for tests and map previews.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class World;

// 8-bit RGB, rows top first, tightly packed.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// Draws the shadow pass (unless SHADOWS is 0), the scene and the scene quad into the window's back
// buffer and reads it back; no HUD and no buffer swap. Needs a current context with the programs built.
FrameImage drawFrame(World& w, long long t);
// The current window's back buffer as it stands: the frame about to be shown, HUD and panels included.
FrameImage readBackBuffer(int width, int height);
// drawFrame, written to a PNG file; false when the file cannot be written.
bool saveFramePng(World& w, const std::string& path, long long t = 0);
