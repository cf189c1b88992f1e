// A timed map event: at its tick (or at victory, for time -1) it runs its action.
#pragma once

class Event;
class World;

class Event {
public:
    void (*activate)(Event*, World*) = nullptr;
    long long time = 2;
    int menuInt = 0;
    int addDialogButton = 0;
    int delButton = 0;
    int backDialogButton = 0;

    Event() = default;
};
