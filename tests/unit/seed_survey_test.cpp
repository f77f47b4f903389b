/*
 * Checks the attempt counting for generator seeds at three levels. The generator walk is compared
 * with single stepping, and a surveyed stretch is compared with the search that the program itself
 * runs for each seed. Splitting a stretch at different points must give the same summary as
 * surveying it whole, and hand-written small cycles are checked against counts made by walking
 * round them. The last test feeds made-up accept flags straight into summarise_state, join and
 * close_cycle, so it needs no generator.
 */
#include "seed_survey.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lcg.h"
#include "random_view.h"

using namespace julia_letters::core;

namespace {

// How many attempts the program's search makes for a seed, read off from
// how far it moved the generator: five values per attempt. The search
// alone: drawing the picture it found would cost this test nine tenths of
// its time and move the generator no further.
std::uint64_t attempts_of_search(std::uint32_t seed)
{
    std::uint32_t searched = seed;
    double x0, x1, y0, y1, cr, ci;
    draw_interesting_scene(searched, x0, x1, y0, y1, cr, ci);
    // The next three outputs serve as a fingerprint of where the search left the generator. The
    // braces guarantee that the calls run left to right, which the comparison below relies on.
    const int next[3] = {lcg_rand(searched), lcg_rand(searched), lcg_rand(searched)};
    std::uint32_t attempt_state = seed;
    for (std::uint64_t attempts = 1; attempts < 100000; ++attempts) {
        // Advances before comparing, because a search that accepts its first attempt has already
        // moved one full step from the seed.
        attempt_state = walk_ahead(attempt_state, 1);
        std::uint32_t state = attempt_state;
        bool same = true;
        for (int value : next) {
            state = lcg_next_state(state);
            same = same && lcg_output(state) == value;
        }
        if (same) {
            return attempts;
        }
    }
    // Zero means that no position within 99,999 attempts matched; a real count is at least 1, so
    // callers can test for it.
    return 0;
}

TEST(SeedSurvey, WalksFiveGeneratorStepsPerAttempt)
{
    std::uint32_t state = 987654321u;
    for (int i = 0; i < 5 * 1000; ++i) {
        state = lcg_next_state(state);
    }
    EXPECT_EQ(walk_ahead(987654321u, 1000), state);
    EXPECT_EQ(walk_ahead(987654321u, 0), 987654321u);
    // The step count needs more than 32 bits, so this also exercises the highest squaring that a
    // full cycle can ask for.
    EXPECT_EQ(walk_ahead(987654321u, std::uint64_t{1} << 32), 987654321u);  // one cycle
}

TEST(SeedSurvey, CountsTheSameAttemptsAsTheProgramsOwnSearch)
{
    // Along 3,000 states of the walk: every seed whose search ends within
    // them, checked against the program's own search.
    const std::uint32_t first = 20261222u;
    const std::uint64_t length = 3000;
    const WalkSummary summary = survey_walk(first, length);
    ASSERT_GT(summary.accepted, 0u);

    std::uint64_t accepted = 0, total = 0, most = 0;
    std::uint32_t state = first;
    // Seeds in the trailing run are left out because the accepting state that ends their search
    // lies beyond the stretch, so the summary has no count for them.
    for (std::uint64_t i = 0; i < length - summary.trailing; ++i, state = walk_ahead(state, 1)) {
        const std::uint64_t attempts = attempts_of_search(state);
        ASSERT_GT(attempts, 0u) << "seed " << state;
        EXPECT_EQ(attempt_is_accepted(state), attempts == 1 ? 1 : 0) << "seed " << state;
        accepted += attempts == 1;
        total += attempts;
        most = std::max(most, attempts);
    }
    EXPECT_EQ(summary.accepted, accepted);
    // The summary keeps the leading run apart from the inner totals, so its attempts are added
    // here. With leading = 3, the first four seeds need 4, 3, 2 and 1 attempts, which is 4 * 5 / 2
    // = 10.
    const std::uint64_t leading_attempts = (summary.leading + 1) * (summary.leading + 2) / 2;
    EXPECT_EQ(leading_attempts + summary.inner_attempts, total);
    // Within the leading run the very first seed has the longest search, leading + 1 attempts.
    EXPECT_EQ(std::max(summary.leading + 1, summary.inner_longest), most);
    EXPECT_EQ(attempts_of_search(summary.inner_longest_state), summary.inner_longest);
}

TEST(SeedSurvey, JoinsStretchesAtAnyBoundary)
{
    const std::uint32_t first = 4242u;
    const std::uint64_t length = 400;
    const WalkSummary whole = survey_walk(first, length);
    // Cuts at 0 and 400 leave one side empty, and cuts at 1 and 399 leave a single state on one
    // side.
    for (const std::uint64_t cut : {0u, 1u, 13u, 200u, 399u, 400u}) {
        const WalkSummary joined = join(survey_walk(first, cut), survey_walk(walk_ahead(first, cut), length - cut));
        EXPECT_EQ(joined.length, whole.length) << cut;
        EXPECT_EQ(joined.accepted, whole.accepted) << cut;
        EXPECT_EQ(joined.leading, whole.leading) << cut;
        EXPECT_EQ(joined.trailing, whole.trailing) << cut;
        EXPECT_EQ(joined.trailing_state, whole.trailing_state) << cut;
        EXPECT_EQ(joined.inner_attempts, whole.inner_attempts) << cut;
        EXPECT_EQ(joined.inner_longest, whole.inner_longest) << cut;
        // Comparing the state as well as the length works because ties always go to the earliest
        // run, wherever the cut falls.
        EXPECT_EQ(joined.inner_longest_state, whole.inner_longest_state) << cut;
    }
}

TEST(SeedSurvey, ClosesACycleThroughItsStart)
{
    // Small cycles of states 0..n-1 with the accepting ones given; each
    // seed's attempts counted by walking round the cycle.
    const std::vector<std::vector<bool>> cycles = {
        {true},
        {false, true},
        {true, false, false},
        {false, false, true, false, true, false},
        {true, true, true},
        {false, false, false, false, false, false, false, true, false, false},
    };
    for (const std::vector<bool>& accepts : cycles) {
        const std::uint64_t n = accepts.size();
        WalkSummary cycle;
        for (std::uint64_t i = 0; i < n; ++i) {
            cycle = join(cycle, summarise_state(static_cast<std::uint32_t>(i), accepts[i]));
        }
        std::uint64_t total = 0, most = 0, accepted = 0;
        for (std::uint64_t seed = 0; seed < n; ++seed) {
            std::uint64_t attempts = 1;
            while (!accepts[(seed + attempts - 1) % n]) {
                ++attempts;
            }
            total += attempts;
            most = std::max(most, attempts);
            accepted += accepts[seed];
        }
        const SurveyFigures figures = close_cycle(cycle);
        EXPECT_EQ(figures.seeds, n);
        EXPECT_EQ(figures.accepting_states, accepted);
        EXPECT_EQ(figures.total_attempts, total);
        EXPECT_EQ(figures.most_attempts, most);
        std::uint64_t worst_attempts = 1;
        // Several seeds may tie for the longest search, so the reported seed is checked by
        // recounting its attempts, not by comparing it with one expected seed.
        while (!accepts[(figures.seed_with_most + worst_attempts - 1) % n]) {
            ++worst_attempts;
        }
        EXPECT_EQ(worst_attempts, most);
    }
}

}  // namespace
