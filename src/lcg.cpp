/*
 * Keeps one process-wide generator state, advanced before each output is taken.
 */
#include "lcg.h"

namespace {
std::uint32_t generator_state = 0;
}

void lcg_seed(std::uint32_t seed)
{
    generator_state = seed;
}

int lcg_rand()
{
    generator_state = lcg_next_state(generator_state);
    return lcg_output(generator_state);
}
