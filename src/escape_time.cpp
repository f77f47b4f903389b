#include "escape_time.h"
#include "escape_lanes.h"

#include <cfloat>
#include <limits>

namespace julia_letters::core {

// Every picture is decided by exact IEEE double arithmetic in the order written
// here; a build that widens, fuses or reorders it draws different pictures.
static_assert(std::numeric_limits<double>::is_iec559, "IEEE-754 doubles required");
static_assert(FLT_EVAL_METHOD == 0, "double expressions must be evaluated in double precision");
// The build undoes every flag that lets the compiler reorder or assume
// finite maths; a build of these sources without its flags says so here.
#if defined(__FAST_MATH__) || defined(__ASSOCIATIVE_MATH__) || defined(__RECIPROCAL_MATH__) || \
    (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "fast maths (reassociation, reciprocals or finite maths only) changes the pictures; build without it"
#endif

int escape_count(double x, double y, double cr, double ci)
{
    int steps = 0;
    for (; steps < escape_count_cap; ++steps) {
        const double xx = x * x;
        const double yy = y * y;
        // Written as "not inside" so that a NaN modulus counts as escaped;
        // a squared modulus of exactly 4.0 is still inside.
        if (!(xx + yy <= 4.0)) {
            return steps;
        }
        const double next_x = (xx - yy) + cr;
        y = (x * y) * 2.0 + ci;
        x = next_x;
    }
    return steps;
}

EscapeCountPair escape_count_pair(double x_first, double y_first, double x_second, double y_second, double cr,
                                  double ci)
{
    int counts[2];
    count_in_lanes<2>({x_first, x_second}, {y_first, y_second}, cr, ci, counts);
    return {counts[0], counts[1]};
}

int counts_are_interesting(int count1, int count2, int count3, int count4, int count5)
{
    const double n1 = count1;
    const double n2 = count2;
    const double n3 = count3;
    const double n4 = count4;
    const double n5 = count5;
    const double mean = ((((n1 + n2) + n3) + n4) + n5) * 0.2;
    const double d1 = n1 - mean;
    const double d2 = n2 - mean;
    const double d3 = n3 - mean;
    const double d4 = n4 - mean;
    const double d5 = n5 - mean;
    // The sets of counts whose exact variance is 119.6 all have a whole mean
    // and a sum of squares of exactly 598: multiplied by 0.2 it rounds to
    // 119.60000000000001 and passes the strict test; divided by 5 it would
    // round to 119.6 and fail.
    const double variance = ((((d5 * d5 + d4 * d4) + d3 * d3) + d2 * d2) + d1 * d1) * 0.2;
    return variance > 119.6 ? 1 : 0;
}

int view_is_interesting(double x0, double x1, double y0, double y1, double cr, double ci)
{
    return counts_are_interesting(escape_count(x0, y0, cr, ci), escape_count(x0, y1, cr, ci),
                                  escape_count(x1, y0, cr, ci), escape_count(x1, y1, cr, ci),
                                  escape_count((x0 + x1) * 0.5, (y0 + y1) * 0.5, cr, ci));
}

}  // namespace julia_letters::core
