#include "capture_stdout.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "lcg.h"
#include "random_view.h"

std::string capture_stdout(const std::function<void()>& write_output)
{
    std::fflush(stdout);
    std::FILE* sink = std::tmpfile();
    if (sink == nullptr) {
        throw std::runtime_error("tmpfile failed");
    }
    const int saved_stdout = dup(STDOUT_FILENO);
    dup2(fileno(sink), STDOUT_FILENO);
    write_output();
    std::fflush(stdout);
    dup2(saved_stdout, STDOUT_FILENO);
    close(saved_stdout);

    std::string captured;
    std::rewind(sink);
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, sink)) > 0;) {
        captured.append(chunk, got);
    }
    std::fclose(sink);
    return captured;
}

std::string picture_for_seed(std::uint32_t seed)
{
    return capture_stdout([seed] {
        lcg_seed(seed);
        render_random_view();
    });
}
