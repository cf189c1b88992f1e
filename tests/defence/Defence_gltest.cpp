// Frames of the defence machines as a player sees them: a turret's head turned toward murk with a beam in
// flight, a singularity with and without its lens, a shield's field. The PNGs land in pictures/frames/ for a look.
#include "app/GameOptions.h"
#include "defence/EntityMSingularity.h"
#include "defence/EntityProjectile.h"
#include "defence/Shield.h"
#include "defence/Turret.h"
#include "graphics/GraphicsFixture.h"
#include "network/Activate.h"
#include "render/FrameCapture.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace {
// Channel averages of one screen patch, compared between frames of the same view.
struct Rgb {
    int r, g, b;
};

// Averages each channel over columns x0 to x1 - 1 and rows y0 to y1 - 1, clipped to the image; a
// patch wholly off screen gives black rather than a division by zero. Patches below run from
// centre - 3 to centre + 4, so 7 by 7.
Rgb mean(const FrameImage& img, int x0, int y0, int x1, int y1) {
    long s[3] = {0, 0, 0}, n = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x, ++n)
            for (int k = 0; k < 3; ++k) s[k] += img.at(x, y)[k];
    if (n == 0) return {0, 0, 0};
    return {static_cast<int>(s[0] / n), static_cast<int>(s[1] / n), static_cast<int>(s[2] / n)};
}

// Sum of absolute channel differences, e.g. (10, 20, 30) against (0, 20, 40) gives 20.
int difference(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Sets one game option for the life of a scope and then puts back what it found: the old value if
// getString gave a non-empty one, otherwise the key is erased.
class Setting {
public:
    Setting(const std::string& key, const std::string& value) : key(key), previous(gameOptions.getString(key, "")) {
        had = !previous.empty();
        gameOptions.setString(key, value);
    }
    ~Setting() {
        if (had)
            gameOptions.setString(key, previous);
        else
            gameOptions.properties.erase(key);
    }

private:
    std::string key, previous;
    bool had = false;
};

// Each test gets a 40 by 24 by 40 world drawn into the test window, with a four-layer floor whose
// top is y = 3 and a fixed sun position, so lighting is the same from test to test.
class DefenceFrames : public ::testing::Test {
protected:
    // Shader programs, textures, block attributes and GL state are set up before the world is
    // made.
    void SetUp() override {
        ensurePrograms();
        ensureGameTextures();
        setupBlockAttribs();
        resetGameGLState();
        world = std::make_unique<World>(40, 24, 40, testWindow());
        for (int x = 0; x < 40; ++x)
            for (int z = 0; z < 40; ++z)
                for (int y = 0; y < 4; ++y) world->setBlock(x, y, z, y == 3 ? 24 : 33, 0);
        world->sunPos = vec3(-170, 230, 120);
    }
    // The cells were written without notifying the meshes: build them all before a frame.
    FrameImage frame(long long t) {
        world->markAllSectors();
        return drawFrame(*world, t);
    }
    void lookAt(vec3 eye, vec3 at) {
        vec3 d = at - eye;
        world->player.pos = eye;
        // Yaw 0 looks down -z and pitch is positive looking down; from (29.5, 10, 13.5) to (21.5,
        // 5.5, 21.5), d = (-8, -4.5, 8) gives yaw atan2(-8, -8) = -135 degrees and pitch
        // atan2(4.5, 11.31), about 21.7 degrees.
        world->player.yaw = std::atan2(d.x, -d.z) * 180.0f / 3.14159265f;
        world->player.pit = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 180.0f / 3.14159265f;
    }
    glm::ivec2 project(vec3 p) {
        // Maps a world point to pixels of an 800 by 600 frame: clip space, divide by w, then NDC
        // -1..1 to 0..800 across and 0..600 down with y flipped, so NDC (0, 0) lands at (400,
        // 300).
        glm::vec4 clip = projectionMat * world->cameraView() * glm::vec4(p, 1);
        glm::vec3 ndc = glm::vec3(clip) / clip.w;
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * 800), static_cast<int>((0.5f - ndc.y * 0.5f) * 600)};
    }
    void cellsOf(std::initializer_list<std::pair<vec3, int>> list) {
        for (const auto& c : list) world->setBlock(int(c.first.x), int(c.first.y), int(c.first.z), c.second, 0);
    }
    // Deletes every entity in every sector so the same scene can be drawn without them; any
    // pointer to them is dead afterwards.
    void removeEntities() {
        for (auto& col : world->sectors)
            for (auto& s : col) {
                for (Entity* e : s.ents) delete e;
                s.ents.clear();
            }
    }
    std::unique_ptr<World> world;
};
}  // namespace

TEST_F(DefenceFrames, TurretHeadTurnsTowardMurkAndItsBeamFlies) {
    // Core column, head cell and two side cells make the turret; a 2 by 2 by 2 block of murk of
    // strength 50 fills 23 to 24 on each axis.
    cellsOf({{{20, 4, 20}, 9}, {{20, 5, 20}, 9}, {{20, 6, 20}, 12}, {{21, 6, 20}, 10}, {{22, 6, 20}, 10}});
    for (int x = 23; x <= 24; ++x)
        for (int y = 4; y <= 5; ++y)
            for (int z = 23; z <= 24; ++z) world->setBlock(x, y, z, 2, 50);
    activate({20, 4, 20}, world.get());
    auto* t = dynamic_cast<Turret*>(world->actives.back());
    ASSERT_NE(t, nullptr);
    // Tick 0 aims; the assert checks that the target cell holds murk.
    t->update(0);
    ASSERT_EQ(getWBlock(world.get(), int(t->target.x), int(t->target.y), int(t->target.z)).type, 2);
    // Energy 5 lets the tick-50 update fire one beam.
    t->energy = 5;
    t->update(50);
    std::vector<EntityProjectile*> shots;
    for (auto& col : world->sectors)
        for (auto& s : col)
            for (Entity* e : s.ents)
                if (auto* p = dynamic_cast<EntityProjectile*>(e)) shots.push_back(p);
    ASSERT_EQ(shots.size(), 1u);
    // Four updates move the beam off the muzzle so it is in flight when drawn.
    for (int i = 0; i < 4; ++i) shots.front()->update();
    lookAt(vec3(29.5f, 10, 13.5f), vec3(21.5f, 5.5f, 21.5f));

    FrameImage withBeam;
    // Thirty frames are drawn and only the last is kept; the head's yaw and pitch are then
    // expected within a degree of its aim.
    for (int i = 0; i < 30; ++i) withBeam = frame(i);
    EXPECT_NEAR(t->yaw, getYawAngle(t->pos, t->target), 1.0f);
    EXPECT_NEAR(t->pit, getPitAngel(t->target, t->pos), 1.0f);
    ASSERT_TRUE(saveFramePng(*world, picturePath("frames/turret_beam.png"), 30));

    // Read before removeEntities, which deletes the shot.
    vec3 muzzle = shots.front()->start, aim = shots.front()->path.front();
    removeEntities();
    FrameImage noBeam = frame(30);
    // A 7 by 7 patch at the beam's midpoint must differ by more than 60, summed over channels,
    // once the beam is gone.
    glm::ivec2 mid = project((muzzle + aim) / 2.0f);
    Rgb a = mean(withBeam, mid.x - 3, mid.y - 3, mid.x + 4, mid.y + 4);
    Rgb b = mean(noBeam, mid.x - 3, mid.y - 3, mid.x + 4, mid.y + 4);
    EXPECT_GT(difference(a, b), 60) << "beam " << a.r << " " << a.g << " " << a.b << " vs " << b.r << " " << b.g << " "
                                    << b.b;
}

TEST_F(DefenceFrames, SingularityLensBendsTheWorldBehindItAndIsPlainWhenOff) {
    // A striped wall behind the singularity gives the lens something to bend.
    for (int x = 10; x < 31; ++x)
        for (int y = 4; y < 16; ++y) world->setBlock(x, y, 30, (x / 2 + y / 2) % 2 ? 44 : 51, 0);
    auto* s = new EntityMSingularity(world.get(), vec3(20.5f, 9.5f, 20.5f), {vec3(20.5f, 9.5f, 36.5f)}, 10, 2.0f);
    placeEntity(world.get(), s);
    // Sixty updates let it grow before it is viewed head-on from 8 cells in front.
    for (int i = 0; i < 60; ++i) s->update();
    lookAt(vec3(20.5f, 9.5f, 12.5f), vec3(20.5f, 9.5f, 20.5f));
    glm::ivec2 c = project(s->pos);
    // The screen radius is the pixel distance to a point 2 cells aside; it must exceed 40 so the
    // ring patches fall inside it.
    glm::ivec2 edge = project(s->pos + vec3(2, 0, 0));
    int radius = std::abs(edge.x - c.x);
    ASSERT_GT(radius, 40);

    FrameImage lens, plain, none;
    {
        // Off from the start, as a player who turned it off in the settings sees it.
        Setting off("SINGULARITY", "false");
        plain = frame(10);
        ASSERT_TRUE(saveFramePng(*world, picturePath("frames/singularity_plain.png"), 10));
        // With the option off, no lens frame buffer has been made.
        EXPECT_EQ(s->frameBuffer, 0u);
    }
    {
        Setting on("SINGULARITY", "true");
        lens = frame(10);
        ASSERT_TRUE(saveFramePng(*world, picturePath("frames/singularity_lens.png"), 10));
    }
    EXPECT_FALSE(rendering);
    // Drawing with the option on creates the lens frame buffer, and rendering is false again once
    // the frame is done.
    EXPECT_NE(s->frameBuffer, 0u);
    removeEntities();
    // A third frame without the singularity gives the bare wall to compare against.
    none = frame(10);

    // The ring patch sits 60% of the radius right of centre, e.g. a radius of 50 puts it 30 pixels
    // out.
    int ring = radius * 6 / 10;
    Rgb lensCore = mean(lens, c.x - 3, c.y - 3, c.x + 4, c.y + 4);
    Rgb lensRing = mean(lens, c.x + ring - 3, c.y - 3, c.x + ring + 4, c.y + 4);
    Rgb plainRing = mean(plain, c.x + ring - 3, c.y - 3, c.x + ring + 4, c.y + 4);
    Rgb noneRing = mean(none, c.x + ring - 3, c.y - 3, c.x + ring + 4, c.y + 4);
    EXPECT_LT(lensCore.r + lensCore.g + lensCore.b, 60) << "the grown core is black";
    // Through the lens the wall still shows; the plain orb hides it.
    EXPECT_LT(difference(lensRing, noneRing), difference(plainRing, noneRing));
    // The plain orb covers the ring with a dark colour whose channels sum under 150.
    EXPECT_LT(plainRing.r + plainRing.g + plainRing.b, 150);
}

TEST_F(DefenceFrames, ShieldFieldIsDrawnOnlyWithStrength) {
    // A core with four cells stacked above it; activating the core builds the shield.
    cellsOf({{{20, 4, 20}, 9}, {{20, 5, 20}, 10}, {{20, 6, 20}, 10}, {{20, 7, 20}, 10}, {{20, 8, 20}, 10}});
    activate({20, 4, 20}, world.get());
    auto* sh = dynamic_cast<Shield*>(world->actives.back());
    ASSERT_NE(sh, nullptr);
    lookAt(vec3(11.5f, 10, 11.5f), vec3(20.5f, 5, 20.5f));
    // The first frame is drawn at the shield's starting strength, the second after strength is set
    // to 30.
    FrameImage off = frame(40);
    sh->strength = 30;
    FrameImage on = frame(40);
    ASSERT_TRUE(saveFramePng(*world, picturePath("frames/shield_field.png"), 40));
    // The middle of the field's near face, beside the core's column.
    glm::ivec2 p = project(vec3(18.2f, 5.5f, 18.2f));
    Rgb a = mean(on, p.x - 4, p.y - 4, p.x + 5, p.y + 5);
    Rgb b = mean(off, p.x - 4, p.y - 4, p.x + 5, p.y + 5);
    // The field tints the patch toward blue: blue minus red must rise by more than 20.
    EXPECT_GT(a.b - a.r, b.b - b.r + 20) << "field " << a.r << " " << a.g << " " << a.b << " vs " << b.r << " " << b.g
                                         << " " << b.b;
}
