/*
 * Runs one command as a child process with chosen standard streams, and collects what it wrote and
 * how it ended. The order matters: the parent opens every descriptor, forks, closes its copies of
 * the child's ends, drains both outputs to their end and only then waits for the exit. Output sent
 * to a file is read back after that. A failed setup step in the parent throws, while the child can
 * only report one through its exit status. The remaining functions build command lines from values
 * fixed at build time, look for tools on the PATH and describe a run for failure messages.
 */
#include "run_program.h"

#include "program_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace {

void require(bool ok, const char* what)
{
    if (!ok) {
        throw std::runtime_error(what);
    }
}

// Reads both streams to their end; the terminal's master side reports the
// end as EIO once the program has closed its side.
void drain(int out_fd, int err_fd, std::string& out, std::string& err)
{
    // poll skips a negative descriptor and sets its revents to 0, so a run with no output stream
    // to read passes -1 and its sink stays empty.
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open_count = (out_fd >= 0) + (err_fd >= 0);
    while (open_count > 0) {
        // No time limit of its own: a loaded machine may take its time, and
        // CTest's timeout ends a program that never finishes.
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error("poll failed");
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char chunk[4096];
            const ssize_t got = read(fds[i].fd, chunk, sizeof chunk);
            if (got > 0) {
                sinks[i]->append(chunk, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                // End of file and any error but EINTR both end the stream. The descriptors passed
                // in are closed here, so the caller must not close them again.
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
}

// A folder of this run's own, so that runs side by side share no file.
class OwnFolder {
public:
    OwnFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset. mkdtemp overwrites the six X's in place, so path_ then
        // holds the real name.
        path_ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/julia-program-test-XXXXXX";
        require(mkdtemp(path_.data()) != nullptr, "mkdtemp");
    }
    // A copy would remove the same folder a second time from its destructor.
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;
    ~OwnFolder()
    {
        // rmdir removes only an empty folder, so the file has to go first.
        unlink(file().c_str());
        rmdir(path_.c_str());
    }
    std::string file() const { return path_ + "/out"; }

private:
    std::string path_;
};

std::string read_file(const std::string& path)
{
    std::string bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    require(file != nullptr, "open the output file");
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        bytes.append(chunk, got);
    }
    std::fclose(file);
    return bytes;
}

}  // namespace

RunResult run_program(const RunSetup& setup)
{
    int err_pipe[2];
    require(pipe(err_pipe) == 0, "pipe");

    int in_pipe[2] = {-1, -1};
    if (setup.stdin_kind == Stdin::noise) {
        require(pipe(in_pipe) == 0, "pipe");
        // 2000 bytes fit in the pipe's buffer, so this write returns although nothing reads yet.
        // Closing the write end lets the program meet end of file after the noise.
        const std::string noise(2000, '\x07');
        require(write(in_pipe[1], noise.data(), noise.size()) == static_cast<ssize_t>(noise.size()), "write");
        close(in_pipe[1]);
    }

    // Filled only for Stdout::file; it must live until the output has been read back, as its
    // destructor deletes the file.
    std::optional<OwnFolder> folder;
    int out_read = -1;   // our side of the program's standard output
    int out_write = -1;  // the program's side
    switch (setup.stdout_kind) {
    case Stdout::pipe:
    case Stdout::broken_pipe: {
        int fds[2];
        require(pipe(fds) == 0, "pipe");
        out_read = fds[0];
        out_write = fds[1];
        if (setup.stdout_kind == Stdout::broken_pipe) {
            close(out_read);  // the reader is gone before the first write
            out_read = -1;
        }
        break;
    }
    case Stdout::dev_full:
        out_write = open("/dev/full", O_WRONLY);
        require(out_write >= 0, "open /dev/full");
        break;
    case Stdout::terminal: {
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
        // process.
        out_read = posix_openpt(O_RDWR | O_NOCTTY);
        require(out_read >= 0 && grantpt(out_read) == 0 && unlockpt(out_read) == 0, "pseudo-terminal");
        out_write = open(ptsname(out_read), O_RDWR | O_NOCTTY);
        require(out_write >= 0, "open terminal");
        break;
    }
    case Stdout::file:
        folder.emplace();
        out_write = open(folder->file().c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        require(out_write >= 0, "create the output file");
        break;
    case Stdout::closed:
        break;
    }

    // Made before fork: the child of a process with other threads should not allocate.
    std::vector<char*> argv;
    // The pointers borrow the strings in setup.command, which outlives the exec. The cast only
    // satisfies execvp's signature.
    for (const std::string& word : setup.command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    require(pid >= 0, "fork");
    if (pid == 0) {
        // An ignored signal stays ignored across exec, so both are reset in case the calling
        // process ignores them.
        signal(SIGPIPE, SIG_DFL);
        signal(SIGXFSZ, SIG_DFL);
        // A negative limit means none, while 0 is a real limit that lets no byte into a file.
        if (setup.file_size_limit >= 0) {
            const rlimit limit = {static_cast<rlim_t>(setup.file_size_limit),
                                  static_cast<rlim_t>(setup.file_size_limit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                _exit(126);
            }
        }
        if (setup.stdin_kind == Stdin::noise) {
            dup2(in_pipe[0], STDIN_FILENO);
        } else if (setup.stdin_kind == Stdin::dev_null) {
            const int null_fd = open("/dev/null", O_RDONLY);
            dup2(null_fd, STDIN_FILENO);
        } else {
            close(STDIN_FILENO);
        }
        if (out_write >= 0) {
            dup2(out_write, STDOUT_FILENO);
        } else {
            close(STDOUT_FILENO);
        }
        dup2(err_pipe[1], STDERR_FILENO);
        // Leave the program only its three standard descriptors.
        for (int fd = 3; fd < 256; ++fd) {
            close(fd);
        }
        execvp(argv[0], argv.data());
        // _exit skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or be flushed twice.
        _exit(127);
    }

    // While the parent holds a write end open, the matching read end never reports its end and
    // drain would wait for ever.
    close(err_pipe[1]);
    if (out_write >= 0) {
        close(out_write);
    }
    if (in_pipe[0] >= 0) {
        close(in_pipe[0]);
    }

    RunResult result;
    // Draining comes before waitpid because a program that fills a pipe blocks until someone reads
    // it; waiting first could deadlock.
    drain(out_read, err_pipe[0], result.out, result.err);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exited = WIFEXITED(status);
    result.exit_status = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (folder) {
        result.out = read_file(folder->file());
    }
    return result;
}

std::string describe_run(const RunSetup& setup, const RunResult& run)
{
    std::string text = "command:";
    for (const std::string& word : setup.command) {
        // A word of 100000 bytes shows as its first 80 and "...(100000 bytes)". The total is
        // checked after each word: with "command:" taking 8 characters and each word "24" adding
        // 3, the list stops after the 665th, at 2003.
        text += ' ';
        text += word.size() > 80 ? word.substr(0, 80) + "...(" + std::to_string(word.size()) + " bytes)" : word;
        if (text.size() > 2000) {
            text += " ...";
            break;
        }
    }
    text += run.exited ? "\nexit status: " + std::to_string(run.exit_status)
                       : "\nended by signal " + std::to_string(run.signal);
    text += "\nstandard error (" + std::to_string(run.err.size()) + " bytes): " + run.err;
    text += "\nstandard output (" + std::to_string(run.out.size()) + " bytes):\n" + run.out;
    return text;
}

std::vector<std::string> program_command()
{
    return {JULIA_LETTERS_COMMAND};
}

bool program_is_emulated()
{
    return JULIA_PROGRAM_EMULATED;
}

std::vector<std::string> pinned_clock_command(const std::string& utc)
{
    std::vector<std::string> command = {"bash", JULIA_PINNED_CLOCK_SCRIPT};
    if (JULIA_PINNED_IN_GUEST) {
        command.push_back("--guest");
    }
    command.push_back(utc);
    const std::vector<std::string> program = {JULIA_PINNED_COMMAND};
    command.insert(command.end(), program.begin(), program.end());
    return command;
}

bool clock_pinned_in_guest()
{
    return JULIA_PINNED_IN_GUEST;
}

bool command_exists(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        // min turns npos into the length, so the last folder needs no colon after it. In
        // "/usr/bin:/bin", 13 long, end is 8 and then 13; start becomes 14 and the loop stops.
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}
