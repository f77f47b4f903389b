#ifndef JULIA_LETTERS_TESTS_PROGRAM_CASES_H
#define JULIA_LETTERS_TESTS_PROGRAM_CASES_H

#include <cstdint>
#include <string>
#include <vector>

#include "run_program.h"

// The program's cases, as tests/program/cases.txt has them (which says
// what each kind means); the hosted runner reads the same table.
struct ArgumentsCase {
    std::string name;
    bool on_windows = true;
    Stdin input = Stdin::dev_null;
    std::vector<std::string> arguments;
};

struct UnwritableCase {
    std::string name;
    Stdout output = Stdout::closed;
};

struct PinnedCase {
    std::string utc;
    std::uint32_t seed = 0;
};

struct ProgramCases {
    std::vector<ArgumentsCase> arguments;
    std::vector<UnwritableCase> unwritable;
    std::vector<long long> size_limits;
    std::vector<PinnedCase> pinned;
};

// The table read from path; a std::runtime_error that names the line where
// it cannot be read, or holds no case of some kind.
ProgramCases read_program_cases(const std::string& path);

#endif
