#ifndef JULIA_LETTERS_PICTURE_H
#define JULIA_LETTERS_PICTURE_H

namespace julia_letters::core {

// 'A' + count for counts 0..25, a space for any other value.
char escape_glyph(int count);

// Takes one character of a picture; false when it could not, which ends the
// picture there.
using glyph_sink = bool (*)(char glyph, void* context);

// The picture of the view, rows lines of cols glyphs, each ended by '\n',
// handed to put one character at a time with context: row 0 on the top edge
// y1, the last row on the bottom edge y0, column 0 on the left edge x0 and
// the last column on the right edge x1. A single row samples y1, a single
// column x0. The first character that put does not take ends the picture,
// so that whatever it took is the picture's beginning; false then.
bool draw_view(int rows, int cols, double x0, double x1, double y0, double y1, double cr, double ci, glyph_sink put,
               void* context);

// draw_view to standard output: the first write that fails ends the picture.
void render_view(int rows, int cols, double x0, double x1, double y0, double y1, double cr, double ci);

#ifdef JULIA_LANE_TRACE
// In the tests' build of the library only: the points render_view has
// counted, by how many it counted at once, so a test can tell which path ran.
struct LaneTrace {
    long long in_fours;
    long long in_pairs;
    long long alone;
};
extern LaneTrace lane_trace;
#endif

}  // namespace julia_letters::core

#endif
