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

void draw_interesting_scene(double& x0, double& x1, double& y0, double& y1, double& cr, double& ci)
{
    do {
        draw_scene(random_between, x0, x1, y0, y1, cr, ci);
    } while (!view_is_interesting(x0, x1, y0, y1, cr, ci));
}

void render_random_view()
{
    double x0, x1, y0, y1, cr, ci;
    draw_interesting_scene(x0, x1, y0, y1, cr, ci);
    render_view(picture_rows, picture_cols, x0, x1, y0, y1, cr, ci);
}

namespace {

// The next byte of the text at *cursor: a picture of picture_rows lines of
// picture_cols glyphs fills exactly picture_bytes.
bool fill_text(char glyph, void* cursor)
{
    char*& at = *static_cast<char**>(cursor);
    *at++ = glyph;
    return true;
}

}  // namespace

void picture_text(std::uint32_t seed, char (&text)[picture_bytes])
{
    lcg_seed(seed);
    double x0, x1, y0, y1, cr, ci;
    draw_interesting_scene(x0, x1, y0, y1, cr, ci);
    char* cursor = text;
    draw_view(picture_rows, picture_cols, x0, x1, y0, y1, cr, ci, fill_text, &cursor);
}
