#ifndef JULIA_LETTERS_RANDOM_VIEW_H
#define JULIA_LETTERS_RANDOM_VIEW_H

// Rows and columns of the printed picture.
inline constexpr int picture_rows = 24;
inline constexpr int picture_cols = 79;

// A value from lo to hi, both reached, from one value of the generator.
double random_between(double lo, double hi);

// Draws views and Julia constants from the generator until one passes
// view_is_interesting, then prints it as the picture.
void render_random_view();

#endif
