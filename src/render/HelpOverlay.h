// The help drawn over the paused view: every key as it is bound now, the mouse, and what each tool does.
#pragma once

#include <string>
#include <vector>

// One line of the help, in HUD units (0..100 both ways, origin bottom left); the top edge at y.
struct HelpLine {
    std::string text;
    float x = 0;
    float y = 0;
    bool heading = false;
};

// The lines for a match or for the map editor, from the live settings.
std::vector<HelpLine> helpLayout(bool editor);
// Draws the help's panel and lines with the "post" program over whatever the frame holds.
void drawHelpOverlay(bool editor);
