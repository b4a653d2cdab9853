// The random seam: scripted draws come out in order, then the generator takes over again.
#include "rng.h"

#include <gtest/gtest.h>

TEST(Random, ScriptedDrawsInOrderAndCounted) {
    static const int draws[] = {7, 12, 5, -9};
    RandomScript(draws, 4);
    EXPECT_EQ(RandomBelow(5), 2);
    EXPECT_EQ(RandomDraw(), 12);
    EXPECT_EQ(RandomBelow(1), 0);
    EXPECT_EQ(RandomBelow(4), 1) << "a negative scripted draw still lands in range";
    EXPECT_EQ(RandomDrawsTaken(), 4);
    EXPECT_EQ(RandomBelow(0), 0) << "an empty range draws nothing";
    EXPECT_EQ(RandomDrawsTaken(), 4);
    RandomScript(nullptr, 0);
}

TEST(Random, SameSeedSameDraws) {
    RandomSeed(42);
    int a = RandomDraw(), b = RandomDraw();
    RandomSeed(42);
    EXPECT_EQ(RandomDraw(), a);
    EXPECT_EQ(RandomDraw(), b);
}
