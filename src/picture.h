#ifndef JULIA_LETTERS_PICTURE_H
#define JULIA_LETTERS_PICTURE_H

// 'A' + count for counts 0..25, a space for any other value.
char escape_glyph(int count);

// Writes rows lines of cols glyphs to standard output, each ended by '\n':
// row 0 on the top edge y1, the last row on the bottom edge y0, column 0 on
// the left edge x0 and the last column on the right edge x1. A single row
// samples y1, a single column x0. The first write that fails ends the
// picture, so that whatever arrives is its beginning.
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

#endif
