#include "capture_stdout.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <thread>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#elif defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#if defined(__EMSCRIPTEN__)
// WebAssembly's C library cannot move standard output onto a pipe. What it
// writes reaches Node.js either line by line through the script's out()
// (a program without files) or through fs.writeSync (a program with them):
// the capture takes over both while the output is written.
std::string capture_stdout(const std::function<void()>& write_output)
{
    std::fflush(stdout);
    emscripten_run_script(R"(
        const fs = require('fs');
        const capture = { out: out, writeSync: fs.writeSync, chunks: [] };
        Module.capture = capture;
        out = function (line) { capture.chunks.push(Buffer.from(line + '\n')); };
        fs.writeSync = function (fd, buffer, offset, length, position) {
            if (fd !== 1) {
                return capture.writeSync.apply(fs, arguments);
            }
            capture.chunks.push(Buffer.from(buffer.subarray(offset, offset + length)));
            return length;
        };)");
    const auto restore = [] {
        std::fflush(stdout);
        return emscripten_run_script_int(R"(
            out = Module.capture.out;
            require('fs').writeSync = Module.capture.writeSync;
            Module.capture.bytes = Buffer.concat(Module.capture.chunks);
            Module.capture.bytes.length;)");
    };
    int size = 0;
    try {
        write_output();
    } catch (...) {
        restore();
        throw;
    }
    size = restore();
    std::string captured(static_cast<std::size_t>(size), '\0');
    const std::string copy =
        "HEAPU8.set(Module.capture.bytes, " + std::to_string(reinterpret_cast<std::uintptr_t>(captured.data())) + ");";
    emscripten_run_script(copy.c_str());
    return captured;
}
#else
namespace {

// The descriptor calls: Windows' C library has them under names of its own,
// and _pipe() for pipe(), binary so that what the stream writes arrives
// unchanged. One line each, side by side with their POSIX twins.
// clang-format off
#if defined(_WIN32)
int open_pipe(int fds[2]) { return _pipe(fds, 1 << 16, _O_BINARY); }
long read_some(int fd, char* into, unsigned size) { return _read(fd, into, size); }
int duplicate(int fd) { return _dup(fd); }
int duplicate_onto(int fd, int onto) { return _dup2(fd, onto); }
int close_fd(int fd) { return _close(fd); }
constexpr int standard_output = 1;
#else
int open_pipe(int fds[2]) { return pipe(fds); }
long read_some(int fd, char* into, unsigned size) { return read(fd, into, size); }
int duplicate(int fd) { return dup(fd); }
int duplicate_onto(int fd, int onto) { return dup2(fd, onto); }
int close_fd(int fd) { return close(fd); }
constexpr int standard_output = STDOUT_FILENO;
#endif
// clang-format on

// One reader for the whole process, started with the first capture: a
// thread started for each capture costs about a millisecond under wine and
// half that under qemu, and the tests there capture thousands of pictures.
// It reads one capture's pipe at a time, to the pipe's end.
struct PipeReader {
    std::mutex mutex;
    std::condition_variable changed;
    int read_end = -1;  // the pipe being read; -1 between captures
    std::string* into = nullptr;

    void run()
    {
        for (;;) {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [this] { return read_end >= 0; });
            const int from = read_end;
            std::string& captured = *into;
            lock.unlock();
            char chunk[4096];
            for (;;) {
                const long got = read_some(from, chunk, sizeof chunk);
                if (got > 0) {
                    captured.append(chunk, static_cast<std::size_t>(got));
                } else if (got == 0 || errno != EINTR) {
                    break;
                }
            }
            lock.lock();
            read_end = -1;
            changed.notify_all();
        }
    }
};

PipeReader& pipe_reader()
{
    // Never destroyed: its thread waits on it until the process ends.
    static PipeReader* const reader = [] {
        PipeReader* made = new PipeReader;
        std::thread([made] { made->run(); }).detach();
        return made;
    }();
    return *reader;
}

}  // namespace

// Through a pipe read while the output is written: no file to name, so
// captures in processes side by side cannot meet, and none needs a
// writable folder.
std::string capture_stdout(const std::function<void()>& write_output)
{
    std::fflush(stdout);
    int fds[2];
    if (open_pipe(fds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    std::string captured;
    PipeReader& reader = pipe_reader();
    {
        const std::lock_guard<std::mutex> lock(reader.mutex);
        if (reader.read_end >= 0) {
            close_fd(fds[0]);
            close_fd(fds[1]);
            throw std::logic_error("a capture inside a capture: the one reader is busy");
        }
        reader.into = &captured;
        reader.read_end = fds[0];
    }
    reader.changed.notify_all();
    const int saved_stdout = duplicate(standard_output);
    duplicate_onto(fds[1], standard_output);
    close_fd(fds[1]);
    // Standard output comes back, and the pipe's last writer goes, whatever
    // write_output does; the reader then sees the pipe's end.
    const auto restore = [&] {
        std::fflush(stdout);
        duplicate_onto(saved_stdout, standard_output);
        close_fd(saved_stdout);
        std::unique_lock<std::mutex> lock(reader.mutex);
        reader.changed.wait(lock, [&reader] { return reader.read_end < 0; });
        close_fd(fds[0]);
    };
    try {
        write_output();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return captured;
}
#endif
