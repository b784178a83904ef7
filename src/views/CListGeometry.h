#pragma once
#include <algorithm>

#include "views/ViewRect.h"

namespace varnel {

// The pixel and cell arithmetic of the list view, without a window: cells
// of nCharWidth x nCharHeight pixels, text starting kLeftMargin pixels from
// the left, the first visible column nPosH and row nPosV, nPageH columns and
// nPageV rows in a client area of nWidth x nHeight pixels. Columns are
// character positions across the row text, rows are sample indices.
struct CListGeometry {
    static constexpr int kLeftMargin = 5;

    int nCharWidth = 7;
    int nCharHeight = 14;
    int nPosH = 0;
    int nPosV = 0;
    int nPageH = 0;
    int nPageV = 0;
    int nWidth = 0;
    int nHeight = 0;

    // Columns and rows that fit the client area (the page sizes before the
    // row width and row count limit them).
    int FitColumns() const { return std::max(0, (nWidth - 2 * kLeftMargin) / nCharWidth); }
    int FitRows() const { return std::max(0, nHeight / nCharHeight); }

    // The column boundary nearest to x: where a click puts the caret.
    int ColumnAt(int x) const { return (nCharWidth / 2 + x - kLeftMargin) / nCharWidth + nPosH; }

    // The cell a mouse point selects. Inside the client area: the nearest
    // column boundary and the row under the point, at most one page on.
    // Outside it: the edge column or row, and the direction the view
    // scrolls while the button is held there (-1, 0, +1).
    struct CHit {
        int nCol = 0;
        int nRow = 0;
        int nDirH = 0;
        int nDirV = 0;
    };
    CHit HitTest(int x, int y) const
    {
        CHit hit;
        int col = std::min((nCharWidth / 2 + x - kLeftMargin) / nCharWidth, nPageH);
        int row = std::min(y / nCharHeight, nPageV);
        if (x < 0) {
            col = 0;
            hit.nDirH = -1;
        } else if (x >= nWidth) {
            col = nPageH;
            hit.nDirH = 1;
        }
        if (y < 0) {
            row = 0;
            hit.nDirV = -1;
        } else if (y >= nHeight) {
            row = std::max(0, nPageV - 1);
            hit.nDirV = 1;
        }
        hit.nCol = std::max(col, 0) + nPosH;
        hit.nRow = row + nPosV;
        return hit;
    }

    // Pixels of columns [c0, c1) in rows r0..r1 (either order), clipped to
    // the client area; empty when nothing of them shows.
    ViewRect CellRect(int c0, int c1, int r0, int r1) const
    {
        const long long left = kLeftMargin + (static_cast<long long>(std::min(c0, c1)) - nPosH) * nCharWidth;
        const long long right = kLeftMargin + (static_cast<long long>(std::max(c0, c1)) - nPosH) * nCharWidth;
        ViewRect rc = RowsRect(r0, r1);
        rc.left = Clip(left, nWidth);
        rc.right = Clip(right, nWidth);
        return rc.IsEmpty() ? ViewRect{} : rc;
    }
    // Whole rows r0..r1 across the client area.
    ViewRect RowsRect(int r0, int r1) const
    {
        const long long top = (static_cast<long long>(std::min(r0, r1)) - nPosV) * nCharHeight;
        const long long bottom = (static_cast<long long>(std::max(r0, r1)) - nPosV + 1) * nCharHeight;
        const ViewRect rc{0, Clip(top, nHeight), nWidth, Clip(bottom, nHeight)};
        return rc.IsEmpty() ? ViewRect{} : rc;
    }
    // The caret before column col of row row (two pixels wide, a row high),
    // or empty when that place is not in view.
    ViewRect CaretRect(int col, int row) const
    {
        const long long c = static_cast<long long>(col) - nPosH;
        const long long r = static_cast<long long>(row) - nPosV;
        if (c < 0 || c > nPageH || r < 0 || r >= nPageV)
            return {};
        const int x = kLeftMargin + static_cast<int>(c) * nCharWidth;
        const int y = static_cast<int>(r) * nCharHeight;
        return {x, y, x + 2, y + nCharHeight};
    }

private:
    static int Clip(long long v, int hi) { return static_cast<int>(std::clamp<long long>(v, 0, hi)); }
};

} // namespace varnel
