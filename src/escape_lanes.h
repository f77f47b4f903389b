#ifndef JULIA_LETTERS_ESCAPE_LANES_H
#define JULIA_LETTERS_ESCAPE_LANES_H

// The one lane count behind escape_count_pair and escape_count_quad, for
// their sources only: each copy is compiled for its file's instruction set.

#include "escape_time.h"

namespace {

#if defined(__GNUC__)
// GCC takes a vector size that depends on a template argument in a typedef,
// not in an alias declaration.
template <int lanes>
struct Lanes {
    typedef double doubles __attribute__((vector_size(lanes * sizeof(double))));
    typedef long long masks __attribute__((vector_size(lanes * sizeof(long long))));
};

// By reference: a vector wider than the CPU's registers has no agreed way
// of being passed by value.
template <int lanes>
[[gnu::always_inline]] inline bool any_lane(const typename Lanes<lanes>::masks& inside)
{
#if defined(__AVX__)
    // One test where the lanes one by one take seven instructions.
    if constexpr (lanes == 4) {
        return !__builtin_ia32_ptestz256(inside, inside);
    }
#endif
    long long any = 0;
    for (int lane = 0; lane < lanes; ++lane) {
        any |= inside[lane];
    }
    return any != 0;
}

// escape_count of `lanes` points at once, one in each lane of a vector
// register. Each lane does escape_count's operations in its order; a lane
// whose orbit has left stops counting, and iterates on uncounted until all
// have left, so no orbit waits on another.
template <int lanes>
[[gnu::always_inline]] inline void count_in_lanes(const double (&x_start)[lanes], const double (&y_start)[lanes],
                                                  double cr, double ci, int (&counts)[lanes])
{
    typename Lanes<lanes>::doubles x;
    typename Lanes<lanes>::doubles y;
    typename Lanes<lanes>::masks inside;  // all ones while a lane's orbit has not left
    typename Lanes<lanes>::masks steps;
    for (int lane = 0; lane < lanes; ++lane) {
        x[lane] = x_start[lane];
        y[lane] = y_start[lane];
        inside[lane] = -1;
        steps[lane] = 0;
    }
    for (int step = 0; step < escape_count_cap; ++step) {
        const auto xx = x * x;
        const auto yy = y * y;
        // As in escape_count: a NaN compares false and counts as escaped.
        inside &= xx + yy <= 4.0;
        if (!any_lane<lanes>(inside)) {
            break;
        }
        steps -= inside;
        const auto next_x = (xx - yy) + cr;
        y = (x * y) * 2.0 + ci;
        x = next_x;
    }
    for (int lane = 0; lane < lanes; ++lane) {
        counts[lane] = static_cast<int>(steps[lane]);
    }
}
#else
// Without vector extensions, one point after the other.
template <int lanes>
inline void count_in_lanes(const double (&x_start)[lanes], const double (&y_start)[lanes], double cr, double ci,
                           int (&counts)[lanes])
{
    for (int lane = 0; lane < lanes; ++lane) {
        counts[lane] = escape_count(x_start[lane], y_start[lane], cr, ci);
    }
}
#endif

}  // namespace

#endif
