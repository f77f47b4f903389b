#ifndef JULIA_LETTERS_TESTS_CAPTURE_STDOUT_H
#define JULIA_LETTERS_TESTS_CAPTURE_STDOUT_H

#include <cstdint>
#include <functional>
#include <string>

// Everything that write_output sends to standard output, byte for byte.
std::string capture_stdout(const std::function<void()>& write_output);

// The picture the program prints for a given seed, drawn in this process.
std::string picture_for_seed(std::uint32_t seed);

#endif
