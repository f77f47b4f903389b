#include "picture.h"

#include <cstdio>

#include "escape_time.h"

namespace julia_letters::core {

char escape_glyph(int count)
{
    return count >= 0 && count < escape_count_cap ? static_cast<char>('A' + count) : ' ';
}

#ifdef JULIA_LANE_TRACE
LaneTrace lane_trace;
#define TRACE_POINTS(width, points) (lane_trace.width += (points))
#else
#define TRACE_POINTS(width, points) ((void)0)
#endif

namespace {

// false once a write has failed.
bool write_char(char c, void*)
{
#if defined(__unix__) || defined(__APPLE__)
    // One thread writes the stream, so taking its lock for each of the
    // 1,920 characters buys nothing.
    return putchar_unlocked(c) != EOF;
#else
    return std::putchar(c) != EOF;
#endif
}

// One row or column would divide zero by zero; it lies on its first edge instead.
double column_x(int col, int cols, double x0, double x1)
{
    return cols > 1 ? (col * (x1 - x0)) / (cols - 1) + x0 : x0;
}

}  // namespace

bool draw_view(int rows, int cols, double x0, double x1, double y0, double y1, double cr, double ci, glyph_sink put,
               void* context)
{
    // Chosen once for the picture: four columns at a time where the CPU
    // counts four lanes in one register, else two.
    const bool in_fours = escape_count_lanes() == 4;
    // Each character is handed over as soon as it is counted: a terminal is
    // written a line at a time, a console a character at a time. After a
    // failed write the stream would go on with what follows, and what
    // arrives would no longer be the picture: the first failure ends it.
    for (int row = 0; row < rows; ++row) {
        const double y = rows > 1 ? ((y0 - y1) * row) / (rows - 1) + y1 : y1;
        // Neighbouring columns are counted together, their glyphs still
        // written in order; the columns left over go two and one at a time.
        int col = 0;
        for (; in_fours && col + 3 < cols; col += 4) {
            const EscapeCountQuad counts =
                escape_count_quad(column_x(col, cols, x0, x1), y, column_x(col + 1, cols, x0, x1), y,
                                  column_x(col + 2, cols, x0, x1), y, column_x(col + 3, cols, x0, x1), y, cr, ci);
            TRACE_POINTS(in_fours, 4);
            for (const int count : counts.count) {
                if (!put(escape_glyph(count), context)) {
                    return false;
                }
            }
        }
        for (; col + 1 < cols; col += 2) {
            const EscapeCountPair counts =
                escape_count_pair(column_x(col, cols, x0, x1), y, column_x(col + 1, cols, x0, x1), y, cr, ci);
            TRACE_POINTS(in_pairs, 2);
            if (!put(escape_glyph(counts.first), context) || !put(escape_glyph(counts.second), context)) {
                return false;
            }
        }
        if (col < cols) {
            TRACE_POINTS(alone, 1);
            if (!put(escape_glyph(escape_count(column_x(col, cols, x0, x1), y, cr, ci)), context)) {
                return false;
            }
        }
        if (!put('\n', context)) {
            return false;
        }
    }
    return true;
}

void render_view(int rows, int cols, double x0, double x1, double y0, double y1, double cr, double ci)
{
    draw_view(rows, cols, x0, x1, y0, y1, cr, ci, write_char, nullptr);
}

}  // namespace julia_letters::core
