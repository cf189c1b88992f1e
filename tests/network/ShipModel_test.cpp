#include "network/ShipModel.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <set>

TEST(ShipModel, ThirtySixVerticesInsideTheShipsBox) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 36; ++i) {
        glm::vec3 v(shipModelPos[i * 3], shipModelPos[i * 3 + 1], shipModelPos[i * 3 + 2]);
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
        EXPECT_GE(shipModelTex[i * 2], 0.0f);
        EXPECT_LE(shipModelTex[i * 2], 1.0f);
        EXPECT_GE(shipModelTex[i * 2 + 1], 0.0f);
        EXPECT_LE(shipModelTex[i * 2 + 1], 1.0f);
    }
    // It fills its box exactly: wing tips, belly on the ground, canopy, tail and nose.
    EXPECT_EQ(lo, glm::vec3(-1.5f, 0, 0));
    EXPECT_EQ(hi, glm::vec3(2.5f, 1, 4));
}

TEST(ShipModel, ThirtyOneProperQuadsUsingEveryVertex) {
    std::set<int> used;
    for (int q = 0; q < 31; ++q) {
        std::set<int> corners;
        glm::vec3 p[4];
        for (int k = 0; k < 4; ++k) {
            int i = shipModelIndices[q * 4 + k];
            ASSERT_LT(i, 36);
            corners.insert(i);
            used.insert(i);
            p[k] = glm::vec3(shipModelPos[i * 3], shipModelPos[i * 3 + 1], shipModelPos[i * 3 + 2]);
        }
        EXPECT_EQ(corners.size(), 4u) << "quad " << q;
        // Not folded flat into a line: both triangles of the quad have area.
        EXPECT_GT(glm::length(glm::cross(p[1] - p[0], p[2] - p[0])), 1e-3f) << "quad " << q;
        EXPECT_GT(glm::length(glm::cross(p[2] - p[0], p[3] - p[0])), 1e-3f) << "quad " << q;
    }
    EXPECT_EQ(used.size(), 36u);
}
