#include "escape_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace {

struct EscapeCase {
    double x, y, cr, ci;
    int count;
};

TEST(EscapeCount, CountsTheStepsBeforeTheOrbitLeavesTheDiscOfRadiusTwo)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const EscapeCase cases[] = {
        {3, 0, 0, 0, 0},        // the start point is already outside
        {2.0000000000000004, 0, 0, 0, 0},
        {2, 0, 0, 0, 1},        // |z|^2 == 4.0 is inside; (4, 0) is not
        {0, 2, 0, 0, 1},        // ... and (-4, 0) is not
        {-2, 0, 0, 0, 1},
        {1.5, 0, 0, 0, 1},
        {1, 1, 0, 0, 2},
        {0, 0, 0, 0, 26},       // a fixed point
        {0, 0, 0.25, 0, 26},    // the cusp of the main cardioid
        {0, 0, -2, 0, 26},      // 0 -> -2 -> 2 -> 2: |z|^2 == 4.0 each time
        {0, 0, 0.3, 0, 12},     // leaves slowly past the cusp
        {1, 0, 0, 0, 26},       // on the unit circle for ever
        {0, 0, 2, 0, 2},        // 0 -> 2 -> 6
        {inf, 0, 0, 0, 0},
        {nan, 0, 0, 0, 0},      // a NaN modulus counts as escaped
        {0, 0, nan, 0, 1},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(escape_count(c.x, c.y, c.cr, c.ci), c.count)
            << "z0 = (" << c.x << ", " << c.y << "), c = (" << c.cr << ", " << c.ci << ")";
    }
}

TEST(EscapeCount, KeepsEachRoundingOfOrbitsThatGrazeTheBound)
{
    // Each orbit passes within an ulp or so of the circle of radius 2, where
    // the count depends on the last bit. Each of these changes at least one
    // of the counts: fusing x * x + y * y or x * x - y * y into a
    // multiply-add, or computing x^2 - y^2 + cr as (x - y) * (x + y) + cr or
    // as x^2 + (cr - y^2).
    const EscapeCase cases[] = {
        {-1.8845966509636491, 0.66954870112382259, 0.46483847672939227, -0.11089190901335999, 0},
        {-0.74309987537328603, -0.083915386252108037, -2.4521986403152991, 0.47793492800407744, 3},
        {0.12390625334953431, 0.24096419326846652, 1.9096749742539969, -0.77696247138299068, 2},
        {0.35186437086559952, -0.81926622076912747, 2.1920089808836041, 1.7146201906458105, 1},
        {-0.39995337324642455, -0.70533525168541455, -1.5352835054487834, 0.13761693022864052, 2},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(escape_count(c.x, c.y, c.cr, c.ci), c.count)
            << "z0 = (" << c.x << ", " << c.y << "), c = (" << c.cr << ", " << c.ci << ")";
    }
}

TEST(EscapeCount, CountsEveryValueFromZeroToTheCapAlongTheRealAxis)
{
    // Starting points just outside 1 on the real axis with c = 0 escape after
    // more and more squarings; together they reach every count.
    std::array<bool, escape_count_cap + 1> seen{};
    for (double x = 1.0; x <= 2.5; x = x + (x - 1.0) * 0.01 + 1e-12) {
        const int count = escape_count(x, 0, 0, 0);
        ASSERT_GE(count, 0);
        ASSERT_LE(count, escape_count_cap);
        seen[static_cast<std::size_t>(count)] = true;
    }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool s) { return s; }));
}

TEST(EscapeCountPair, CountsEachLaneAsEscapeCountDoes)
{
    // Every pair of the points above, including NaN, infinity, the exact
    // bound and the grazing orbits, in either lane, with either constant.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const EscapeCase points[] = {
        {3, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {0, 2, 0, 0, 0}, {1, 1, 0, 0, 0}, {0, 0, 0.3, 0, 0},
        {0, 0, -2, 0, 0}, {inf, 0, 0, 0, 0}, {nan, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1.0000001, 0, 0, 0, 0},
        {-1.8845966509636491, 0.66954870112382259, 0.46483847672939227, -0.11089190901335999, 0},
        {0.12390625334953431, 0.24096419326846652, 1.9096749742539969, -0.77696247138299068, 0},
        {0.35186437086559952, -0.81926622076912747, 2.1920089808836041, 1.7146201906458105, 0},
    };
    for (const EscapeCase& c : points) {
        for (const EscapeCase& first : points) {
            for (const EscapeCase& second : points) {
                const EscapeCountPair counts = escape_count_pair(first.x, first.y, second.x, second.y, c.cr, c.ci);
                ASSERT_EQ(counts.first, escape_count(first.x, first.y, c.cr, c.ci));
                ASSERT_EQ(counts.second, escape_count(second.x, second.y, c.cr, c.ci));
            }
        }
    }
}

TEST(EscapeCountPair, AgreesWithEscapeCountOverManyViews)
{
    // Points spread over and around the views the program draws, where most
    // counts lie between the extremes.
    std::uint64_t state = 88172645463325252ull;
    const auto uniform = [&state](double lo, double hi) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return lo + (hi - lo) * static_cast<double>(state >> 11) * 0x1.0p-53;
    };
    std::array<int, escape_count_cap + 1> seen{};
    for (int i = 0; i < 200000; ++i) {
        const double cr = uniform(-1, 1), ci = uniform(-1, 1);
        const double xa = uniform(-1.5, 1.5), ya = uniform(-1.5, 1.5);
        const double xb = xa + uniform(-0.02, 0.02);
        const EscapeCountPair counts = escape_count_pair(xa, ya, xb, ya, cr, ci);
        ASSERT_EQ(counts.first, escape_count(xa, ya, cr, ci)) << xa << " " << ya << " " << cr << " " << ci;
        ASSERT_EQ(counts.second, escape_count(xb, ya, cr, ci)) << xb << " " << ya << " " << cr << " " << ci;
        ++seen[static_cast<std::size_t>(counts.first)];
    }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n > 0; }));
}

using Counts = std::array<int, 5>;

int interesting(const Counts& n)
{
    return counts_are_interesting(n[0], n[1], n[2], n[3], n[4]);
}

TEST(CountsAreInteresting, AcceptsOnlyAVarianceAbove119Point6)
{
    const struct {
        Counts counts;
        int accepted;
    } cases[] = {
        {{0, 0, 26, 26, 26}, 1},  // variance 162.24, the largest possible
        {{26, 0, 26, 0, 26}, 1},
        {{0, 26, 26, 26, 26}, 0}, // 108.16
        {{0, 0, 0, 19, 25}, 1},   // accepted with no count at the cap
        {{13, 13, 13, 13, 13}, 0},
        {{0, 0, 0, 0, 0}, 0},
        {{26, 26, 26, 26, 26}, 0},
        {{4, 4, 26, 26, 26}, 0},  // the smallest count of an accepted set is at most 3
        {{0, 0, 22, 22, 22}, 0}, // ... and the largest at least 23
    };
    for (const auto& c : cases) {
        EXPECT_EQ(interesting(c.counts), c.accepted)
            << c.counts[0] << " " << c.counts[1] << " " << c.counts[2] << " " << c.counts[3] << " " << c.counts[4];
    }
}

TEST(CountsAreInteresting, AcceptsEveryArrangementOfTheSetsWithAnExactVarianceOf119Point6)
{
    // Exactly 119.6 would fail a strict test, but mean and variance taken as
    // products with 0.2, and the squares summed from the last count to the
    // first, come out at 119.60000000000001. Dividing by 5 or summing in
    // another order rejects some of these arrangements.
    const Counts sets[] = {
        {0, 0, 7, 23, 25}, {0, 0, 17, 23, 25}, {0, 2, 8, 25, 25}, {0, 2, 18, 25, 25},
        {1, 1, 8, 24, 26}, {1, 1, 18, 24, 26}, {1, 3, 9, 26, 26}, {1, 3, 19, 26, 26},
    };
    int arrangements = 0;
    for (Counts counts : sets) {
        std::sort(counts.begin(), counts.end());
        do {
            ++arrangements;
            EXPECT_EQ(interesting(counts), 1)
                << counts[0] << " " << counts[1] << " " << counts[2] << " " << counts[3] << " " << counts[4];
        } while (std::next_permutation(counts.begin(), counts.end()));
    }
    EXPECT_EQ(arrangements, 480);
}

TEST(CountsAreInteresting, AgreesWithTheExactVarianceForEveryFiveCounts)
{
    // In integers, 25 * variance = 5 * sum(n^2) - sum(n)^2; an exact variance
    // of 119.6 is 2990 and is accepted, as above. Any other set lies at least
    // 0.04 away from the threshold, beyond any rounding.
    for (int a = 0; a <= 26; ++a)
        for (int b = 0; b <= 26; ++b)
            for (int c = 0; c <= 26; ++c)
                for (int d = 0; d <= 26; ++d)
                    for (int e = 0; e <= 26; ++e) {
                        const int sum = a + b + c + d + e;
                        const int scaled = 5 * (a * a + b * b + c * c + d * d + e * e) - sum * sum;
                        ASSERT_EQ(counts_are_interesting(a, b, c, d, e), scaled >= 2990 ? 1 : 0)
                            << a << " " << b << " " << c << " " << d << " " << e;
                    }
}

TEST(ViewIsInteresting, SamplesTheFourCornersAndTheCentre)
{
    // With c = 0 a point inside the unit disc stays (26) and one past radius
    // 2 leaves at once (0).
    const struct {
        double x0, x1, y0, y1;
        int accepted;
    } cases[] = {
        {0.0, 6.0, -0.5, 0.5, 1},   // left corners stay, right corners and centre leave: 26 26 0 0 0
        {-0.7, 2.1, -0.7, 2.1, 1},  // (x0, y0) and the centre (0.7, 0.7) stay: 26 0 0 0 26
        {-0.7, 2.3, -0.7, 2.3, 0},  // the centre (0.8, 0.8) leaves after 3 steps: 26 0 0 0 3
        {-0.5, 0.5, -6.0, 6.0, 0},  // only the centre stays: 0 0 0 0 26
        {3.0, 4.0, 3.0, 4.0, 0},    // all leave
        {-0.5, 0.5, -0.5, 0.5, 0},  // all stay
    };
    for (const auto& c : cases) {
        EXPECT_EQ(view_is_interesting(c.x0, c.x1, c.y0, c.y1, 0, 0), c.accepted)
            << "x " << c.x0 << ".." << c.x1 << ", y " << c.y0 << ".." << c.y1;
    }
}

TEST(ViewIsInteresting, DoesNotNeedTheEdgesInOrder)
{
    EXPECT_EQ(view_is_interesting(6.0, 0.0, 0.5, -0.5, 0, 0), 1);
    EXPECT_EQ(view_is_interesting(4.0, 3.0, 4.0, 3.0, 0, 0), 0);
}

}  // namespace
