#ifndef JULIA_LETTERS_LCG_H
#define JULIA_LETTERS_LCG_H

#include <cstdint>

namespace julia_letters::core {

// The program's own pseudo-random generator, so that a seed draws the same
// picture whatever the C library's rand() is: a 32-bit linear congruential
// generator with 15 output bits.
inline constexpr std::uint32_t lcg_multiplier = 214013u;
inline constexpr std::uint32_t lcg_increment = 2531011u;

constexpr std::uint32_t lcg_next_state(std::uint32_t state)
{
    return state * lcg_multiplier + lcg_increment;
}

constexpr int lcg_output(std::uint32_t state)
{
    return static_cast<int>((state >> 16) & 0x7fffu);
}

// Advances the generator's state, which its caller keeps (the library has
// no state of its own, so that threads draw apart), and returns its next
// value, 0..32767.
constexpr int lcg_rand(std::uint32_t& state)
{
    state = lcg_next_state(state);
    return lcg_output(state);
}

}  // namespace julia_letters::core

#endif
