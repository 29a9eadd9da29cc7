#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/game/autoplay/AutoplayFixture.h"

// A seeded match is a pure function of its seed and its choice: the same
// state at every frame, played twice in one process, drawn or not.

namespace {

// Long enough for the serve, several rallies with their points, specials and
// a transformation or two; a whole match is the soak test's.
const int kFrames = 3000;

// The first frame at which two runs part, or -1 when they never do.
int firstDifference(const AutoplayTest::Played& a, const AutoplayTest::Played& b)
{
    const auto parted = std::mismatch(a.hashes.begin(), a.hashes.end(), b.hashes.begin(), b.hashes.end());
    if (parted.first == a.hashes.end() && parted.second == b.hashes.end()) {
        return -1;
    }
    return static_cast<int>(parted.first - a.hashes.begin());
}

}  // namespace

class AutoplayRepeatTest : public AutoplayTest {};

TEST_F(AutoplayRepeatTest, TheSameSeedPlaysTheSameMatchFrameForFrame)
{
    const KZAutoplayChoice choice{0, 6, 2};
    const Played first = play(7, choice, true, true, kFrames);
    tick(2);
    const Played second = play(7, choice, true, true, kFrames);
    ASSERT_EQ(first.hashes.size(), second.hashes.size());
    EXPECT_EQ(firstDifference(first, second), -1);
    EXPECT_EQ(first.result, second.result);

    const Played otherSeed = play(8, choice, true, true, kFrames);
    EXPECT_NE(firstDifference(first, otherSeed), -1) << "another seed played the very same match";
}

TEST_F(AutoplayRepeatTest, DrawingOrNotPlaysTheSameMatch)
{
    const KZAutoplayChoice choice{6, 1, 4};
    const Played drawn = play(11, choice, false, true, kFrames);
    const Played skipped = play(11, choice, true, true, kFrames);
    EXPECT_EQ(firstDifference(drawn, skipped), -1);
}
