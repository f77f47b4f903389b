#include "random_view.h"

#include "escape_time.h"
#include "lcg.h"
#include "picture.h"

double scaled_draw(int r, double lo, double hi)
{
    // The double nearest 1/32767; multiplying by it (not dividing by 32767)
    // is part of what fixes each seed's picture.
    constexpr double unit_step = 1.0 / 32767.0;
    const double value = r & 0x7fff;
    return ((value * unit_step) * (hi - lo)) + lo;
}

double random_between(double lo, double hi)
{
    return scaled_draw(lcg_rand(), lo, hi);
}

void render_random_view()
{
    for (;;) {
        const double x0 = random_between(-1.0, 1.0);
        const double y0 = random_between(-1.0, 1.0);
        const double height = random_between(0.1, 1.0);
        const double cr = random_between(-1.0, 1.0);
        const double ci = random_between(-1.0, 1.0);
        const double x1 = height * 1.5 + x0;
        const double y1 = height + y0;
        if (view_is_interesting(x0, x1, y0, y1, cr, ci)) {
            render_view(picture_rows, picture_cols, x0, x1, y0, y1, cr, ci);
            return;
        }
    }
}
