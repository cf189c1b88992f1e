// A vov udid mind: an active "mind" block that lays murk around itself by one of sixteen behaviours.
#pragma once

#include "world/ActiveBlock.h"

#include <glm/glm.hpp>

#include <vector>

class ZovaVazi : public ActiveBlock {
public:
    glm::vec3 target{0, 0, 0};  // (0, 0, 0): no target chosen yet
    int dir = 0;                // centiped heading: 0 mainly along z, 1 mainly along x
    int ai;
    int size;
    int speed;
    int strength;
    int ticker = 0;
    int edited = 0;

    ZovaVazi(World* w, int ai, int strength, int speed, int size);
    // Closes the editor panel if it is this mind's.
    ~ZovaVazi() override;

    void update(long long tick) override;
    // After the panel's "Save": reads its boxes into the settings (non-positive speed 10, strength and size 1).
    void editorUpdate() override;
    int getType() override { return ActiveType::Mind; }
    int getBlock() override { return 5; }
    // A mind is seen as its grid block; nothing of its own to draw.
    void render(unsigned int) override {}
    // In the editor: the panel with the four settings and "Save".
    void onClick() override;
    // Record: base, size, speed, strength, ai. A field outside what the editor or the mission builder can give
    // (size 1..kMaxSize, speed from 1, strength 1..kMaxStrength, ai 0..kBehaviours-1) throws, naming it.
    void read(std::istream& in) override;
    void write(std::ostream& out) override;

    bool testCage();
    glm::vec3 getClosestMachine();
    void move(glm::vec3 np);
    void moveToTarget();
    bool moveToTargetWithWall();
    void moveAndTargetMech(int n);

    void vineAI();
    void centiped();
    void slimeAI();
    void slugAI();
    void saucerAI();
    void archAI();
    void vectorAI();
    void stalkAI();
    void tracerAI();
    void uAI();

    // Shared steps of the behaviours. The fills answer whether they laid a block (the action then ends).
    bool nearFill();
    bool bodyFillAir(int radius);
    bool bodyFillAny(int radius);
    // (x, 0, z) with x in 2..width-3 and z in 2..depth-3; z is drawn first.
    glm::vec3 randomColumn();
    int surfaceHeight(int x, int z);
    bool staleTarget();
    // Lifts the murk of the box |dx|,|dz| <= liftR, dy in [liftLo, liftHi] (only its outer shell when
    // `shell`), then lays as many cells, at least one, into the air of |dx|,|dz| <= fillR, dy in [fillLo, fillHi].
    // The points the arch (111, up to a of about 1.0999993) and the stalk (101) test, in order.
    std::vector<glm::vec3> archSamples() const;
    std::vector<glm::vec3> stalkSamples() const;
    void liftAndRefill(int liftR, int liftLo, int liftHi, bool shell, int fillR, int fillLo, int fillHi);

    // Largest body radius a map or the editor may give: a bigger cube would stall every action.
    static const int kMaxSize = 50;
    // Murk keeps its strength in a cell's 16-bit data: a mind's strength is held within 0..32767, so the murk it
    // lays is never weaker than it says nor negative.
    static int cellStrength(double s);
    static const int kMaxStrength = 32767;
    // Behaviours 0 to 15; any other number acts as the vine.
    static const int kBehaviours = 16;
    // A strength typed into an editor box (a mind's "Strength", the "Murk Strength" of placed murk): 1 to
    // kMaxStrength, with nothing, no number or a number below 1 taken as 1.
    static int typedStrength(double typed);

private:
    int typeAt(int x, int y, int z);
    int typeAt(glm::vec3 p);
    void lay(int x, int y, int z, int data);
    void lay(glm::vec3 p, int data);
    // Lays murk in the first cell of the cube of `radius` that `ok` accepts, scanning dx, dy, dz ascending.
    template <typename Ok>
    bool fillCube(int radius, Ok ok);
    // A target at a fresh random column's surface height, raised by `above`, and by a further
    // random 0..9 (drawn after the column) when `randomRise`.
    void newSurfaceTarget(int above, bool randomRise);
};

// 0 for 0, 1 for positive, -1 for negative.
float sign(float v);
