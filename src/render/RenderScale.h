// RenderScale: how large the 3D scene is drawn relative to the window, lowered while frames take longer
// than the match's pace allows and raised again when they are quick.
#pragma once

class RenderScale {
public:
    static constexpr float kMin = 0.5f;
    static constexpr float kStep = 0.85f;
    // An iteration of the match loop (input, tick and the drawn frame) may take this long: the pacer draws every
    // tick while iterations take under 16 whole milliseconds, and the last one is left for the odd slow one.
    static constexpr double kBudgetMs = 15.0;
    // Frames averaged before a change is considered, and again after each change.
    static constexpr int kWindow = 20;
    // Part of a frame's cost does not shrink with the scene (meshes, draws, the HUD, the swap), so a scene
    // made smaller may run well within budget without ever running at half of it. After this many windows
    // within budget the next size up is tried again; a try that runs over budget doubles the wait before the
    // next one, up to kMaxPatience, so a machine that cannot afford it tries seldom.
    static constexpr int kPatience = 6;
    static constexpr int kMaxPatience = 48;
    // Windows over budget in a row that lower the scale. A lone slow window (a burst of meshing as the player walks
    // into new ground) is the pacer's to absorb; a try upwards that runs over goes back at once.
    static constexpr int kSlowWindows = 2;
    // A match's first frames mesh every sector and draw the whole shadow map: they say nothing about its pace and
    // are not counted.
    static constexpr int kWarmUpFrames = 60;

    float scale = 1.0f;

    // Holds the scene at this share of the window (within kMin and 1) whatever frames take: a player who
    // prefers a steady picture to a steady pace, and screen tests that compare frames, set it.
    void pin(float share);
    bool pinned() const { return fixed; }
    // Takes the wall time of an iteration that drew a frame; true when the scale changed with it.
    bool frameDone(double ms);
    // The scene's side for a window side at the current scale; never below one pixel.
    int side(int windowSide) const;

private:
    double sumMs = 0;
    int frames = 0;
    int calmWindows = 0;
    int patience = kPatience;
    bool trying = false;  // the last change was a try upwards
    bool fixed = false;
    int warmUp = kWarmUpFrames;
    int slowWindows = 0;
};
