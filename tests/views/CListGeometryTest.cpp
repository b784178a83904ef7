#include <gtest/gtest.h>

#include "views/CListGeometry.h"

using namespace varnel;

namespace {

// 8 x 16 pixel cells, scrolled to column 10 and row 100, 20 columns and 10
// rows in a client area of 170 x 160 pixels.
CListGeometry Geo()
{
    CListGeometry g;
    g.nCharWidth = 8;
    g.nCharHeight = 16;
    g.nPosH = 10;
    g.nPosV = 100;
    g.nPageH = 20;
    g.nPageV = 10;
    g.nWidth = 170;
    g.nHeight = 160;
    return g;
}

} // namespace

// A point picks the nearest column boundary and the row under it; outside
// the client area the edge cell and the auto-scroll direction.
TEST(CListGeometryTest, HitTestFindsTheCellAndTheScrollDirection)
{
    const struct {
        int x, y;
        int col, row, dirH, dirV;
    } cases[] = {
        {5, 0, 10, 100, 0, 0},     // the first boundary
        {8, 15, 10, 100, 0, 0},    // left half of the first character
        {9, 16, 11, 101, 0, 0},    // its right half: the next boundary
        {169, 159, 30, 109, 0, 0}, // the last column is at most a page on
        {-3, 40, 10, 102, -1, 0},  // left of the view
        {170, -1, 30, 100, 1, -1}, // right of and above it
        {50, 400, 16, 109, 0, 1},  // below it: the last visible row
    };
    const CListGeometry g = Geo();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const auto hit = g.HitTest(c.x, c.y);
        EXPECT_EQ(hit.nCol, c.col);
        EXPECT_EQ(hit.nRow, c.row);
        EXPECT_EQ(hit.nDirH, c.dirH);
        EXPECT_EQ(hit.nDirV, c.dirV);
    }
    EXPECT_EQ(g.ColumnAt(9), 11);
    EXPECT_EQ(g.FitColumns(), 20);
    EXPECT_EQ(g.FitRows(), 10);
}

// Cells and rows to pixels, clipped to the client area, in either order;
// the caret only where it is in view.
TEST(CListGeometryTest, CellsRowsAndCaretToPixels)
{
    const CListGeometry g = Geo();
    EXPECT_EQ(g.CellRect(12, 14, 101, 102), (ViewRect{21, 16, 37, 48}));
    EXPECT_EQ(g.CellRect(14, 12, 102, 101), (ViewRect{21, 16, 37, 48}));
    EXPECT_EQ(g.CellRect(0, 12, 90, 100), (ViewRect{0, 0, 21, 16})); // clipped left and above
    EXPECT_EQ(g.CellRect(12, 14, 110, 120), ViewRect{});             // below the view
    EXPECT_EQ(g.CellRect(12, 14, -2147483647, 2147483647), (ViewRect{21, 0, 37, 160}));
    EXPECT_EQ(g.RowsRect(109, 200), (ViewRect{0, 144, 170, 160}));
    EXPECT_EQ(g.RowsRect(50, 60), ViewRect{});
    EXPECT_EQ(g.CaretRect(30, 109), (ViewRect{165, 144, 167, 160})); // after the last visible column
    EXPECT_EQ(g.CaretRect(9, 105), ViewRect{});
    EXPECT_EQ(g.CaretRect(12, 110), ViewRect{});
}
