// julia-letters: prints a random region of a random quadratic Julia set in
// letters. The clock second is the seed, so runs within one second agree.
#include <csignal>
#include <cstdint>
#include <ctime>

#include "lcg.h"
#include "random_view.h"

int main()
{
    // A reader that has gone away, or a file that has reached its size limit,
    // is a failed write like any other: ignored, and the run still ends with
    // status 0. Windows has neither signal.
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // The low 32 bits of the time, also once it no longer fits in them.
    lcg_seed(static_cast<std::uint32_t>(std::time(nullptr)));
    render_random_view();
    return 0;
}
