// The one panel widget of the game: labels, buttons and number boxes used by menus and machine panels.
#pragma once

class StatusScreen {
public:
    StatusScreen() = default;
};
