// The kit's random generator: bounds, reach and repeatability.
#include <gtest/gtest.h>

#include <set>

#include "kit/random.h"

namespace {

// UpTo includes both ends, hence max + 1 counters. One generator runs through the five maxima in
// turn, so changing their order changes the draws that each one gets.
TEST(RandomTest, StaysWithinBothBoundsAndReachesEveryValue) {
    CRandom random(42);
    for (int max : {1, 4, 6, 10, 28}) {
        std::vector<int> counts(static_cast<std::size_t>(max) + 1, 0);
        // The draws grow with the number of values, so one pair of bounds serves for each maximum:
        // max 4 has 5 values and 10000 draws, 2000 for each.
        const int draws = 2000 * (max + 1);
        for (int i = 0; i < draws; ++i) {
            int v = random.UpTo(max);
            // These two stop the test at once, because v is used as an index right after them.
            ASSERT_GE(v, 0);
            ASSERT_LE(v, max);
            ++counts[static_cast<std::size_t>(v)];
        }
        // Every value comes up, and none far from its share (2000 expected; 5 sigma is ~220).
        for (int v = 0; v <= max; ++v) {
            EXPECT_GT(counts[static_cast<std::size_t>(v)], 1700) << "max " << max << " value " << v;
            EXPECT_LT(counts[static_cast<std::size_t>(v)], 2300) << "max " << max << " value " << v;
        }
    }
}

TEST(RandomTest, DegenerateMaximaGiveZero) {
    CRandom random(1);
    EXPECT_EQ(random.UpTo(0), 0);
    EXPECT_EQ(random.UpTo(-5), 0);
}

// The maximum is the largest int, so max + 1, the number of values, no longer fits in one.
TEST(RandomTest, LargestRangeWorks) {
    CRandom random(3);
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) seen.insert(random.UpTo(2147483647));
    EXPECT_GT(seen.size(), 95u);
}

TEST(RandomTest, SameSeedSameSequenceOtherSeedOther) {
    CRandom a(2026), b(2026), c(2027);
    std::vector<int> sa, sb, sc;
    // The three are drawn in turn, so state shared between generators would show as a difference
    // between a and b.
    for (int i = 0; i < 50; ++i) {
        sa.push_back(a.UpTo(1000));
        sb.push_back(b.UpTo(1000));
        sc.push_back(c.UpTo(1000));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // Seeding a generator already used must start its sequence over: the next draw is the first,
    // not the 51st.
    a.Seed(2026);
    EXPECT_EQ(a.UpTo(1000), sa[0]);
}

TEST(RandomTest, KnownSequenceDoesNotDriftBetweenBuilds) {
    // Recorded replays depend on this exact sequence: a change here changes every replay.
    CRandom random(12345);
    std::vector<int> first;
    for (int i = 0; i < 8; ++i) first.push_back(random.UpTo(28));
    EXPECT_EQ(first, (std::vector<int>{9, 21, 22, 16, 4, 25, 16, 16}));
}

}  // namespace
