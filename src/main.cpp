// julia-letters: prints a random region of a random quadratic Julia set in
// letters. The clock second is the seed, so runs within one second agree.
#include <csignal>
#include <cstdint>
#include <ctime>

#include "random_view.h"

// WebAssembly's C library keeps a 32-bit time_t, whose time() wraps at
// 2038 and so keeps the seed's 32 bits. Elsewhere a 32-bit time() fails from
// then on; the build asks for 64 bits, which glibc before 2.34 ignores.
#if !defined(__EMSCRIPTEN__)
static_assert(sizeof(std::time_t) >= 8,
              "a 32-bit time_t: from 2038-01-19 03:14:08 UTC on every run would draw the same picture; "
              "build with a C library that gives a 64-bit time_t (glibc 2.34 or later)");
#endif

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
    julia_letters::core::render_random_view(static_cast<std::uint32_t>(std::time(nullptr)));
    return 0;
}
