// On x86 the build compiles this file, and only this file, for AVX2 (not
// FMA): the program calls it only on a CPU that has AVX2.
#include "escape_lanes.h"

namespace julia_letters::core {

EscapeCountQuad escape_count_quad(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                                  double y3, double cr, double ci)
{
    EscapeCountQuad counts;
    count_in_lanes<4>({x0, x1, x2, x3}, {y0, y1, y2, y3}, cr, ci, counts.count);
    return counts;
}

}  // namespace julia_letters::core
