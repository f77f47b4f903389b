#include "random_view.h"

#include "escape_time.h"
#include "lcg.h"
#include "picture.h"

namespace julia_letters::core {

double scaled_draw(int r, double lo, double hi)
{
    // The double nearest 1/32767; multiplying by it (not dividing by 32767)
    // is part of what fixes each seed's picture.
    constexpr double unit_step = 1.0 / 32767.0;
    const double value = r & 0x7fff;
    return ((value * unit_step) * (hi - lo)) + lo;
}

double random_between(std::uint32_t& state, double lo, double hi)
{
    return scaled_draw(lcg_rand(state), lo, hi);
}

void draw_interesting_scene(std::uint32_t& state, double& x0, double& x1, double& y0, double& y1, double& cr,
                            double& ci)
{
    const auto draw = [&state](double lo, double hi) { return random_between(state, lo, hi); };
    do {
        draw_scene(draw, x0, x1, y0, y1, cr, ci);
    } while (!view_is_interesting(x0, x1, y0, y1, cr, ci));
}

void render_random_view(std::uint32_t seed)
{
    double x0, x1, y0, y1, cr, ci;
    draw_interesting_scene(seed, x0, x1, y0, y1, cr, ci);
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
    double x0, x1, y0, y1, cr, ci;
    draw_interesting_scene(seed, x0, x1, y0, y1, cr, ci);
    char* cursor = text;
    draw_view(picture_rows, picture_cols, x0, x1, y0, y1, cr, ci, fill_text, &cursor);
}

}  // namespace julia_letters::core
