// The built program, run as a user runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "capture_stdout.h"
#include "run_program.h"

namespace {

// Each of the 24 lines is 79 glyphs and a line feed, 80 bytes, so a picture is 1920 bytes.
constexpr std::size_t picture_bytes = 24 * 80;

void expect_picture_shape(const std::string& out, const char* line_end = "\n")
{
    // The stride from line to line is 79 plus the length of the line end: 80 bytes for a lone line
    // feed, 81 for a carriage return and a line feed, which makes 1944 bytes in all.
    const std::string end(line_end);
    // A wrong size leaves this helper at once, which keeps the substr calls below within the
    // string; the calling test still goes on.
    ASSERT_EQ(out.size(), 24 * (79 + end.size()));
    for (std::size_t line = 0; line < 24; ++line) {
        const std::string text = out.substr(line * (79 + end.size()), 79);
        EXPECT_EQ(text.find_first_not_of(" ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << text;
        EXPECT_EQ(out.substr(line * (79 + end.size()) + 79, end.size()), end) << "line " << line;
    }
}

void expect_clean_exit(const RunSetup& setup, const RunResult& run)
{
    // Anything on standard error fails the check too, even with exit status 0.
    EXPECT_TRUE(run.exited && run.exit_status == 0 && run.err.empty()) << describe_run(setup, run);
}

// Runs the program within one clock second, and returns the run together
// with that second.
RunResult run_within_one_second(const RunSetup& setup, std::time_t& second)
{
    RunResult run;
    // The program reads the clock itself, so its second is known only when the clock shows the
    // same second before and after the run. A run that crosses a boundary is thrown away and tried
    // again, up to 20 times.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::time_t before = std::time(nullptr);
        run = run_program(setup);
        const std::time_t after = std::time(nullptr);
        if (before == after) {
            second = before;
            return run;
        }
    }
    // ADD_FAILURE records the failure without returning, since FAIL cannot be used in a function
    // that returns a value. The caller's second stays unassigned here.
    ADD_FAILURE() << "no run fitted in one clock second; the last:\n" << describe_run(setup, run);
    return run;
}

// The run's output is the picture of the clock second it ran in.
void expect_picture_of_its_second(const RunSetup& setup)
{
    // Starts at zero because a failure to fit a run in one second leaves it untouched.
    std::time_t second = 0;
    const RunResult run = run_within_one_second(setup, second);
    expect_clean_exit(setup, run);
    EXPECT_EQ(run.out, picture_for_seed(static_cast<std::uint32_t>(second)))
        << "not the picture of second " << second << "\n" << describe_run(setup, run);
}

RunSetup plain_run()
{
    // The file size limit is left out and so keeps its default of -1.
    return {program_command(), Stdin::dev_null, Stdout::pipe};
}

TEST(Program, PrintsTwentyFourLinesOfSeventyNineGlyphsAndNothingElse)
{
    const RunSetup setup = plain_run();
    const RunResult run = run_program(setup);
    expect_clean_exit(setup, run);
    EXPECT_EQ(run.out.size(), picture_bytes) << describe_run(setup, run);
    expect_picture_shape(run.out);
}

TEST(Program, PrintsThePictureOfTheClockSecond)
{
    expect_picture_of_its_second(plain_run());
}

TEST(Program, PrintsTheSamePictureTwiceWithinOneSecond)
{
    const RunSetup setup = plain_run();
    for (int attempt = 0; attempt < 20; ++attempt) {
        // One reading of the clock before both runs and one after them: only if these match must
        // the two pictures agree.
        const std::time_t before = std::time(nullptr);
        const RunResult first = run_program(setup);
        const RunResult second = run_program(setup);
        if (std::time(nullptr) == before) {
            expect_clean_exit(setup, first);
            expect_clean_exit(setup, second);
            EXPECT_EQ(first.out, second.out) << describe_run(setup, first) << "\n" << describe_run(setup, second);
            return;
        }
    }
    FAIL() << "no two runs fitted in one clock second";
}

TEST(Program, SeedsWithTheLow32BitsOfTheTime)
{
    if (!command_exists("faketime")) {
        GTEST_SKIP() << "faketime is not installed";
    }
#ifdef JULIA_TESTS_UNDER_ASAN
    GTEST_SKIP() << "libfaketime's clock can deadlock AddressSanitizer's allocator";
#endif
#ifdef JULIA_TESTS_STATIC_PROGRAM
    GTEST_SKIP() << "faketime's preloaded clock cannot reach a statically linked program";
#endif
    // Seeds are the seconds since 1970 modulo 2^32: the last case, 7258118400, becomes 2963151104.
    const struct {
        const char* utc;
        std::uint32_t seed;
    } cases[] = {
        {"1970-01-01 00:00:00", 0u},
        {"2026-12-22 12:00:00", 1797940800u},
        {"2038-01-19 03:14:08", 0x80000000u},            // past the 31 bits of a signed 32-bit time
        {"2106-02-07 06:28:15", 0xffffffffu},
        {"2106-02-07 06:28:16", 0u},                     // 2^32: the seed wraps to 0
        {"2200-01-01 00:00:00", static_cast<std::uint32_t>(7258118400ull)},
    };
    for (const auto& c : cases) {
        // TZ=UTC0 makes faketime read the time as UTC, whatever the zone of the machine. The
        // program's own command has to follow faketime's arguments.
        RunSetup setup = plain_run();
        // -f: a clock that stands still, so the run cannot cross into the next second.
        setup.command = {"env", "TZ=UTC0", "faketime", "-f", c.utc};
        const std::vector<std::string> program = program_command();
        setup.command.insert(setup.command.end(), program.begin(), program.end());
        const RunResult run = run_program(setup);
        expect_clean_exit(setup, run);
        EXPECT_EQ(run.out, picture_for_seed(c.seed)) << c.utc << "\n" << describe_run(setup, run);
    }
}

TEST(Program, IgnoresItsArgumentsAndItsInput)
{
    const struct {
        std::vector<std::string> arguments;
        Stdin input;
    } cases[] = {
        {{"--help"}, Stdin::dev_null},
        {{"-h", "--version", "-", "--", ""}, Stdin::dev_null},
        {{std::string(100000, 'x')}, Stdin::dev_null},
        {std::vector<std::string>(1000, "24"), Stdin::dev_null},
        {{}, Stdin::closed},
        {{"-"}, Stdin::noise},
    };
    for (const auto& c : cases) {
        RunSetup setup = plain_run();
        setup.command.insert(setup.command.end(), c.arguments.begin(), c.arguments.end());
        setup.stdin_kind = c.input;
        // The whole picture is compared, so an argument or input that changed the drawing would
        // fail as surely as an error message.
        expect_picture_of_its_second(setup);
    }
}

TEST(Program, ExitsWithStatusZeroWhenItsOutputCannotBeWritten)
{
    for (const Stdout where : {Stdout::closed, Stdout::dev_full, Stdout::broken_pipe}) {
        RunSetup setup = plain_run();
        setup.stdout_kind = where;
        // Death by SIGPIPE would leave exited false and fail here, so the broken pipe must end in
        // a normal exit.
        expect_clean_exit(setup, run_program(setup));
    }
}

TEST(Program, FillsAFileUpToItsSizeLimitAndExitsCleanly)
{
    // A write past the limit fails, as on a full device; the file keeps
    // what fitted. Without the limit the file holds the whole picture.
    for (const long long limit : {-1LL, 0LL, 1024LL, 2048LL}) {
        RunSetup setup = plain_run();
        setup.stdout_kind = Stdout::file;
        setup.file_size_limit = limit;
        std::time_t second = 0;
        const RunResult run = run_within_one_second(setup, second);
        expect_clean_exit(setup, run);
        // A limit of 0 keeps nothing, 1024 keeps twelve whole lines and 64 bytes of the next, and
        // 2048 exceeds the 1920 bytes of the picture, which is then kept whole.
        const std::size_t kept = limit < 0 ? picture_bytes : std::min<std::size_t>(limit, picture_bytes);
        EXPECT_EQ(run.out, picture_for_seed(static_cast<std::uint32_t>(second)).substr(0, kept))
            << "file size limit " << limit << ", second " << second << "\n" << describe_run(setup, run);
    }
}

TEST(Program, DrawsOnATerminal)
{
    RunSetup setup = plain_run();
    setup.stdout_kind = Stdout::terminal;
    // Only the shape is checked, so this run may cross into another second.
    const RunResult run = run_program(setup);
    expect_clean_exit(setup, run);
    // The terminal turns each line feed into a carriage return and a line feed.
    expect_picture_shape(run.out, "\r\n");
}

}  // namespace
