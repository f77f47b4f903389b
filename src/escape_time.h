#ifndef JULIA_LETTERS_ESCAPE_TIME_H
#define JULIA_LETTERS_ESCAPE_TIME_H

namespace julia_letters::core {

// Orbit steps after which a point counts as staying: counts run 0..escape_count_cap.
inline constexpr int escape_count_cap = 26;

// Number of points of the orbit of (x, y) under z <- z^2 + (cr, ci), the start
// point included, that lie inside the disc of radius 2 before the first one
// outside it; escape_count_cap when the start point and its first 25 iterates
// all lie inside.
int escape_count(double x, double y, double cr, double ci);

struct EscapeCountPair {
    int first;
    int second;
};

// escape_count of two points at once, in the two lanes of one vector
// register: the same counts, from the same operations on each lane, in
// little more than the time of one, since neither orbit waits on the other.
EscapeCountPair escape_count_pair(double x_first, double y_first, double x_second, double y_second, double cr,
                                  double ci);

struct EscapeCountQuad {
    int count[4];
};

// escape_count of four points at once, in the four lanes of one 256-bit
// vector register on x86 (AVX2) and in two registers elsewhere. On x86 call
// it only where escape_count_lanes() is 4.
EscapeCountQuad escape_count_quad(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                                  double y3, double cr, double ci);

// How many points this CPU counts at once: 4 where escape_count_quad can run
// in one register (x86 with AVX2) or in two 128-bit ones (WebAssembly built
// with SIMD), else 2, as escape_count_pair does.
int escape_count_lanes();

// 1 when five escape counts spread widely enough to make a picture worth
// printing (their population variance is above 119.6), else 0.
int counts_are_interesting(int count1, int count2, int count3, int count4, int count5);

// counts_are_interesting of the escape counts at the corners (x0, y0),
// (x0, y1), (x1, y0), (x1, y1) and at the centre of the view, in that order.
int view_is_interesting(double x0, double x1, double y0, double y1, double cr, double ci);

}  // namespace julia_letters::core

#endif
