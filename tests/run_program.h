#ifndef JULIA_LETTERS_TESTS_RUN_PROGRAM_H
#define JULIA_LETTERS_TESTS_RUN_PROGRAM_H

#include <string>
#include <vector>

enum class Stdin { dev_null, closed, noise };
enum class Stdout { pipe, closed, dev_full, broken_pipe, terminal };

struct RunSetup {
    std::vector<std::string> command;  // program and arguments, looked up on PATH
    Stdin stdin_kind = Stdin::dev_null;
    Stdout stdout_kind = Stdout::pipe;
};

struct RunResult {
    bool exited = false;   // false when a signal ended it
    int exit_status = -1;
    int signal = 0;
    std::string out;       // standard output, read from the pipe or the terminal
    std::string err;       // standard error
};

// Runs a command to its end as a user's shell would, with SIGPIPE at its
// default disposition whatever this process does with it.
RunResult run_program(const RunSetup& setup);

// The command that runs the program under test: its path, after the
// emulator's command when the tests run under one.
std::vector<std::string> program_command();

// Whether a command can be found on PATH.
bool command_exists(const std::string& name);

#endif
