#ifndef JULIA_LETTERS_TESTS_CAPTURE_STDOUT_H
#define JULIA_LETTERS_TESTS_CAPTURE_STDOUT_H

#include <functional>
#include <string>

// Everything that write_output sends to standard output, byte for byte.
std::string capture_stdout(const std::function<void()>& write_output);

#endif
