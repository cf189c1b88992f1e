// Screenshots: the frame the player sees, saved as Screenshots/NNNN.png in the game folder, never over a file.
#pragma once

#include "render/FrameCapture.h"

#include <string>

// Claims the next free NNNN.png in folder (one above the highest number there, from 0001) by creating it
// empty, making the folder if needed; "" when neither works.
std::string claimScreenshotPath(const std::string& folder);
// Writes the image to a claimed path through the safe rewrite and prints "Screenshot saved: <path>"; false, with
// a line on stderr and the reason in `why` ("no space left on device"), when it cannot. A shot that could not be
// written whole leaves no file.
bool saveScreenshot(const FrameImage& img, const std::string& folder = "Screenshots", std::string* why = nullptr);
// The current window's frame, as about to be shown, to Screenshots/.
bool takeScreenshot(std::string* why = nullptr);
