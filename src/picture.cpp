#include "picture.h"

#include <cstdio>

#include "escape_time.h"

char escape_glyph(int count)
{
    return count >= 0 && count < escape_count_cap ? static_cast<char>('A' + count) : ' ';
}

namespace {

void write_char(char c)
{
#if defined(__unix__) || defined(__APPLE__)
    // One thread writes the stream, so taking its lock for each of the
    // 1,920 characters buys nothing.
    putchar_unlocked(c);
#else
    std::putchar(c);
#endif
}

// One row or column would divide zero by zero; it lies on its first edge instead.
double column_x(int col, int cols, double x0, double x1)
{
    return cols > 1 ? (col * (x1 - x0)) / (cols - 1) + x0 : x0;
}

}  // namespace

void render_view(int rows, int cols, double x0, double x1, double y0, double y1, double cr, double ci)
{
    for (int row = 0; row < rows; ++row) {
        const double y = rows > 1 ? ((y0 - y1) * row) / (rows - 1) + y1 : y1;
        // Neighbouring columns are counted in pairs, their glyphs still written in order.
        int col = 0;
        for (; col + 1 < cols; col += 2) {
            const EscapeCountPair counts =
                escape_count_pair(column_x(col, cols, x0, x1), y, column_x(col + 1, cols, x0, x1), y, cr, ci);
            write_char(escape_glyph(counts.first));
            write_char(escape_glyph(counts.second));
        }
        if (col < cols) {
            write_char(escape_glyph(escape_count(column_x(col, cols, x0, x1), y, cr, ci)));
        }
        write_char('\n');
    }
}
