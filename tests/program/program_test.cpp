// The built program, run as a user runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <thread>

#include "seed_picture.h"
#include "cpu_family.h"
#include "program_cases.h"
#include "program_command.h"
#include "run_program.h"

namespace {

// The program's cases, which the hosted runner runs too.
ProgramCases program_cases()
{
    return read_program_cases(JULIA_PROGRAM_CASES);
}

constexpr std::size_t picture_bytes = JULIA_PICTURE_BYTES;

void expect_picture_shape(const std::string& out, const char* line_end = "\n")
{
    const std::string end(line_end);
    ASSERT_EQ(out.size(), 24 * (79 + end.size()));
    for (std::size_t line = 0; line < 24; ++line) {
        const std::string text = out.substr(line * (79 + end.size()), 79);
        EXPECT_EQ(text.find_first_not_of(" ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << text;
        EXPECT_EQ(out.substr(line * (79 + end.size()) + 79, end.size()), end) << "line " << line;
    }
}

void expect_clean_exit(const RunSetup& setup, const RunResult& run)
{
    EXPECT_TRUE(run.exited && run.exit_status == 0 && run.err.empty()) << describe_run(setup, run);
}

// A run and the clock seconds it started after and ended before: it drew
// the picture of one of them.
struct BracketedRun {
    RunResult run;
    std::time_t first_second = 0;
    std::time_t last_second = 0;
};

BracketedRun run_bracketed(const RunSetup& setup)
{
    BracketedRun bracketed;
    bracketed.first_second = std::time(nullptr);
    bracketed.run = run_program(setup);
    bracketed.last_second = std::time(nullptr);
    return bracketed;
}

// The second among those the run lasted whose picture begins with the
// run's output (all of it when whole is set), or -1.
std::time_t second_of(const BracketedRun& bracketed, bool whole = true)
{
    for (std::time_t second = bracketed.first_second; second <= bracketed.last_second; ++second) {
        const std::string picture = picture_for_seed(static_cast<std::uint32_t>(second));
        if (whole ? bracketed.run.out == picture
                  : picture.compare(0, bracketed.run.out.size(), bracketed.run.out) == 0) {
            return second;
        }
    }
    return -1;
}

std::string seconds_of(const BracketedRun& bracketed)
{
    return "seconds " + std::to_string(bracketed.first_second) + " to " + std::to_string(bracketed.last_second);
}

// The run's output is the picture of a clock second it ran in.
void expect_picture_of_its_second(const RunSetup& setup)
{
    const BracketedRun bracketed = run_bracketed(setup);
    expect_clean_exit(setup, bracketed.run);
    EXPECT_NE(second_of(bracketed), -1) << "not the picture of any of " << seconds_of(bracketed) << "\n"
                                        << describe_run(setup, bracketed.run);
}

RunSetup plain_run()
{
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
    // Two runs side by side; on a loaded machine they may take longer than
    // a second, so until two have shared one, each is only its second's.
    const RunSetup setup = plain_run();
    for (int attempt = 0; attempt < 100; ++attempt) {
        BracketedRun first;
        BracketedRun second;
        std::thread beside([&] { second = run_bracketed(setup); });
        first = run_bracketed(setup);
        beside.join();
        for (const BracketedRun* run : {&first, &second}) {
            expect_clean_exit(setup, run->run);
            ASSERT_NE(second_of(*run), -1) << "not the picture of any of " << seconds_of(*run) << "\n"
                                           << describe_run(setup, run->run);
        }
        if (std::min(first.first_second, second.first_second) == std::max(first.last_second, second.last_second)) {
            EXPECT_EQ(first.run.out, second.run.out) << describe_run(setup, first.run) << "\n"
                                                     << describe_run(setup, second.run);
            return;
        }
    }
    GTEST_SKIP() << "no two runs side by side fitted in one clock second";
}

TEST(Program, SeedsWithTheLow32BitsOfTheTime)
{
    if (!clock_pinned_in_guest() && !command_exists("faketime")) {
        GTEST_SKIP() << "faketime is not installed";
    }
#ifdef JULIA_TESTS_UNDER_ASAN
    GTEST_SKIP() << "libfaketime's clock can deadlock AddressSanitizer's allocator";
#endif
#ifdef JULIA_TESTS_STATIC_PROGRAM
    GTEST_SKIP() << "faketime's preloaded clock cannot reach a statically linked program";
#endif
    // The table's seconds draw pictures that differ pairwise.
    const std::vector<PinnedCase> cases = program_cases().pinned;
    for (const auto& c : cases) {
        for (const auto& other : cases) {
            ASSERT_TRUE(&c == &other || picture_for_seed(c.seed) != picture_for_seed(other.seed))
                << c.utc << " and " << other.utc << " draw the same picture";
        }
    }
    for (const auto& c : cases) {
        RunSetup setup = plain_run();
        // A clock that stands still, so the run cannot cross into the next second.
        setup.command = pinned_clock_command(c.utc);
        const RunResult run = run_program(setup);
        expect_clean_exit(setup, run);
        EXPECT_EQ(run.out, picture_for_seed(c.seed)) << c.utc << "\n" << describe_run(setup, run);
    }
}

TEST(Program, IgnoresItsArgumentsAndItsInput)
{
    for (const ArgumentsCase& c : program_cases().arguments) {
        SCOPED_TRACE(c.name);
        RunSetup setup = plain_run();
        setup.command.insert(setup.command.end(), c.arguments.begin(), c.arguments.end());
        setup.stdin_kind = c.input;
        expect_picture_of_its_second(setup);
    }
}

TEST(Program, ExitsWithStatusZeroWhenItsOutputCannotBeWritten)
{
    for (const UnwritableCase& c : program_cases().unwritable) {
        SCOPED_TRACE(c.name);
        RunSetup setup = plain_run();
        setup.stdout_kind = c.output;
        expect_clean_exit(setup, run_program(setup));
    }
}

TEST(Program, FillsAFileUpToItsSizeLimitAndExitsCleanly)
{
    // A write past the limit fails, as on a full device; the file keeps
    // what fitted. Without the limit (-1) the file holds the whole picture.
    std::vector<long long> limits = program_cases().size_limits;
    limits.insert(limits.begin(), -1);
    for (const long long limit : limits) {
        RunSetup setup = plain_run();
        setup.stdout_kind = Stdout::file;
        setup.file_size_limit = limit;
        const BracketedRun bracketed = run_bracketed(setup);
        expect_clean_exit(setup, bracketed.run);
        const std::size_t kept = limit < 0 ? picture_bytes : std::min<std::size_t>(limit, picture_bytes);
        EXPECT_EQ(bracketed.run.out.size(), kept) << "file size limit " << limit;
        EXPECT_NE(second_of(bracketed, false), -1)
            << "file size limit " << limit << ": not the start of the picture of any of " << seconds_of(bracketed)
            << "\n"
            << describe_run(setup, bracketed.run);
    }
}

// The first n lines of a picture, each ended by a carriage return and a
// line feed, as a terminal shows them.
std::string terminal_lines(const std::string& picture, std::size_t n)
{
    std::string lines;
    for (std::size_t line = 0; line < n; ++line) {
        lines += picture.substr(line * 80, 79) + "\r\n";
    }
    return lines;
}

// Why strace cannot fail the program's writes here, or nothing when it can.
std::string why_strace_cannot_inject()
{
    if (!command_exists("strace")) {
        return "strace is not installed";
    }
    if (program_is_emulated()) {
        return "strace injects its failures into a host program, not into the emulator's guest";
    }
    const RunSetup probe = {{"strace", "-o", "/dev/null", "true"}};
    if (const RunResult run = run_program(probe); !run.exited || run.exit_status != 0) {
        return "strace cannot trace here:\n" + describe_run(probe, run);
    }
    return "";
}

// The command that runs the program with its nth write failing with error,
// after the given command words (an environment, stdbuf).
std::vector<std::string> failing_write_command(const std::vector<std::string>& before, const std::string& error,
                                               std::size_t nth)
{
    std::vector<std::string> command = {"strace",
                                        "-o",
                                        "/dev/null",
                                        "-e",
                                        "trace=write",
                                        "-e",
                                        "inject=write:error=" + error + ":when=" + std::to_string(nth)};
#ifdef JULIA_TESTS_UNDER_ASAN
    // LeakSanitizer cannot run under ptrace, and a preloaded library comes
    // before the sanitizer's runtime; the other cases look for leaks.
    command.insert(command.begin(), {"env", "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0"});
#endif
    command.insert(command.end(), before.begin(), before.end());
    const std::vector<std::string> program = program_command();
    command.insert(command.end(), program.begin(), program.end());
    return command;
}

TEST(Program, StopsAtTheFirstFailedWriteOnATerminal)
{
    // A terminal is written a line at a time: strace fails the write of one
    // line, and the lines before it must arrive, and none after it.
    if (const std::string why = why_strace_cannot_inject(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    for (const char* error : {"EIO", "EAGAIN"}) {
        for (const std::size_t failing_line : {1u, 12u, 24u}) {
            RunSetup setup = plain_run();
            setup.stdout_kind = Stdout::terminal;
            setup.command = failing_write_command({}, error, failing_line);
            const BracketedRun bracketed = run_bracketed(setup);
            expect_clean_exit(setup, bracketed.run);
            bool before_the_failure = false;
            for (std::time_t second = bracketed.first_second; second <= bracketed.last_second; ++second) {
                const std::string picture = picture_for_seed(static_cast<std::uint32_t>(second));
                before_the_failure |= bracketed.run.out == terminal_lines(picture, failing_line - 1);
            }
            EXPECT_TRUE(before_the_failure)
                << error << " at line " << failing_line << ": not the lines before it of the picture of any of "
                << seconds_of(bracketed) << "\n"
                << describe_run(setup, bracketed.run);
        }
    }
}

TEST(Program, StopsAtTheFirstFailedWriteWhenUnbuffered)
{
    // Unbuffered, each glyph is a write of its own: strace fails one inside
    // the columns counted four at a time (the 5th), two at a time (the
    // 77th), at the last column (the 79th), at a line feed and at the last
    // byte, on each path of lanes this CPU can take. The bytes before the
    // failure must arrive, and none after it.
    if (const std::string why = why_strace_cannot_inject(); !why.empty()) {
        GTEST_SKIP() << why;
    }
#ifdef JULIA_TESTS_STATIC_PROGRAM
    GTEST_SKIP() << "stdbuf's preloaded library cannot reach a statically linked program";
#endif
    std::vector<std::vector<std::string>> lane_paths = {{"stdbuf", "-o0"}};
#if JULIA_X86 && defined(__GLIBC__)
    // glibc's tunable hides AVX2: the program counts two lanes at once.
    lane_paths.push_back({"env", "GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2", "stdbuf", "-o0"});
#endif
    for (const std::vector<std::string>& lanes : lane_paths) {
        for (const std::size_t failing_write :
             {std::size_t{5}, std::size_t{77}, std::size_t{79}, std::size_t{80}, picture_bytes}) {
            RunSetup setup = plain_run();
            setup.command = failing_write_command(lanes, "EIO", failing_write);
            const BracketedRun bracketed = run_bracketed(setup);
            expect_clean_exit(setup, bracketed.run);
            bool before_the_failure = false;
            for (std::time_t second = bracketed.first_second; second <= bracketed.last_second; ++second) {
                const std::string picture = picture_for_seed(static_cast<std::uint32_t>(second));
                before_the_failure |= bracketed.run.out == picture.substr(0, failing_write - 1);
            }
            EXPECT_TRUE(before_the_failure)
                << lanes.front() << ", EIO at write " << failing_write << ": not the bytes before it of the picture "
                << "of any of " << seconds_of(bracketed) << "\n"
                << describe_run(setup, bracketed.run);
        }
    }
}

TEST(Program, DrawsOnATerminal)
{
    RunSetup setup = plain_run();
    setup.stdout_kind = Stdout::terminal;
    const RunResult run = run_program(setup);
    expect_clean_exit(setup, run);
    // The terminal turns each line feed into a carriage return and a line feed.
    expect_picture_shape(run.out, "\r\n");
}

}  // namespace
