#ifndef JULIA_LETTERS_ESCAPE_LANES_H
#define JULIA_LETTERS_ESCAPE_LANES_H

// The one lane count behind escape_count_pair and escape_count_quad, for
// their sources only: each copy is compiled for its file's instruction set.

#include "escape_time.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace julia_letters::core {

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

#if defined(__wasm_simd128__)
// WebAssembly's SIMD: four lanes as two pairs, each a 128-bit register,
// with the operations of count_in_lanes in its order, kept in registers
// throughout (a vector of four lanes, split in two by the compiler, goes
// through memory at each step).
template <>
[[gnu::always_inline]] inline void count_in_lanes<4>(const double (&x_start)[4], const double (&y_start)[4], double cr,
                                                     double ci, int (&counts)[4])
{
    v128_t x_low = wasm_f64x2_make(x_start[0], x_start[1]);
    v128_t x_high = wasm_f64x2_make(x_start[2], x_start[3]);
    v128_t y_low = wasm_f64x2_make(y_start[0], y_start[1]);
    v128_t y_high = wasm_f64x2_make(y_start[2], y_start[3]);
    const v128_t bound = wasm_f64x2_splat(4.0);
    const v128_t two = wasm_f64x2_splat(2.0);
    const v128_t c_real = wasm_f64x2_splat(cr);
    const v128_t c_imaginary = wasm_f64x2_splat(ci);
    v128_t xx_low, xx_high, yy_low, yy_high;
    // The squares of the four points, and which of them lie inside: as in
    // escape_count, a NaN compares false and counts as escaped.
    const auto square = [&] {
        xx_low = wasm_f64x2_mul(x_low, x_low);
        xx_high = wasm_f64x2_mul(x_high, x_high);
        yy_low = wasm_f64x2_mul(y_low, y_low);
        yy_high = wasm_f64x2_mul(y_high, y_high);
    };
    const auto inside_now_low = [&] { return wasm_f64x2_le(wasm_f64x2_add(xx_low, yy_low), bound); };
    const auto inside_now_high = [&] { return wasm_f64x2_le(wasm_f64x2_add(xx_high, yy_high), bound); };
    // One step of the four orbits, from the squares: both new values from the old.
    const auto advance = [&] {
        const v128_t next_x_low = wasm_f64x2_add(wasm_f64x2_sub(xx_low, yy_low), c_real);
        const v128_t next_x_high = wasm_f64x2_add(wasm_f64x2_sub(xx_high, yy_high), c_real);
        y_low = wasm_f64x2_add(wasm_f64x2_mul(wasm_f64x2_mul(x_low, y_low), two), c_imaginary);
        y_high = wasm_f64x2_add(wasm_f64x2_mul(wasm_f64x2_mul(x_high, y_high), two), c_imaginary);
        x_low = next_x_low;
        x_high = next_x_high;
    };
    // While every orbit is inside, the steps are one count for all four.
    int step = 0;
    for (; step < escape_count_cap; ++step) {
        square();
        if (!wasm_i64x2_all_true(wasm_v128_and(inside_now_low(), inside_now_high()))) {
            break;
        }
        advance();
    }
    // Then each lane counts until its orbit leaves, the first one's at once.
    v128_t inside_low = wasm_i64x2_splat(-1);  // all ones while a lane's orbit has not left
    v128_t inside_high = inside_low;
    v128_t steps_low = wasm_i64x2_splat(step);
    v128_t steps_high = steps_low;
    for (; step < escape_count_cap; ++step) {
        square();
        inside_low = wasm_v128_and(inside_low, inside_now_low());
        inside_high = wasm_v128_and(inside_high, inside_now_high());
        if (!wasm_v128_any_true(wasm_v128_or(inside_low, inside_high))) {
            break;
        }
        steps_low = wasm_i64x2_sub(steps_low, inside_low);
        steps_high = wasm_i64x2_sub(steps_high, inside_high);
        advance();
    }
    counts[0] = static_cast<int>(wasm_i64x2_extract_lane(steps_low, 0));
    counts[1] = static_cast<int>(wasm_i64x2_extract_lane(steps_low, 1));
    counts[2] = static_cast<int>(wasm_i64x2_extract_lane(steps_high, 0));
    counts[3] = static_cast<int>(wasm_i64x2_extract_lane(steps_high, 1));
}
#endif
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

}  // namespace julia_letters::core

#endif
