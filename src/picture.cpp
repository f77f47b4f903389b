#include "picture.h"

#include <cstdio>

#include "escape_time.h"

char escape_glyph(int count)
{
    return count >= 0 && count < escape_count_cap ? static_cast<char>('A' + count) : ' ';
}

void render_view(int rows, int cols, double x0, double x1, double y0, double y1, double cr, double ci)
{
    for (int row = 0; row < rows; ++row) {
        // One row or column would divide zero by zero; it lies on its first edge instead.
        const double y = rows > 1 ? ((y0 - y1) * row) / (rows - 1) + y1 : y1;
        for (int col = 0; col < cols; ++col) {
            const double x = cols > 1 ? (col * (x1 - x0)) / (cols - 1) + x0 : x0;
            std::putchar(escape_glyph(escape_count(x, y, cr, ci)));
        }
        std::putchar('\n');
    }
}
