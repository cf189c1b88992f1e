// The opaque pass's draw order: each texture bound once, textures in the order they are first met, and the
// batches of one texture in the order given (nearest first).
#include "graphics/Textures.h"
#include "render/SectorRenderer.h"
#include "support/TestSupport.h"
#include "world/Block.h"

#include <gtest/gtest.h>

#include <string>

#include <vector>

TEST(TextureRuns, GroupsByTextureInFirstMetOrderKeepingTheGivenOrderWithin) {
    struct Case {
        std::vector<unsigned int> textures;
        std::vector<size_t> order;
    };
    const Case cases[] = {
        {{}, {}},
        {{7}, {0}},
        {{3, 3, 3}, {0, 1, 2}},
        // Sectors nearest first, each with its grass, stone and dirt: all the grass first, as near as it comes.
        {{1, 2, 3, 1, 2, 3, 1, 2}, {0, 3, 6, 1, 4, 7, 2, 5}},
        // A texture met late still comes after the ones met before it, even with a smaller id.
        {{9, 4, 9, 2, 4}, {0, 2, 1, 4, 3}},
    };
    for (const Case& c : cases) {
        const std::vector<size_t> order = textureRuns(c.textures);
        EXPECT_EQ(order, c.order);
        // Each texture is one run: once the drawing has left it, it never comes back.
        std::vector<unsigned int> left;
        for (size_t i = 1; i < order.size(); ++i) {
            const unsigned int before = c.textures[order[i - 1]], now = c.textures[order[i]];
            if (now == before) continue;
            left.push_back(before);
            for (unsigned int t : left) EXPECT_NE(now, t);
        }
    }
}

// Entering a match or the editor builds the block texture array from every opaque type: a type that is never
// textured itself (the slopes of type 1) must not be looked up by its empty name.
TEST(BlockTextureArray, TakesOnlyTypesWithATextureOfTheirOwn) {
    ensureBlockTypes();
    const auto saved = loadedTextures;
    testing::internal::CaptureStderr();
    loadTextures("no-such-texture-folder");  // the registry now counts as loaded: unknown names get reported
    loadedTextures = {{"dne", 3}, {"stone", 7}};
    for (int t = 0; t < kArrayTypes; ++t) {
        arrayLayerTexture(t);
        mergesIntoArray(t);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("no Textures/.png"), std::string::npos) << err;
    EXPECT_EQ(arrayLayerTexture(3), 7u);  // stone
    EXPECT_EQ(arrayLayerTexture(1), 0u);  // slope: a neighbour's texture
    EXPECT_EQ(arrayLayerTexture(2), 0u);  // murk: drawn in its own pass
    EXPECT_FALSE(mergesIntoArray(1));
    EXPECT_TRUE(mergesIntoArray(3));
    // Emptied first, so that unloading makes no GL call for the made-up ids.
    loadedTextures.clear();
    unloadTextures();
    loadedTextures = saved;
}
