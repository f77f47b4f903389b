#include "picture.h"
#include "random_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "capture_stdout.h"
#include "escape_time.h"

using namespace julia_letters::core;

namespace {

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "text after the last line feed";
    return lines;
}

bool append_glyph(char glyph, void* text)
{
    static_cast<std::string*>(text)->push_back(glyph);
    return true;
}

// The picture of the view as draw_view hands it out.
std::string render(int rows, int cols, double x0, double x1, double y0, double y1, double cr, double ci)
{
    std::string text;
    EXPECT_TRUE(draw_view(rows, cols, x0, x1, y0, y1, cr, ci, append_glyph, &text));
    return text;
}

// The renderer takes four columns at a time where the CPU counts four lanes,
// else two. A test of what it places where says which path it ran, and
// fails where the run asked for another (JULIA_TEST_LANES: the build runs
// these tests again with AVX2 hidden, as the oracle does).
void say_lane_path()
{
    const int lanes = escape_count_lanes();
    std::printf("render_view counts %d columns at a time\n", lanes);
    if (const char* asked = std::getenv("JULIA_TEST_LANES")) {
        ASSERT_EQ(std::to_string(lanes), asked) << "the lane path this run asked for";
    }
}

TEST(EscapeGlyph, IsALetterForEachCountThatLeavesAndASpaceOtherwise)
{
    const struct {
        int count;
        char glyph;
    } cases[] = {
        {0, 'A'},  {1, 'B'},  {12, 'M'}, {24, 'Y'},      {25, 'Z'},
        {26, ' '}, {27, ' '}, {-1, ' '}, {INT_MIN, ' '}, {INT_MAX, ' '},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escape_glyph(c.count), c.glyph) << "count " << c.count;
    }
}

TEST(RenderView, WritesRowsLinesOfColsGlyphs)
{
    const struct {
        int rows, cols;
    } sizes[] = {{picture_rows, picture_cols}, {2, 2}, {3, 1}, {1, 5}, {1, 1}, {5, 0}, {4, -3}, {0, 10}, {-2, 10}};
    for (const auto& size : sizes) {
        const std::string text = render(size.rows, size.cols, -1.5, 1.5, -1.0, 1.0, -0.4, 0.6);
        const std::vector<std::string> lines = lines_of(text);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(std::max(size.rows, 0))) << size.rows << "x" << size.cols;
        for (const std::string& line : lines) {
            EXPECT_EQ(line.size(), static_cast<std::size_t>(std::max(size.cols, 0)));
            EXPECT_EQ(line.find_first_not_of(" ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << line;
        }
    }
}

TEST(RenderView, PutsTheTopEdgeFirstAndTheLeftEdgeAtTheStartOfEachLine)
{
    // c = 0: the unit disc stays, points past radius 2 leave at once.
    const std::vector<std::string> rows_top_out =
        lines_of(render(picture_rows, picture_cols, -0.5, 0.5, -0.5, 3.0, 0, 0));
    EXPECT_EQ(rows_top_out.front(), std::string(picture_cols, 'A'));
    EXPECT_EQ(rows_top_out.back(), std::string(picture_cols, ' '));

    const std::vector<std::string> cols_right_out =
        lines_of(render(picture_rows, picture_cols, -0.5, 3.0, -0.5, 0.5, 0, 0));
    for (const std::string& line : cols_right_out) {
        EXPECT_EQ(line.front(), ' ');
        EXPECT_EQ(line.back(), 'A');
    }
}

TEST(RenderView, ShowsTheUnitDiscAsSpacesWithLettersTowardsTheCorners)
{
    const std::vector<std::string> lines = lines_of(render(picture_rows, picture_cols, -1.5, 1.5, -1.0, 1.0, 0, 0));
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[11].substr(30, 19), std::string(19, ' '));
    EXPECT_EQ(lines[12].substr(30, 19), std::string(19, ' '));
    for (const std::string& line : {lines.front(), lines.back()}) {
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
    }
}

TEST(RenderView, SamplesBothEdgesOfEachAxis)
{
    const double x0 = -0.9, x1 = 0.35, y0 = -0.2, y1 = 0.74, cr = -0.8, ci = 0.156;
    const std::vector<std::string> lines = lines_of(render(picture_rows, picture_cols, x0, x1, y0, y1, cr, ci));
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines.front().front(), escape_glyph(escape_count(x0, y1, cr, ci)));
    const double last_x = (78.0 * (x1 - x0)) / 78.0 + x0;
    const double last_y = ((y0 - y1) * 23.0) / 23.0 + y1;
    EXPECT_EQ(lines.back().back(), escape_glyph(escape_count(last_x, last_y, cr, ci)));
}

TEST(RenderView, DrawsTheGlyphOfEachGridPointWhateverTheRowsLength)
{
    // Rows are counted four, two and one columns at a time: every length
    // leaves another remainder, and each must give the point-by-point picture.
    say_lane_path();
    const double x0 = -0.9, x1 = 0.35, y0 = -0.2, y1 = 0.74, cr = -0.8, ci = 0.156;
    for (const int cols : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, picture_cols - 1, picture_cols, picture_cols + 1}) {
        std::string expected;
        for (int row = 0; row < 6; ++row) {
            const double y = ((y0 - y1) * row) / 5 + y1;
            for (int col = 0; col < cols; ++col) {
                expected += escape_glyph(escape_count((col * (x1 - x0)) / (cols - 1) + x0, y, cr, ci));
            }
            expected += '\n';
        }
        EXPECT_EQ(render(6, cols, x0, x1, y0, y1, cr, ci), expected) << cols << " columns";
    }
}

TEST(RenderView, PlacesEachGridPointToTheLastBit)
{
    // With c = 0, (2, 0) and (0, 2) lie on the bound and leave after one
    // step ('B'); one ulp further out they leave at once ('A'). In each view
    // one grid point of the program's 24 x 79 grid lands exactly on one of
    // them by the grid's formulas, and one ulp beyond it when the column's
    // or row's spacing, or its fraction of the view, is formed first.
    say_lane_path();
    const struct {
        double x0, x1, y0, y1;
        int row, col;
    } cases[] = {
        {-0.23494537704508633, 8.94009353924527, -1.0, 0.0, 0, 19},  // x = 2 in column 19 of the top row
        {0.7103137766596253, 7.895708449556, -1.0, 0.0, 0, 14},      // x = 2 in column 14
        {0.0, 1.5, 1.1990855200035804, 2.873724887268822, 12, 0},    // y = 2 in row 12 of the left column
        {0.0, 1.5, 1.9492038857166858, 2.1828660114199323, 18, 0},   // y = 2 in row 18
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines =
            lines_of(render(picture_rows, picture_cols, c.x0, c.x1, c.y0, c.y1, 0, 0));
        ASSERT_EQ(lines.size(), 24u);
        EXPECT_EQ(lines[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.col)], 'B')
            << "row " << c.row << ", column " << c.col << " of x " << c.x0 << ".." << c.x1 << ", y " << c.y0 << ".."
            << c.y1;
    }
}

TEST(RenderView, CountsThePointsOnTheBoundInEveryLane)
{
    // Columns 0 to 75 go to the lanes four at a time and 76 and 77 as a pair
    // where the CPU counts four lanes; 0 to 77 go in pairs where it counts
    // two; 78 goes alone. With c = 0, (2, 0), (-2, 0), (0, 2) and (0, -2) lie
    // on the bound and leave after one step ('B'): moved outwards by any
    // amount they leave at once ('A'). One ulp further out they leave at once,
    // and moved inwards by an ulp or more they no longer do. Each point lands
    // exactly on a grid point in every column, the grid's spacing a power of
    // two, so a lane whose x or y is moved either way by far less than a
    // picture shows is seen.
    say_lane_path();
    const double out = 2 + 0x1p-51;
    const struct {
        double x, y;
        char glyph;
    } points[] = {
        {2, 0, 'B'},   {-2, 0, 'B'},   {0, 2, 'B'},   {0, -2, 'B'},
        {out, 0, 'A'}, {-out, 0, 'A'}, {0, out, 'A'}, {0, -out, 'A'},
    };
    const double spacing = 1.0 / 64;
    for (const auto& point : points) {
        for (int col = 0; col < picture_cols; ++col) {
            const int row = col % picture_rows;
            const double x0 = point.x - col * spacing, x1 = point.x + (78 - col) * spacing;
            const double y0 = point.y - (23 - row) * spacing, y1 = point.y + row * spacing;
            const std::vector<std::string> lines = lines_of(render(picture_rows, picture_cols, x0, x1, y0, y1, 0, 0));
            ASSERT_EQ(lines.size(), 24u);
            EXPECT_EQ(lines[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)], point.glyph)
                << "(" << point.x << ", " << point.y << ") in row " << row << ", column " << col;
        }
    }
}

TEST(RenderView, PlacesASingleRowOnTheTopEdgeAndASingleColumnOnTheLeftEdge)
{
    // One row lies wholly outside (y = 3), one column wholly inside (x = 0).
    EXPECT_EQ(render(1, 5, -0.5, 0.5, -0.5, 3.0, 0, 0), "AAAAA\n");
    EXPECT_EQ(render(3, 1, 0.0, 3.0, -0.5, 0.5, 0, 0), " \n \n \n");
}

TEST(RenderView, WritesOnStandardOutputWhatDrawViewHandsOut)
{
    // Odd sizes too: the columns left over after the fours and the pairs.
    const struct {
        int rows, cols;
    } sizes[] = {{picture_rows, picture_cols}, {5, 1}, {3, 2}, {2, 5}, {4, 7}, {0, 9}, {3, 0}};
    for (const auto& size : sizes) {
        const std::string printed =
            capture_stdout([=] { render_view(size.rows, size.cols, -1.2, 1.3, -0.9, 1.1, -0.4, 0.6); });
        EXPECT_EQ(printed, render(size.rows, size.cols, -1.2, 1.3, -0.9, 1.1, -0.4, 0.6))
            << size.rows << " x " << size.cols;
    }
}

// Takes as many characters as *left says, then refuses.
bool take_some(char, void* left)
{
    int& count = *static_cast<int*>(left);
    return count-- > 0;
}

TEST(DrawView, StopsAtTheFirstCharacterItsTakerRefuses)
{
    // Refused in a four, in a pair, alone and at a line feed.
    for (const int taken : {0, 1, 2, 3, 5, picture_cols - 3, picture_cols - 2, picture_cols - 1, picture_cols,
                            picture_cols + 1, picture_rows * (picture_cols + 1) - 1}) {
        int left = taken;
        EXPECT_FALSE(draw_view(picture_rows, picture_cols, -1.2, 1.3, -0.9, 1.1, -0.4, 0.6, take_some, &left)) << taken;
        EXPECT_EQ(left, -1) << "after " << taken << " characters it was asked for more than one more";
    }
    int left = picture_rows * (picture_cols + 1);
    EXPECT_TRUE(draw_view(picture_rows, picture_cols, -1.2, 1.3, -0.9, 1.1, -0.4, 0.6, take_some, &left));
    EXPECT_EQ(left, 0);
}

TEST(CaptureStdout, TakesMoreThanAPipeHoldsAndEachCaptureWhole)
{
    // 400 KB: more than a pipe holds, so the capture must read while it is
    // written; the next capture holds only its own output.
    std::string lines;
    for (int line = 0; line < 5000; ++line) {
        lines += std::string(picture_cols, static_cast<char>('A' + line % 26)) + "\n";
    }
    const std::string captured = capture_stdout([&lines] { std::fputs(lines.c_str(), stdout); });
    EXPECT_EQ(captured.size(), lines.size());
    EXPECT_TRUE(captured == lines)
        << "the capture differs from byte "
        << std::distance(captured.begin(),
                         std::mismatch(captured.begin(), captured.end(), lines.begin(), lines.end()).first);
    EXPECT_EQ(capture_stdout([] { std::fputs("after\n", stdout); }), "after\n");
}

}  // namespace
