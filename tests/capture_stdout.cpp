#include "capture_stdout.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <thread>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "lcg.h"
#include "random_view.h"

namespace {

// A pipe read while the output is written: no file to name, so captures in
// processes side by side cannot meet, and none needs a writable folder.
void open_pipe(int fds[2])
{
#if defined(_WIN32)
    // Windows' C library has no pipe(); binary, so that what the stream
    // writes arrives unchanged.
    const int failed = _pipe(fds, 1 << 16, _O_BINARY);
#else
    const int failed = pipe(fds);
#endif
    if (failed != 0) {
        throw std::runtime_error("pipe failed");
    }
}

}  // namespace

std::string capture_stdout(const std::function<void()>& write_output)
{
    std::fflush(stdout);
    int fds[2];
    open_pipe(fds);
    std::string captured;
    std::thread reader([&captured, read_end = fds[0]] {
        char chunk[4096];
        for (;;) {
            const auto got = read(read_end, chunk, sizeof chunk);
            if (got > 0) {
                captured.append(chunk, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                return;
            }
        }
    });
    const int saved_stdout = dup(STDOUT_FILENO);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[1]);
    // Standard output comes back, and the pipe's last writer goes, whatever
    // write_output does; the reader then sees the pipe's end.
    const auto restore = [&] {
        std::fflush(stdout);
        dup2(saved_stdout, STDOUT_FILENO);
        close(saved_stdout);
        reader.join();
        close(fds[0]);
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

std::string picture_for_seed(std::uint32_t seed)
{
    return capture_stdout([seed] {
        lcg_seed(seed);
        render_random_view();
    });
}
