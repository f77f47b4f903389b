#include "random_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "capture_stdout.h"
#include "seed_picture.h"
#include "lcg.h"
#include "picture.h"

using namespace julia_letters::core;

namespace {

// The seed whose first value drawn is r.
std::uint32_t seed_drawing(int r)
{
    std::uint32_t inverse = lcg_multiplier;  // Newton's iteration for the inverse modulo 2^32
    for (int i = 0; i < 5; ++i) {
        inverse *= 2u - lcg_multiplier * inverse;
    }
    const std::uint32_t state = static_cast<std::uint32_t>(r) << 16;
    return (state - lcg_increment) * inverse;
}

TEST(Generator, DrawsTheKnownSequenceFromSeedZero)
{
    const int expected[20] = {38,   7719,  21238, 2437, 8855,  11797, 8365, 32285, 10450, 30612,
                              5853, 28100, 1142,  281,  20537, 15921, 8945, 26285, 2997,  14680};
    std::uint32_t state = 0;
    for (int value : expected) {
        EXPECT_EQ(lcg_rand(state), value);
    }
}

#ifdef _WIN32
// There the C library's own rand() is the program's generator: an oracle
// written by somebody else.
TEST(Generator, AgreesWithTheWindowsCLibrarysRand)
{
    for (const unsigned seed : {0u, 1u, 12345u, 1797903812u, 0xffffffffu}) {
        std::srand(seed);
        std::uint32_t state = seed;
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(lcg_rand(state), std::rand()) << "seed " << seed << ", value " << i;
        }
    }
}
#endif

TEST(Generator, UsesTheWholeSeedAndWrapsItsStateAt32Bits)
{
    const struct {
        std::uint32_t seed;
        int values[3];
    } cases[] = {
        {1u, {41, 18467, 6334}},
        {0x10000u, {17443, 1584, 32475}},
        {0x40000000u, {16422, 24103, 4854}},
        {0x7fffffffu, {35, 29739, 3374}},
        {0xffffffffu, {35, 29739, 3374}},  // the top bit never reaches the 15 output bits
        {1766372400u, {12473, 27177, 27843}},
    };
    for (const auto& c : cases) {
        std::uint32_t state = c.seed;
        for (int value : c.values) {
            EXPECT_EQ(lcg_rand(state), value) << "seed " << c.seed;
        }
    }
}

TEST(RandomBetween, ReachesBothEndsOfTheProgramsRangesExactly)
{
    const struct {
        int r;
        double lo, hi, value;
    } cases[] = {
        {0, -1.0, 1.0, -1.0},
        {32767, -1.0, 1.0, 1.0},
        {0, 0.1, 1.0, 0.1},
        {32767, 0.1, 1.0, 1.0},
    };
    for (const auto& c : cases) {
        std::uint32_t state = seed_drawing(c.r);
        EXPECT_EQ(random_between(state, c.lo, c.hi), c.value)
            << "r = " << c.r << " in [" << c.lo << ", " << c.hi << "]";
    }
}

TEST(RandomBetween, ScalesByTheNearestDoubleTo1Over32767AndRoundsEachStep)
{
    // ((r * k) * (hi - lo)) + lo, each operation rounded. The values below
    // differ in the last bit when the last two steps are fused (r = 16, 607),
    // when k * (hi - lo) is formed first (r = 173, 607), or when r is divided
    // by 32767 instead (r = 281, 289).
    const struct {
        int r;
        double lo, hi, value;
    } cases[] = {
        {16, 0.1, 1.0, 0.10043946653645436},   {173, 0.1, 1.0, 0.10475173192541277},
        {281, 0.1, 1.0, 0.10771813104647969},  {607, 0.1, 1.0, 0.11667226172673728},
        {289, -1.0, 1.0, -0.9823603015228737},
    };
    for (const auto& c : cases) {
        std::uint32_t state = seed_drawing(c.r);
        EXPECT_EQ(random_between(state, c.lo, c.hi), c.value) << "r = " << c.r;
    }
}

TEST(DrawScene, TakesFiveDrawsInOrderAndMakesTheViewFromThem)
{
    // The draws are x0, y0, the height, cr and ci; the view is 1.5 times as
    // wide as high, its right edge height * 1.5 + x0 rounded once, which
    // (height + x0) + height * 0.5 misses in the last bit for r = 117.
    const struct {
        int r[5];
        double x0, x1, y0, y1, cr, ci;
    } cases[] = {
        {{0, 0, 0, 0, 0}, -1.0, -0.85, -1.0, -0.9, -1.0, -1.0},
        {{32767, 32767, 32767, 32767, 32767}, 1.0, 2.5, 1.0, 2.0, 1.0, 1.0},
        {{0, 16384, 117, 100, 32000},
         -1.0,
         -0.8451796014282662,
         3.0518509475996325e-05,
         0.10324411755729851,
         -0.9938962981048005,
         0.9531846064638203},
    };
    for (const auto& c : cases) {
        int next = 0;
        const auto draw = [&](double lo, double hi) { return scaled_draw(c.r[next++], lo, hi); };
        double x0, x1, y0, y1, cr, ci;
        draw_scene(draw, x0, x1, y0, y1, cr, ci);
        EXPECT_EQ(next, 5);
        EXPECT_EQ(x0, c.x0) << "r[0] = " << c.r[0];
        EXPECT_EQ(x1, c.x1) << "r[2] = " << c.r[2];
        EXPECT_EQ(y0, c.y0) << "r[1] = " << c.r[1];
        EXPECT_EQ(y1, c.y1) << "r[2] = " << c.r[2];
        EXPECT_EQ(cr, c.cr) << "r[3] = " << c.r[3];
        EXPECT_EQ(ci, c.ci) << "r[4] = " << c.r[4];
    }
}

TEST(RenderRandomView, PrintsTheFourthAttemptOfSeedZero)
{
    // Seed 0 rejects three views and accepts the fourth, drawn from its
    // 16th to 20th values.
    const double x0 = -0.028229621265297378, y0 = -0.4540238654744102;
    const double x1 = 1.204712057863094, y1 = 0.3679372539445174;
    const double cr = -0.8170720542008728, ci = -0.10397656178472248;
    const std::string expected =
        capture_stdout([=] { render_view(picture_rows, picture_cols, x0, x1, y0, y1, cr, ci); });

    const std::string picture = capture_stdout([] { render_random_view(0); });
    EXPECT_EQ(picture, expected);
    EXPECT_EQ(picture.substr(0, 34), std::string(33, ' ') + "V");
    // The text the library hands out is the picture printed.
    EXPECT_EQ(picture_for_seed(0), picture);
}

std::uint64_t fnv1a(const std::string& bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3ull;
    }
    return hash;
}

TEST(RenderRandomView, PrintsTheSamePictureForEachSeedWhateverTheBuild)
{
    // Pictures and search lengths of an independent implementation of the
    // same arithmetic; every compiler and optimisation level must agree.
    const struct {
        std::uint32_t seed;
        int attempts;
        std::uint64_t digest;
    } cases[] = {
        {0u, 4, 0x423bddd1826850b8ull},
        {1u, 17, 0x3d5c7252ddece5f1ull},
        {2u, 2, 0xde2c1dadb2bf2273ull},
        {3u, 4, 0x2536677b6a0d68ecull},
        {42u, 51, 0x417c677c4db41df7ull},
        {12345u, 23, 0x4119b9e03f6012d2ull},
        {0x7fffffffu, 35, 0xda3da8238fe82ac3ull},
        {0x80000000u, 4, 0x423bddd1826850b8ull},
        {0xfffffffeu, 1, 0x78b25c9fc3b6ce59ull},
        {0xffffffffu, 35, 0xda3da8238fe82ac3ull},
        {1797940800u, 22, 0xe0a0f037aea7b99cull},
        {1797903812u, 9, 0x1d9bddf0bc41f7a1ull},   // the sample picture in the README
        {527796963u, 248, 0x534d8458a99caaf1ull},  // the longest search of any seed
    };
    for (const auto& c : cases) {
        const std::string picture = picture_for_seed(c.seed);
        EXPECT_EQ(picture.size(), 24u * 80u) << "seed " << c.seed;
        EXPECT_EQ(fnv1a(picture), c.digest) << "seed " << c.seed;

        // Each attempt drew five values, and the search drew no more: it
        // finds the scene printed, with the same draws.
        std::uint32_t searched = c.seed;
        for (int i = 0; i < 5 * c.attempts; ++i) {
            searched = lcg_next_state(searched);
        }
        std::uint32_t state = c.seed;
        double x0, x1, y0, y1, cr, ci;
        draw_interesting_scene(state, x0, x1, y0, y1, cr, ci);
        const std::string scene =
            capture_stdout([=] { render_view(picture_rows, picture_cols, x0, x1, y0, y1, cr, ci); });
        EXPECT_EQ(fnv1a(scene), c.digest) << "seed " << c.seed;
        EXPECT_EQ(state, searched) << "seed " << c.seed;
    }
}

}  // namespace
