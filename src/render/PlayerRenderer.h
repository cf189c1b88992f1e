// The match and editor HUD; holds the status panel that is open, if any.
#pragma once

class StatusScreen;

class PlayerRenderer {
public:
    StatusScreen* screen = nullptr;  // owned by the world, replaced through setStatusScreen

    PlayerRenderer() = default;
};
