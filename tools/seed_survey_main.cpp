// julia-seed-survey: evaluates the view search of every one of the 2^32
// seeds, to show that each search ends and how long the longest one takes.
#include <cstdio>
#include <thread>

#include "seed_survey.h"

int main()
{
    const unsigned threads = std::thread::hardware_concurrency();
    std::fprintf(stderr, "surveying all 2^32 seeds on %u threads...\n", threads);
    const SurveyFigures figures = survey_all_seeds(threads);
    std::printf("seeds: %llu\n", static_cast<unsigned long long>(figures.seeds));
    std::printf("starting states whose first attempt is accepted: %llu (%.4f%%)\n",
                static_cast<unsigned long long>(figures.accepting_states),
                100.0 * static_cast<double>(figures.accepting_states) / static_cast<double>(figures.seeds));
    std::printf("mean attempts over all seeds: %.6f\n",
                static_cast<double>(figures.total_attempts) / static_cast<double>(figures.seeds));
    std::printf("largest number of attempts: %llu (seed %lu)\n", static_cast<unsigned long long>(figures.most_attempts),
                static_cast<unsigned long>(figures.seed_with_most));
    return figures.accepting_states > 0 ? 0 : 1;
}
