// Benchmarks of the picture's hot paths. The whole-run cost against baseline
// programs is measured by whole_run.sh.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "escape_time.h"
#ifndef JULIA_BENCH_WITHOUT_LIBRARY
#include "julia_letters.h"
#endif
#include "lcg.h"
#include "picture.h"
#include "random_view.h"
#include "seed_survey.h"

using namespace julia_letters::core;

namespace {

// Points whose orbits stay for all 26 steps, and points that leave after one or two.
constexpr double staying[][4] = {{0, 0, 0, 0}, {0.1, 0.2, -0.1, 0.1}, {-0.3, 0.1, -0.5, 0.2}, {0.2, -0.2, 0.25, 0}};
// Each entry is x, y, cr, ci. The second counts 2: (1, 1) goes to (0, 2), whose squared modulus of
// exactly 4 is still inside, then to (-4, 0). The other three count 1.
constexpr double leaving[][4] = {{1.5, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}, {0, 1.8, 0.5, 0.5}};

template <const double (&points)[4][4]>
void BM_EscapeCount(benchmark::State& state)
{
    std::size_t i = 0;
    long steps = 0;
    for (auto _ : state) {
        // The mask cycles through the four points and works only because their number is a power
        // of two.
        const double* p = points[i++ & 3];
        const int count = escape_count(p[0], p[1], p[2], p[3]);
        benchmark::DoNotOptimize(count);
        steps += count;
    }
    // kAvgIterations divides the sum by the iterations: 26 for the staying points, and 1.25 for
    // the leaving ones over whole rounds of four (1 + 2 + 1 + 1 steps).
    state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EscapeCount<staying>)->Name("escape_count/stays_26_steps");
BENCHMARK(BM_EscapeCount<leaving>)->Name("escape_count/leaves_early");

// One row of the seed-0 picture, point by point, in pairs and in fours.
constexpr double row_x0 = -0.028229621265297378, row_x1 = 1.204712057863094, row_y = 0.0;
constexpr double row_cr = -0.8170720542008728, row_ci = -0.10397656178472248;

// The same arithmetic as column_x in picture.cpp for 79 columns: column 0 falls on row_x0 and
// column 78 on row_x1.
double row_point(int col)
{
    return (col * (row_x1 - row_x0)) / 78 + row_x0;
}

void BM_RowPointByPoint(benchmark::State& state)
{
    for (auto _ : state) {
        int sum = 0;
        // Columns 0 to 77 leave out the right edge, so that the count is even and the pairs have
        // no point left over.
        for (int col = 0; col < 78; ++col) {
            sum += escape_count(row_point(col), row_y, row_cr, row_ci);
        }
        benchmark::DoNotOptimize(sum);
    }
    // All three row benchmarks report 78 points an iteration, so their rates compare directly.
    state.SetItemsProcessed(state.iterations() * 78);
}
BENCHMARK(BM_RowPointByPoint)->Name("row_of_78/escape_count");

void BM_RowInPairs(benchmark::State& state)
{
    for (auto _ : state) {
        int sum = 0;
        for (int col = 0; col < 78; col += 2) {
            const EscapeCountPair counts =
                escape_count_pair(row_point(col), row_y, row_point(col + 1), row_y, row_cr, row_ci);
            sum += counts.first + counts.second;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 78);
}
BENCHMARK(BM_RowInPairs)->Name("row_of_78/escape_count_pair");

// 76 of the 78 points in fours and the last two as a pair, as a row is drawn.
void BM_RowInFours(benchmark::State& state)
{
    // On x86 escape_count_quad is compiled for AVX2 and must not run on a CPU without it.
    // SkipWithError only marks the run as skipped; the return is what leaves the function.
    if (escape_count_lanes() != 4) {
        state.SkipWithError("this CPU counts two lanes at once, not four");
        return;
    }
    for (auto _ : state) {
        int sum = 0;
        // Nineteen fours cover columns 0 to 75. A drawn row of 79 has one more point, counted
        // alone.
        for (int col = 0; col < 76; col += 4) {
            const EscapeCountQuad counts =
                escape_count_quad(row_point(col), row_y, row_point(col + 1), row_y, row_point(col + 2), row_y,
                                  row_point(col + 3), row_y, row_cr, row_ci);
            sum += counts.count[0] + counts.count[1] + counts.count[2] + counts.count[3];
        }
        const EscapeCountPair last = escape_count_pair(row_point(76), row_y, row_point(77), row_y, row_cr, row_ci);
        benchmark::DoNotOptimize(sum + last.first + last.second);
    }
    state.SetItemsProcessed(state.iterations() * 78);
}
BENCHMARK(BM_RowInFours)->Name("row_of_78/escape_count_quad");

void BM_ViewSearchAttempt(benchmark::State& state)
{
    // A fixed start, set anew on each call, makes every run go through the same sequence of
    // states.
    std::uint32_t generator_state = 12345;
    long accepted = 0;
    for (auto _ : state) {
        accepted += attempt_is_accepted(generator_state);
        generator_state = walk_ahead(generator_state, 1);
    }
    state.counters["accepted"] = benchmark::Counter(static_cast<double>(accepted), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ViewSearchAttempt)->Name("view_search/one_attempt");

// Standard output goes to /dev/null while the benchmark's own report waits.
class StdoutToDevNull {
public:
    StdoutToDevNull()
    {
        // Text still in stdio's buffer belongs to the real output; unflushed, it would follow the
        // descriptor to /dev/null.
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, STDOUT_FILENO);
        close(null_fd);
    }
    ~StdoutToDevNull()
    {
        // The picture's last characters must leave the buffer while descriptor 1 is still
        // /dev/null, or they would turn up in the report.
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    // A copy would restore and close the same saved descriptor a second time.
    StdoutToDevNull(const StdoutToDevNull&) = delete;
    StdoutToDevNull& operator=(const StdoutToDevNull&) = delete;

private:
    int saved_ = -1;
};

void BM_RenderView(benchmark::State& state)
{
    const StdoutToDevNull quiet;
    for (auto _ : state) {
        render_view(picture_rows, picture_cols, row_x0, row_x1, -0.4540238654744102, 0.3679372539445174, row_cr,
                    row_ci);
    }
    // Items are glyphs, 24 * 79 = 1896 a picture; the 24 line ends are written but not counted.
    state.SetItemsProcessed(state.iterations() * picture_rows * picture_cols);
}
BENCHMARK(BM_RenderView)->Name("render_view/24x79_to_dev_null");

void BM_RenderRandomView(benchmark::State& state)
{
    const StdoutToDevNull quiet;
    // Each iteration draws another seed, so the time is a mean over consecutive seeds.
    // BM_LibraryPicture starts from the same number.
    std::uint32_t seed = 1797903812u;
    for (auto _ : state) {
        render_random_view(seed++);
    }
}
BENCHMARK(BM_RenderRandomView)->Name("render_random_view/search_and_picture");

#ifndef JULIA_BENCH_WITHOUT_LIBRARY
// The C library's call beside it: the same search and picture, into a buffer.
void BM_LibraryPicture(benchmark::State& state)
{
    std::int64_t second = 1797903812;
    // Room for the whole picture and its NUL, so the call never cuts the text short.
    char text[JULIA_LETTERS_PICTURE_LENGTH + 1];
    for (auto _ : state) {
        benchmark::DoNotOptimize(julia_letters_picture(second++, text, sizeof text));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LibraryPicture)->Name("julia_letters_picture/search_and_picture");
#endif

}  // namespace

BENCHMARK_MAIN();
