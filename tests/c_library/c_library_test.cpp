// The C library's interface as a caller sees it: snprintf's contract, any
// int64_t second by its low 32 bits, threads that draw apart, the version,
// and the C++ header over it.
#include "julia_letters.h"
#include "julia_letters.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

// Gives the library a buffer of exactly the picture and its NUL, so each call also covers the
// smallest size that keeps the whole picture. The checks are EXPECT because gtest's ASSERT macros
// need a function returning void. The string is built from an explicit length, so a NUL inside the
// picture would be kept and show up in comparisons.
std::string picture_of(std::int64_t second)
{
    char text[JULIA_LETTERS_PICTURE_LENGTH + 1];
    EXPECT_EQ(julia_letters_picture(second, text, sizeof text), std::size_t{JULIA_LETTERS_PICTURE_LENGTH});
    EXPECT_EQ(text[JULIA_LETTERS_PICTURE_LENGTH], '\0');
    return std::string(text, JULIA_LETTERS_PICTURE_LENGTH);
}

TEST(CLibrary, WritesTwentyFourLinesOfSeventyNineLettersEachEndedByALineFeed)
{
    const std::string text = picture_of(1797903812);
    // picture_of cuts its string to JULIA_LETTERS_PICTURE_LENGTH, so this holds that macro to 24 *
    // 80. A shorter string must stop the test here, before the loops index past its end.
    ASSERT_EQ(text.size(), 1920u);
    for (std::size_t line = 0; line < 24; ++line) {
        for (std::size_t column = 0; column < 79; ++column) {
            const char glyph = text[line * 80 + column];
            EXPECT_TRUE(glyph == ' ' || (glyph >= 'A' && glyph <= 'Z')) << "line " << line << ", column " << column;
        }
        EXPECT_EQ(text[line * 80 + 79], '\n') << "line " << line;
    }
    // The first line of the README's picture, of this second.
    EXPECT_EQ(text.substr(0, 52), "BCCCCCCCCCCCCCCCCCCCCCCCCCCCCCDDDDDDDDDDDDDDDDEEEFFG");
}

TEST(CLibrary, WritesAsSnprintfDoesForEverySize)
{
    const std::string whole = picture_of(1797903812);
    // Each size: at most size - 1 bytes of the picture and a NUL, not a byte beyond.
    for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{80}, std::size_t{1919},
                                   std::size_t{1920}, std::size_t{1921}, std::size_t{1922}, std::size_t{4096}}) {
        // The 16 bytes past size are there to catch an overrun. '#' is no letter, space, line feed
        // or NUL, so a byte the library writes there cannot pass for an untouched one.
        std::vector<char> buffer(size + 16, '#');
        EXPECT_EQ(julia_letters_picture(1797903812, buffer.data(), size), 1920u) << "size " << size;
        // Size 80 keeps 79 bytes and puts the NUL where the line feed would be; 1920 loses only
        // the last line feed; 1921 is the first to keep all 1920. Size 0 must stay out of this
        // list, since size - 1 would wrap round.
        const std::size_t kept = size - 1 < 1920 ? size - 1 : 1920;
        EXPECT_EQ(std::string(buffer.data(), kept), whole.substr(0, kept)) << "size " << size;
        EXPECT_EQ(buffer[kept], '\0') << "size " << size;
        for (std::size_t after = kept + 1; after < buffer.size(); ++after) {
            ASSERT_EQ(buffer[after], '#') << "size " << size << ": byte " << after << " written";
        }
    }
    // Size 0 writes nothing, and takes a null pointer.
    char untouched = '#';
    // The full length comes back even when nothing is written, so a caller can ask for it before
    // allocating.
    EXPECT_EQ(julia_letters_picture(1797903812, &untouched, 0), 1920u);
    EXPECT_EQ(untouched, '#');
    EXPECT_EQ(julia_letters_picture(1797903812, nullptr, 0), 1920u);
}

TEST(CLibrary, SeedsWithTheLow32BitsOfAnySecond)
{
    // 2^32: adding any multiple of it leaves the low 32 bits as they were. Each same_as below lies
    // in 0 to 2^32 - 1, so it is its own seed; -1, with all its bits set, pairs with 2^32 - 1.
    constexpr std::int64_t wrap = std::int64_t{1} << 32;
    // Seconds before 1970, past 2038 and past 2^32 draw the picture of their low 32 bits.
    const struct {
        std::int64_t second;
        std::int64_t same_as;
    } cases[] = {
        {-1, wrap - 1},
        {-wrap, 0},
        {-2208988800, -2208988800 + wrap},  // 1900-01-01
        {wrap + 2, 2},
        {1797903812 + 5 * wrap, 1797903812},
        {std::numeric_limits<std::int64_t>::min(), 0},
        {std::numeric_limits<std::int64_t>::max(), wrap - 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(picture_of(c.second), picture_of(c.same_as)) << "second " << c.second;
    }
    // Neighbouring seconds differ, so the low bits are not dropped.
    EXPECT_NE(picture_of(0), picture_of(1));
    EXPECT_NE(picture_of(wrap - 1), picture_of(wrap - 2));
}

TEST(CLibrary, DrawsInEightThreadsAtOnceWhatOneThreadDraws)
{
    constexpr int threads = 8;
    constexpr int seconds_per_thread = 40;
    // Each thread its own seconds, which one thread draws first.
    std::vector<std::vector<std::string>> expected(threads);
    for (int t = 0; t < threads; ++t) {
        for (int i = 0; i < seconds_per_thread; ++i) {
            // The threads' seconds start 1000 apart and run for 40, so no two threads share a
            // picture and one that leaked across would not match.
            expected[t].push_back(picture_of(1797903812 + t * 1000 + i));
        }
    }
    std::vector<std::vector<std::string>> drawn(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // drawn has its full size before any thread starts and each worker appends only to
        // drawn[t], so no lock is needed. t is captured by value because the loop goes on changing
        // it.
        workers.emplace_back([t, &drawn] {
            for (int round = 0; round < 3; ++round) {
                for (int i = 0; i < seconds_per_thread; ++i) {
                    char text[JULIA_LETTERS_PICTURE_LENGTH + 1];
                    julia_letters_picture(1797903812 + t * 1000 + i, text, sizeof text);
                    drawn[t].emplace_back(text, JULIA_LETTERS_PICTURE_LENGTH);
                }
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (int t = 0; t < threads; ++t) {
        for (std::size_t i = 0; i < drawn[t].size(); ++i) {
            // Three rounds leave 120 pictures per thread, in the order of expected repeated:
            // picture 85 is second 5 of the third round. Comparing only after the joins keeps the
            // assertions on the main thread.
            ASSERT_EQ(drawn[t][i], expected[t][i % seconds_per_thread]) << "thread " << t << ", picture " << i;
        }
    }
}

TEST(CLibrary, NamesTheProjectsVersionInTheHeaderAndTheLibrary)
{
    EXPECT_STREQ(julia_letters_version(), JULIA_LETTERS_PROJECT_VERSION);
    EXPECT_STREQ(JULIA_LETTERS_VERSION, JULIA_LETTERS_PROJECT_VERSION);
    // The three numbers are separate macros, so they could drift from the version string unless
    // joined and compared here.
    EXPECT_EQ(std::to_string(JULIA_LETTERS_VERSION_MAJOR) + "." + std::to_string(JULIA_LETTERS_VERSION_MINOR) + "." +
                  std::to_string(JULIA_LETTERS_VERSION_PATCH),
              JULIA_LETTERS_PROJECT_VERSION);
}

TEST(CppHeader, GivesTheCLibrarysPictureAsAString)
{
    for (const std::int64_t second : {std::int64_t{0}, std::int64_t{1797903812}, std::int64_t{-1}}) {
        const std::string text = julia_letters::picture(second);
        EXPECT_EQ(text.size(), 1920u);
        // strlen stops at the first NUL, so equal lengths show that the string holds none, neither
        // inside the picture nor as a counted terminator.
        EXPECT_EQ(std::strlen(text.c_str()), 1920u);
        EXPECT_EQ(text, picture_of(second)) << "second " << second;
    }
    EXPECT_EQ(julia_letters::version(), JULIA_LETTERS_PROJECT_VERSION);
}

}  // namespace
