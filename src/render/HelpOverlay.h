// The help drawn over the paused view: every key as it is bound now, the mouse, and what each tool does.
#pragma once

#include "ui/Dialog.h"

#include <string>
#include <vector>

union SDL_Event;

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
// The same panel with any lines: a heading above y 90 is a title.
void drawLinesOverlay(const std::vector<HelpLine>& lines);

// The dialog log's page: the lines shown so far in the match, the newest at the foot, `scroll` rows back from
// them (held within what there is to scroll).
std::vector<HelpLine> dialogLogLayout(const std::vector<DialogItem>& log, int& scroll);
// One event while the log is up: scrolls it; false when the event closes it.
bool dialogLogEvent(const SDL_Event& e, int& scroll);
