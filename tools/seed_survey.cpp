/*
 * Computes how many attempts the view search needs for each generator seed, without running each
 * search separately. Each state's attempt is tested once, and the result becomes a one-state
 * summary that join folds into longer stretches. A run of rejecting states is counted only when
 * the accepting state that ends it is known, so unfinished runs are carried at both ends of a
 * summary. survey_all_seeds spreads equal stretches over threads, joins them in walk order and
 * lets close_cycle connect the last run to the first.
 */
#include "seed_survey.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "escape_time.h"
#include "lcg.h"
#include "random_view.h"

using namespace julia_letters::core;

// Works on its own copy of the state, which the lambda advances by reference, so successive draws
// continue one sequence while the caller's state stays put.
int attempt_is_accepted(std::uint32_t state)
{
    // The draws of render_random_view, taken from this state instead of the
    // process's generator.
    const auto draw = [&state](double lo, double hi) {
        state = lcg_next_state(state);
        return scaled_draw(lcg_output(state), lo, hi);
    };
    double x0, x1, y0, y1, cr, ci;
    draw_scene(draw, x0, x1, y0, y1, cr, ci);
    return view_is_interesting(x0, x1, y0, y1, cr, ci);
}

namespace {

// One step of the walk, five generator steps, is the affine map s -> a s + c.
constexpr std::uint32_t stride_multiplier =
    lcg_multiplier * lcg_multiplier * lcg_multiplier * lcg_multiplier * lcg_multiplier;
// Five steps from state 0 leave just the increment, since a * 0 + c = c. Both constants rely on
// unsigned arithmetic wrapping modulo 2^32.
constexpr std::uint32_t stride_increment =
    lcg_next_state(lcg_next_state(lcg_next_state(lcg_next_state(lcg_next_state(0)))));

}  // namespace

// Takes one round per binary digit of steps, so distant stretches can be reached directly. For
// steps = 5, binary 101, it combines the one-step and four-step maps; for 0 it returns the state
// unchanged.
std::uint32_t walk_ahead(std::uint32_t state, std::uint64_t steps)
{
    // Compose the powers of one step by squaring.
    std::uint32_t a = stride_multiplier, c = stride_increment;
    std::uint32_t total_a = 1, total_c = 0;
    for (; steps != 0; steps >>= 1) {
        if (steps & 1) {
            total_a *= a;
            total_c = total_c * a + c;
        }
        // Doubles the map by applying it to itself: a(as + c) + c. The increment must be updated
        // first, while a still holds the old multiplier.
        c = c * a + c;
        a *= a;
    }
    return total_a * state + total_c;
}

namespace {

// Total number of attempts of a run of `rejecting` seeds and the accepting
// seed that ends it: rejecting + 1, ..., 2, 1.
std::uint64_t run_attempts(std::uint64_t rejecting)
{
    // For two rejecting seeds this is 3 + 2 + 1 = 3 * 4 / 2 = 6; for none it is 1, the accepting
    // seed's own attempt.
    return (rejecting + 1) * (rejecting + 2) / 2;
}

// Keeps the larger of two search lengths, with a seed that needs it.
void keep_longer(std::uint64_t& longest, std::uint32_t& longest_state, std::uint64_t candidate,
                 std::uint32_t candidate_state)
{
    // The strict comparison keeps the earlier seed on a tie, so the result does not depend on how
    // the walk was cut.
    if (candidate > longest) {
        longest = candidate;
        longest_state = candidate_state;
    }
}

}  // namespace

// An accepting state also stores itself in trailing_state, but with trailing at 0 it does not mark
// the start of a run; join and close_cycle check trailing before using it that way.
WalkSummary summarise_state(std::uint32_t state, bool accepted)
{
    WalkSummary summary;
    summary.length = 1;
    summary.accepted = accepted ? 1 : 0;
    summary.leading = accepted ? 0 : 1;
    summary.trailing = summary.leading;
    summary.first_state = state;
    summary.trailing_state = state;
    return summary;
}

WalkSummary join(const WalkSummary& before, const WalkSummary& after)
{
    // An empty summary changes nothing, so a fold can start from a default WalkSummary without its
    // zero first_state being taken for a real one.
    if (before.length == 0) {
        return after;
    }
    if (after.length == 0) {
        return before;
    }
    WalkSummary joined;
    joined.length = before.length + after.length;
    joined.accepted = before.accepted + after.accepted;
    joined.first_state = before.first_state;
    // With no accepting state in the first part, its whole length extends the leading run: 3
    // rejecting states before a part with leading = 2 give 5. These seeds stay out of the inner
    // totals.
    if (before.accepted == 0) {
        joined.leading = before.length + after.leading;
        joined.trailing = after.accepted == 0 ? joined.length : after.trailing;
        joined.trailing_state = after.accepted == 0 ? before.first_state : after.trailing_state;
        joined.inner_attempts = after.inner_attempts;
        joined.inner_longest = after.inner_longest;
        joined.inner_longest_state = after.inner_longest_state;
        return joined;
    }
    joined.leading = before.leading;
    // The second part only lengthens the open trailing run, which starts in the second part if the
    // first ended on an accepting state.
    if (after.accepted == 0) {
        joined.trailing = before.trailing + after.length;
        joined.trailing_state = before.trailing != 0 ? before.trailing_state : after.first_state;
        joined.inner_attempts = before.inner_attempts;
        joined.inner_longest = before.inner_longest;
        joined.inner_longest_state = before.inner_longest_state;
        return joined;
    }
    // The run between the two stretches' accepting states closes here.
    const std::uint64_t gap = before.trailing + after.leading;
    const std::uint32_t gap_state = before.trailing != 0 ? before.trailing_state : after.first_state;
    joined.trailing = after.trailing;
    joined.trailing_state = after.trailing_state;
    joined.inner_attempts = before.inner_attempts + run_attempts(gap) + after.inner_attempts;
    joined.inner_longest = before.inner_longest;
    joined.inner_longest_state = before.inner_longest_state;
    keep_longer(joined.inner_longest, joined.inner_longest_state, gap + 1, gap_state);
    keep_longer(joined.inner_longest, joined.inner_longest_state, after.inner_longest, after.inner_longest_state);
    return joined;
}

WalkSummary survey_walk(std::uint32_t first_state, std::uint64_t length)
{
    WalkSummary summary;
    std::uint32_t state = first_state;
    for (std::uint64_t i = 0; i < length; ++i) {
        summary = join(summary, summarise_state(state, attempt_is_accepted(state) != 0));
        state = stride_multiplier * state + stride_increment;
    }
    return summary;
}

// Requires a summary whose last state steps to its first, as otherwise the two end runs would not
// belong together.
SurveyFigures close_cycle(const WalkSummary& cycle)
{
    SurveyFigures figures;
    figures.seeds = cycle.length;
    figures.accepting_states = cycle.accepted;
    if (cycle.accepted == 0) {
        return figures;  // no seed's search would ever end
    }
    // The trailing run wraps round to the leading run and the first accepting state.
    const std::uint64_t wrap = cycle.trailing + cycle.leading;
    figures.total_attempts = cycle.inner_attempts + run_attempts(wrap);
    figures.most_attempts = cycle.inner_longest;
    figures.seed_with_most = cycle.inner_longest_state;
    // The wrapped run begins at the trailing run, or at the first state of the cycle when there is
    // none.
    keep_longer(figures.most_attempts, figures.seed_with_most, wrap + 1,
                cycle.trailing != 0 ? cycle.trailing_state : cycle.first_state);
    return figures;
}

SurveyFigures survey_all_seeds(unsigned threads)
{
    constexpr std::uint64_t seeds = std::uint64_t{1} << 32;
    constexpr std::uint64_t stretch_length = std::uint64_t{1} << 16;
    constexpr std::uint64_t stretch_count = seeds / stretch_length;

    // Sized before the workers start, so each one writes to its own elements and the vector never
    // reallocates under them.
    std::vector<WalkSummary> stretches(stretch_count);
    std::atomic<std::uint64_t> next_stretch{0};
    const auto work = [&] {
        // The atomic counter hands out each index once, and a worker stops at its first index past
        // the end.
        for (std::uint64_t i; (i = next_stretch.fetch_add(1)) < stretch_count;) {
            stretches[i] = survey_walk(walk_ahead(0, i * stretch_length), stretch_length);
        }
    };
    std::vector<std::thread> workers;
    // A thread count of 0, which hardware_concurrency may return, still gets one worker.
    for (unsigned t = 0; t < std::max(threads, 1u); ++t) {
        workers.emplace_back(work);
    }
    for (std::thread& worker : workers) {
        worker.join();
    }

    WalkSummary cycle;
    // Runs after all workers have been joined, and in index order, because join expects its second
    // argument to follow directly on the first.
    for (const WalkSummary& stretch : stretches) {
        cycle = join(cycle, stretch);
    }
    return close_cycle(cycle);
}
