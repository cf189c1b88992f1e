// The opaque pass's draw order: each texture bound once, textures in the order they are first met, and the
// batches of one texture in the order given (nearest first).
#include "render/SectorRenderer.h"

#include <gtest/gtest.h>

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
