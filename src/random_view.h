#ifndef JULIA_LETTERS_RANDOM_VIEW_H
#define JULIA_LETTERS_RANDOM_VIEW_H

#include <cstdint>

namespace julia_letters::core {

// Rows and columns of the printed picture, and its bytes as text: each row
// and its line feed.
inline constexpr int picture_rows = 24;
inline constexpr int picture_cols = 79;
inline constexpr int picture_bytes = picture_rows * (picture_cols + 1);

// The value from lo to hi that the generator's value r (0..32767) stands
// for: r = 0 gives lo, r = 32767 gives hi.
double scaled_draw(int r, double lo, double hi);

// scaled_draw of the generator's next value, from its state.
double random_between(std::uint32_t& state, double lo, double hi);

// The five draws of one attempt, in their order, and the view and Julia
// constant they make. draw(lo, hi) takes one generator value and scales it
// as random_between does.
template <class Draw>
void draw_scene(Draw draw, double& x0, double& x1, double& y0, double& y1, double& cr, double& ci)
{
    x0 = draw(-1.0, 1.0);
    y0 = draw(-1.0, 1.0);
    const double height = draw(0.1, 1.0);
    cr = draw(-1.0, 1.0);
    ci = draw(-1.0, 1.0);
    x1 = height * 1.5 + x0;  // the view is 1.5 times as wide as it is high
    y1 = height + y0;
}

// Draws views and Julia constants from the generator in state until one
// passes view_is_interesting: the scene of the picture. state is left as
// the search leaves it.
void draw_interesting_scene(std::uint32_t& state, double& x0, double& x1, double& y0, double& y1, double& cr,
                            double& ci);

// Prints the picture of seed: the scene draw_interesting_scene finds from
// the generator seeded with it.
void render_random_view(std::uint32_t seed);

// The picture the program prints for seed, as text: the generator seeded
// with it, and the scene render_random_view would print drawn into text.
void picture_text(std::uint32_t seed, char (&text)[picture_bytes]);

}  // namespace julia_letters::core

#endif
