#ifndef JULIA_LETTERS_RANDOM_VIEW_H
#define JULIA_LETTERS_RANDOM_VIEW_H

// Rows and columns of the printed picture.
inline constexpr int picture_rows = 24;
inline constexpr int picture_cols = 79;

// The value from lo to hi that the generator's value r (0..32767) stands
// for: r = 0 gives lo, r = 32767 gives hi.
double scaled_draw(int r, double lo, double hi);

// scaled_draw of the generator's next value.
double random_between(double lo, double hi);

// Draws views and Julia constants from the generator until one passes
// view_is_interesting, then prints it as the picture.
void render_random_view();

#endif
