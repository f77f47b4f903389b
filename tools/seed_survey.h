#ifndef JULIA_LETTERS_TOOLS_SEED_SURVEY_H
#define JULIA_LETTERS_TOOLS_SEED_SURVEY_H

// The view search of every seed. An attempt draws five generator values, so
// a seed's attempts start from the states of the generator's stride-5 walk
// beginning at the seed. Five is odd and the generator has full period 2^32,
// so that walk is one cycle through all 2^32 states: summarising stretches of
// it in order, each state's attempt evaluated once, gives every seed's number
// of attempts: the distance to the next accepting state along the cycle, plus 1.

#include <cstdint>

// 1 when the attempt that begins with the generator in this state accepts
// its view, else 0: the program's own draw and test.
int attempt_is_accepted(std::uint32_t state);

// The state after `steps` steps of the stride-5 walk (each step is one attempt).
std::uint32_t walk_ahead(std::uint32_t state, std::uint64_t steps);

// A stretch of the stride-5 walk. Runs of rejecting states count towards
// the seeds' attempts once the accepting state that ends them is known.
struct WalkSummary {
    std::uint64_t length = 0;
    std::uint64_t accepted = 0;        // accepting states
    std::uint64_t leading = 0;         // rejecting states before the first accepting one
    std::uint64_t trailing = 0;        // rejecting states after the last accepting one
    std::uint64_t inner_attempts = 0;  // total attempts of the seeds after the first accepting state, up to the last
    std::uint64_t inner_longest = 0;   // most attempts among those seeds
    std::uint32_t first_state = 0;
    std::uint32_t trailing_state = 0;       // first state of the trailing run
    std::uint32_t inner_longest_state = 0;  // a seed that needs inner_longest attempts
};

// The summary of one state.
WalkSummary summarise_state(std::uint32_t state, bool accepted);

// The summary of `before` followed directly by `after`.
WalkSummary join(const WalkSummary& before, const WalkSummary& after);

// Evaluates the attempts of `length` states of the walk, from `first_state` on.
WalkSummary survey_walk(std::uint32_t first_state, std::uint64_t length);

struct SurveyFigures {
    std::uint64_t seeds = 0;
    std::uint64_t accepting_states = 0;
    std::uint64_t total_attempts = 0;
    std::uint64_t most_attempts = 0;
    std::uint32_t seed_with_most = 0;
};

// The figures of a summary that closes on itself: the whole cycle of the walk.
SurveyFigures close_cycle(const WalkSummary& cycle);

// Surveys all 2^32 seeds on `threads` threads.
SurveyFigures survey_all_seeds(unsigned threads);

#endif
