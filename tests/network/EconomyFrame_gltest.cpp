// A frame of a running economy, drawn with the game's own passes: beams between linked machines and
// packets in flight must show. The PNG lands in pictures/frames/ under the build's test folder for a look.
#include "app/Helpers.h"
#include "defence/Entity.h"
#include "graphics/GraphicsFixture.h"
#include "murk/ZovaVazi.h"
#include "play/ActionScript.h"
#include "network/EntityPacket.h"
#include "network/Ship.h"
#include "render/FrameCapture.h"
#include "world/World.h"

#include <filesystem>
#include <memory>

namespace {
glm::ivec2 onScreen(World& w, glm::vec3 p) {
    glm::vec4 clip = projectionMat * w.cameraView() * glm::vec4(p, 1);
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * 800), static_cast<int>((0.5f - ndc.y * 0.5f) * 600)};
}

int difference(const FrameImage& a, const FrameImage& b, glm::ivec2 at) {
    int d = 0;
    for (int k = 0; k < 3; ++k) d += std::abs(a.at(at.x, at.y)[k] - b.at(at.x, at.y)[k]);
    return d;
}
}  // namespace

TEST(EconomyFrame, BeamsAndPacketsShowInAFrame) {
    ensurePrograms();
    ensureGameTextures();
    setupBlockAttribs();
    setupUniforms();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 800, 600);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);

    auto w = std::make_unique<World>(30, 20, 30, testWindow());
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y <= 2; ++y)
            for (int z = 0; z < 30; ++z) w->setBlock(x, y, z, y == 2 ? 24 : 3, 0);
    auto* ship = new Ship(w.get());
    w->theShip = ship;
    w->setActiveBlockAndUpdate(10, 3, 10, ship);
    w->setActiveBlockAndUpdate(28, 12, 28, new ZovaVazi(w.get(), 0, 10, 1000000, 1));
    w->markAllSectors();
    ActionScript script;
    std::string err;
    ASSERT_TRUE(script.load(VOV_SOURCE_DIR "/tests/network/small_economy.actions", err)) << err;
    testing::internal::CaptureStdout();
    long long t = 0;
    auto packets = [&] {
        std::vector<EntityPacket*> out;
        for (auto& col : w->sectors)
            for (auto& s : col)
                for (Entity* e : s.ents)
                    if (auto* p = dynamic_cast<EntityPacket*>(e); p && p->alive) out.push_back(p);
        return out;
    };
    // Run past the building of the whole economy until a packet is half way along a beam.
    while (++t < 6000) {
        script.apply(w.get(), t);
        w->tick(t);
        if (t > 3100 && !packets().empty() && glm::length(packets()[0]->pos - (*packets()[0]->place + 0.5f)) > 1.0f)
            break;
    }
    testing::internal::GetCapturedStdout();
    ASSERT_LT(t, 6000);
    // Stand south-west of the base, up high, looking north-east and down on it.
    w->player.pos = vec3(4, 12, 2);
    w->player.yaw = 160;
    w->player.pit = 35;
    EntityPacket* p = packets()[0];
    FrameImage frame = drawFrame(*w, t);
    ASSERT_TRUE(saveFramePng(*w, picturePath("frames/economy.png"), t));

    // Without the packets in the sector lists, the packet's place shows what lies behind it.
    std::vector<std::list<Entity*>> kept;
    for (auto& col : w->sectors)
        for (auto& sec : col) {
            kept.push_back(sec.ents);
            sec.ents.clear();
        }
    FrameImage noPackets = drawFrame(*w, t);
    EXPECT_GT(difference(frame, noPackets, onScreen(*w, p->pos)), 30);

    // Without any links as well, a point on the longest beam out of the ship, clear of the hull, shows the ground.
    Netable* far = ship->adjacent.at(0);
    for (Netable* n : ship->adjacent)
        if (glm::length(n->pos - ship->pos) > glm::length(far->pos - ship->pos)) far = n;
    glm::vec3 onBeam = glm::mix(ship->pos, far->pos, 0.6f) + vec3(0.5f);
    std::vector<std::vector<Netable*>> links;
    for (ActiveBlock* a : w->actives)
        if (a->isNetable()) {
            links.push_back(static_cast<Netable*>(a)->adjacent);
            static_cast<Netable*>(a)->adjacent.clear();
        }
    FrameImage bare = drawFrame(*w, t);
    EXPECT_GT(difference(noPackets, bare, onScreen(*w, onBeam)), 30);

    // Everything back as it was, for the world's own clean-up.
    size_t k = 0;
    for (ActiveBlock* a : w->actives)
        if (a->isNetable()) static_cast<Netable*>(a)->adjacent = links[k++];
    k = 0;
    for (auto& col : w->sectors)
        for (auto& sec : col) sec.ents = kept[k++];
}
