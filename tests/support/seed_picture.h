#ifndef JULIA_LETTERS_TESTS_SEED_PICTURE_H
#define JULIA_LETTERS_TESTS_SEED_PICTURE_H

#include <cstdint>
#include <string>

// The picture the program prints for a given seed, drawn in this process by
// picture_text, as the library hands it out.
std::string picture_for_seed(std::uint32_t seed);

#endif
