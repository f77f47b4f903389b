#include "escape_time.h"
#include "cpu_family.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <vector>

#if JULIA_X86 && defined(__GNUC__)
#include <cpuid.h>
#endif

using namespace julia_letters::core;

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
        {3, 0, 0, 0, 0},  // the start point is already outside
        {2.0000000000000004, 0, 0, 0, 0},
        {2, 0, 0, 0, 1},  // |z|^2 == 4.0 is inside; (4, 0) is not
        {0, 2, 0, 0, 1},  // ... and (-4, 0) is not
        {-2, 0, 0, 0, 1},
        {1.5, 0, 0, 0, 1},
        {1, 1, 0, 0, 2},
        {0, 0, 0, 0, 26},     // a fixed point
        {0, 0, 0.25, 0, 26},  // the cusp of the main cardioid
        {0, 0, -2, 0, 26},    // 0 -> -2 -> 2 -> 2: |z|^2 == 4.0 each time
        {0, 0, 0.3, 0, 12},   // leaves slowly past the cusp
        {1, 0, 0, 0, 26},     // on the unit circle for ever
        {0, 0, 2, 0, 2},      // 0 -> 2 -> 6
        {inf, 0, 0, 0, 0},
        {nan, 0, 0, 0, 0},  // a NaN modulus counts as escaped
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

// Start points in the program's views and constants in its range whose
// first iterate lies on the circle of radius 2 to the last bit: each leaves
// at the first iterate (count 1) instead of the second once one update of
// the orbit is fused into a multiply-add.
const EscapeCase orbits_that_graze_after_one_step[] = {
    // y = fma(x + x, y, ci) for (x * y) * 2 + ci
    {0.19716528021773705, 1.4586188928906116, 0.11677468713176831, -0.24121607997059974, 2},
    {0.84941490287339438, 1.4313505239689279, 0.37860626441066858, -0.67092258808496563, 2},
    // x = fma(x, x, -y * y) + cr for (x * x - y * y) + cr
    {1.1463802445732578, -0.00084853618030400479, 0.60416837335507623, 0.56755389895591302, 2},
    {0.93597463535416048, -0.64372288487484641, 0.65174198939899286, -0.45640303542970284, 2},
    // x = fma(-y, y, x * x) + cr
    {-0.72570585650362218, 0.80910995113693707, 0.59689847173111532, -0.7699074605907148, 2},
    {1.5545075572914304, -0.70755516752810499, -0.50586203865548796, 0.78138250971416268, 2},
};

TEST(EscapeCount, KeepsEachRoundingOfTheOrbitsUpdate)
{
    for (const EscapeCase& c : orbits_that_graze_after_one_step) {
        EXPECT_EQ(escape_count(c.x, c.y, c.cr, c.ci), c.count)
            << "z0 = (" << c.x << ", " << c.y << "), c = (" << c.cr << ", " << c.ci << ")";
    }
}

TEST(EscapeCount, RunsOnArithmeticThatKeepsSubnormalNumbers)
{
    // Fast maths' start-up code flushes subnormal results and inputs to
    // zero for the whole process; the build keeps it out of every program.
    volatile double smallest_normal = std::numeric_limits<double>::min();
    volatile double half = 0.5;
    const double subnormal = smallest_normal * half;
    EXPECT_NE(subnormal, 0.0);
    EXPECT_EQ(subnormal * 4.0, smallest_normal * 2.0);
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

// The counts of `lanes` points at once, from the count of that width.
std::vector<int> counts_in_lanes(std::size_t lanes, const double* x, const double* y, double cr, double ci)
{
    if (lanes == 2) {
        const EscapeCountPair pair = escape_count_pair(x[0], y[0], x[1], y[1], cr, ci);
        return {pair.first, pair.second};
    }
    const EscapeCountQuad quad = escape_count_quad(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], cr, ci);
    return {quad.count, quad.count + 4};
}

// The widths this CPU can run: four lanes only where the program would use them on x86.
std::vector<std::size_t> lane_widths()
{
#if JULIA_X86
    if (escape_count_lanes() != 4) {
        return {2};
    }
#endif
    return {2, 4};
}

TEST(EscapeCountLanes, CountsEachLaneAsEscapeCountDoes)
{
    // Every arrangement of the points below, including NaN, infinity, the
    // exact bound and the grazing orbits, in every lane, with each constant.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<EscapeCase> points = {
        {3, 0, 0, 0, 0},
        {2, 0, 0, 0, 0},
        {0, 2, 0, 0, 0},
        {1, 1, 0, 0, 0},
        {0, 0, 0.3, 0, 0},
        {0, 0, -2, 0, 0},
        {inf, 0, 0, 0, 0},
        {nan, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
        {1.0000001, 0, 0, 0, 0},
        {-1.8845966509636491, 0.66954870112382259, 0.46483847672939227, -0.11089190901335999, 0},
        {0.12390625334953431, 0.24096419326846652, 1.9096749742539969, -0.77696247138299068, 0},
        {0.35186437086559952, -0.81926622076912747, 2.1920089808836041, 1.7146201906458105, 0},
    };
    points.insert(points.end(), std::begin(orbits_that_graze_after_one_step),
                  std::end(orbits_that_graze_after_one_step));
    const std::size_t n = points.size();
    for (const std::size_t lanes : lane_widths()) {
        std::size_t arrangements = 1;
        for (std::size_t lane = 0; lane < lanes; ++lane) {
            arrangements *= n;
        }
        for (const EscapeCase& c : points) {
            if (&c != &*std::find_if(points.begin(), points.end(),
                                     [&c](const EscapeCase& p) { return p.cr == c.cr && p.ci == c.ci; })) {
                continue;  // each constant once
            }
            // Each point's own count, once: the lanes are checked against it.
            std::vector<int> alone(n);
            for (std::size_t i = 0; i < n; ++i) {
                alone[i] = escape_count(points[i].x, points[i].y, c.cr, c.ci);
            }
            for (std::size_t arrangement = 0; arrangement < arrangements; ++arrangement) {
                double x[4];
                double y[4];
                std::size_t which[4];
                for (std::size_t lane = 0, rest = arrangement; lane < lanes; ++lane, rest /= n) {
                    which[lane] = rest % n;
                    x[lane] = points[which[lane]].x;
                    y[lane] = points[which[lane]].y;
                }
                const std::vector<int> counts = counts_in_lanes(lanes, x, y, c.cr, c.ci);
                for (std::size_t lane = 0; lane < lanes; ++lane) {
                    ASSERT_EQ(counts[lane], alone[which[lane]])
                        << lanes << " lanes, lane " << lane << ", z0 = (" << x[lane] << ", " << y[lane] << "), c = ("
                        << c.cr << ", " << c.ci << ")";
                }
            }
        }
    }
}

TEST(EscapeCountLanes, AgreesWithEscapeCountOverManyViews)
{
    // Points spread over and around the views the program draws, where most
    // counts lie between the extremes; neighbours in a row, as drawn.
    for (const std::size_t lanes : lane_widths()) {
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
            double x[4];
            double y[4];
            x[0] = uniform(-1.5, 1.5);
            y[0] = uniform(-1.5, 1.5);
            for (std::size_t lane = 1; lane < lanes; ++lane) {
                x[lane] = x[lane - 1] + uniform(-0.02, 0.02);
                y[lane] = y[0];
            }
            const std::vector<int> counts = counts_in_lanes(lanes, x, y, cr, ci);
            for (std::size_t lane = 0; lane < lanes; ++lane) {
                ASSERT_EQ(counts[lane], escape_count(x[lane], y[lane], cr, ci))
                    << lanes << " lanes: " << x[lane] << " " << y[lane] << " " << cr << " " << ci;
                ++seen[static_cast<std::size_t>(counts[lane])];
            }
        }
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int count) { return count > 0; })) << lanes << " lanes";
    }
}

#if JULIA_X86 && defined(__GNUC__)
// Whether this CPU, and the system with it, can run AVX2 code: asked of the
// CPU here, apart from the program's own way of asking.
bool cpu_runs_avx2()
{
    unsigned eax, ebx, ecx, edx;
    if (__get_cpuid_max(0, nullptr) < 7 || !__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(ecx & bit_OSXSAVE) ||
        !(ecx & bit_AVX)) {
        return false;
    }
    unsigned xcr0_low, xcr0_high;
    __asm__("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
    if ((xcr0_low & 6) != 6) {  // the system saves the SSE and AVX registers
        return false;
    }
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    return (ebx & bit_AVX2) != 0;
}
#endif

TEST(EscapeCountLanes, CountsFourAtOnceExactlyWhereTheCpuHasAvx2)
{
    const int lanes = escape_count_lanes();
#if JULIA_X86 && defined(__GNUC__)
    EXPECT_EQ(lanes, cpu_runs_avx2() ? 4 : 2);
#elif defined(__EMSCRIPTEN__)
    // The library is built with WebAssembly's SIMD.
    EXPECT_EQ(lanes, 4);
#else
    EXPECT_EQ(lanes, 2);
#endif
#ifdef JULIA_EXPECTED_LANES
    // The build was told which CPU it runs on.
    EXPECT_EQ(lanes, JULIA_EXPECTED_LANES);
#endif
    std::printf("this CPU counts %d lanes at once\n", lanes);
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
        {{0, 0, 26, 26, 26}, 1},                              // variance 162.24, the largest possible
        {{26, 0, 26, 0, 26}, 1},   {{0, 26, 26, 26, 26}, 0},  // 108.16
        {{0, 0, 0, 19, 25}, 1},                               // accepted with no count at the cap
        {{13, 13, 13, 13, 13}, 0}, {{0, 0, 0, 0, 0}, 0},
        {{26, 26, 26, 26, 26}, 0}, {{4, 4, 26, 26, 26}, 0},  // the smallest count of an accepted set is at most 3
        {{0, 0, 22, 22, 22}, 0},                             // ... and the largest at least 23
    };
    for (const auto& c : cases) {
        EXPECT_EQ(interesting(c.counts), c.accepted)
            << c.counts[0] << " " << c.counts[1] << " " << c.counts[2] << " " << c.counts[3] << " " << c.counts[4];
    }
}

TEST(CountsAreInteresting, AcceptsEveryArrangementOfTheSetsWithAnExactVarianceOf119Point6)
{
    // Exactly 119.6 would fail a strict test, but the sum of squares, 598
    // for each of these sets, times 0.2 comes out at 119.60000000000001.
    // Dividing it by 5 instead rejects every arrangement. Their means and
    // every partial sum are whole numbers, so no order of the sums changes
    // them.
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
