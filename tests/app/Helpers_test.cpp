/*
 * Checks the vec3 text form and the two comparators: veccomp orders by x, then y, then z, and
 * paircomp compares only the vec3 of a pair, so a set keeps the first pair inserted at each
 * position.
 */
#include "app/Helpers.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

TEST(Helpers, Vec3TextFormIsThreeBlankSeparatedFloats) {
    std::ostringstream out;
    out << vec3(1, 2.5f, 3);
    EXPECT_EQ(out.str(), "1 2.5 3");
}

TEST(Helpers, VeccompOrdersByXThenYThenZ) {
    veccomp less;
    EXPECT_TRUE(less(vec3(0, 9, 9), vec3(1, 0, 0)));
    EXPECT_TRUE(less(vec3(1, 0, 9), vec3(1, 1, 0)));
    EXPECT_TRUE(less(vec3(1, 1, 0), vec3(1, 1, 1)));
    EXPECT_FALSE(less(vec3(1, 1, 1), vec3(1, 1, 1)));
    EXPECT_FALSE(less(vec3(2, 0, 0), vec3(1, 5, 5)));
}

TEST(Helpers, PaircompKeepsOneEntryPerPosition) {
    std::set<std::pair<vec3, int>, paircomp> s;
    s.insert({vec3(1, 2, 3), 5});
    s.insert({vec3(1, 2, 3), 9});
    s.insert({vec3(1, 2, 4), 9});
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s.begin()->second, 5);
}
