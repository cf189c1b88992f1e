// What the window shows while a match's world is being made or meshed: a title and a bar filling up, so a long
// wait is seen to move instead of leaving a black window.
#pragma once

#include <chrono>
#include <string>

class LoadingScreen {
public:
    // Shows the title with an empty bar at once, when there is a window to show it on.
    explicit LoadingScreen(std::string title);
    // The share done (0 to 1): the bar follows it, redrawn at most every tenth of a second so that the drawing
    // never slows what it reports on.
    void step(float done);

private:
    void draw(float done);
    std::string title;
    std::chrono::steady_clock::time_point shown;
};
