// The clock the program takes its seed from counts on past 2038 on every
// target: with a 32-bit time_t, time() fails from 2038-01-19 03:14:08 on and
// every run would draw the picture of seed 0xffffffff.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

namespace {

TEST(SeedClock, CountsSecondsPast2038)
{
#if defined(__EMSCRIPTEN__)
    // There time() wraps to 32 bits, which are the seed: the pinned-clock
    // cases check the seconds past 2038 and 2^32 end to end.
    GTEST_SKIP() << "WebAssembly's C library has a 32-bit time_t";
#endif
    EXPECT_GE(sizeof(std::time_t), 8u);
    const struct {
        long long seconds;
        int year;
        std::uint32_t seed;
    } cases[] = {
        {0x7fffffffLL, 2038, 0x7fffffffu},
        {0x80000000LL, 2038, 0x80000000u},
        {0x100000000LL, 2106, 0u},
        {7258118400LL, 2200, static_cast<std::uint32_t>(7258118400ULL)},
    };
    for (const auto& c : cases) {
        const std::time_t when = static_cast<std::time_t>(c.seconds);
        EXPECT_EQ(static_cast<long long>(when), c.seconds);
        const std::tm* utc = std::gmtime(&when);
        ASSERT_NE(utc, nullptr) << c.seconds;
        EXPECT_EQ(utc->tm_year + 1900, c.year) << c.seconds;
        EXPECT_EQ(static_cast<std::uint32_t>(when), c.seed) << c.seconds;
    }
}

}  // namespace
