#ifndef JULIA_LETTERS_TESTS_RUN_PROGRAM_H
#define JULIA_LETTERS_TESTS_RUN_PROGRAM_H

#include <string>
#include <vector>

enum class Stdin { dev_null, closed, noise };
// file: a new file of the run's own, read back once the program has ended.
enum class Stdout { pipe, closed, dev_full, broken_pipe, terminal, file };

struct RunSetup {
    std::vector<std::string> command;  // program and arguments, looked up on PATH
    Stdin stdin_kind = Stdin::dev_null;
    Stdout stdout_kind = Stdout::pipe;
    long long file_size_limit = -1;  // RLIMIT_FSIZE in bytes for the program; -1: the caller's own
};

struct RunResult {
    bool exited = false;  // false when a signal ended it
    int exit_status = -1;
    int signal = 0;
    std::string out;  // standard output, read from the pipe or the terminal
    std::string err;  // standard error
};

// Runs a command to its end as a user's shell would, with SIGPIPE and
// SIGXFSZ at their default dispositions whatever this process does with them.
RunResult run_program(const RunSetup& setup);

// What a run was and what it saw, for a failure message: the command, how it
// ended, its standard error and the bytes of its standard output.
std::string describe_run(const RunSetup& setup, const RunResult& run);

// The command that runs the program under test: its path, after the
// emulator's command when the tests run under one.
std::vector<std::string> program_command();

// Whether the program under test runs under an emulator.
bool program_is_emulated();

// The command that runs the program under test with the clock standing
// still at a UTC time ("YYYY-MM-DD HH:MM:SS"): under libfaketime, whatever
// earlier runs left behind, or under an emulator, by the tests' own clock
// library inside its guest.
std::vector<std::string> pinned_clock_command(const std::string& utc);

// Whether the clock is pinned inside the emulator's guest, without faketime.
bool clock_pinned_in_guest();

// Whether a command can be found on PATH.
bool command_exists(const std::string& name);

#endif
