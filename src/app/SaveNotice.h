// The line a panel shows at its top when a save failed, so the player sees it and not only the console.
#pragma once

#include <string>

class StatusScreen;

// Puts `line` as the panel's first row, replacing an earlier notice; an empty line only removes it.
void setSaveNotice(StatusScreen& panel, const std::string& line);
// The notice the panel shows now, empty when none.
std::string saveNotice(const StatusScreen& panel);
