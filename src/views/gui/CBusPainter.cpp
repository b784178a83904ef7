/*
 * Draws a bus row of the timing view as a sequence of value segments, each with its value text,
 * leaning slants at its changes and horizontal edge lines, or as hatched bands where the data
 * changes too often to show. CBusSegments turns a pod or a group of bits into segments for the
 * visible samples, reading the summary when one is given, and stores them in m_aSegments, which is
 * reused for each row. PaintSegments then maps the segments to pixels through the shared paint
 * parameters. The painter holds the parameters and pods by reference, so both must outlive it.
 */
#include "views/gui/CBusPainter.h"

#include "data/IPodSource.h"
#include "views/CChannelTable.h"
#include "views/TimingPaintParams.h"
#include "views/gui/CDrawWnd.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace varnel {

namespace {

// Segments narrower than 2 * kSlant lean by half their width instead.
constexpr int kSlant = 3; // pixels a change leans over

} // namespace

CBusPainter::CBusPainter(const TimingPaintParams& params, const IPodSource& pods, const CPodSummary* summary)
    : m_params(params), m_pods(pods), m_pSummary(summary)
{
}

double CBusPainter::SamplesPerPixel() const
{
    return double(m_params.geo.m_nSamplesPerCell) / m_params.geo.m_nCellWidth;
}

void CBusPainter::PaintRow(QPainter& p, int pod, int y0, const PodDisplay& display)
{
    const CTimingGeometry& geo = m_params.geo;
    // Segments cover only the visible sample range, at the current samples per pixel.
    CBusSegments::Get(m_pods, pod, geo.FirstSample(), geo.EndSample(), SamplesPerPixel(), kBandPixels, m_aSegments,
                      m_pSummary);
    PaintSegments(p, m_pods.GetBits(pod), y0, display);
}

void CBusPainter::PaintGroup(QPainter& p, std::span<const BusBit> bits, int y0, const PodDisplay& display)
{
    const CTimingGeometry& geo = m_params.geo;
    CBusSegments::GetGroup(m_pods, bits, geo.FirstSample(), geo.EndSample(), SamplesPerPixel(), kBandPixels,
                           m_aSegments, m_pSummary);
    // A group's value width is its number of bits.
    PaintSegments(p, static_cast<int>(bits.size()), y0, display);
}

void CBusPainter::PaintSegments(QPainter& p, int bits, int y0, const PodDisplay& display)
{
    if (m_aSegments.empty())
        return;
    const CTimingGeometry& geo = m_params.geo;
    const int s = geo.FirstSample();
    const int e = geo.EndSample();
    const int top = y0 - geo.m_nHigh;
    const int mid = y0 - geo.m_nHigh / 2;
    const int charWidth = QFontMetrics(p.font()).horizontalAdvance(QLatin1Char('0'));
    const QColor color = QColor::fromRgb(display.crColor);
    // Segments far outside the page are drawn to just beyond its edges.
    const auto clampX = [this](long long x) {
        // Clamping keeps far x values inside int and places off-page slants just outside the
        // edges, so nothing of them is drawn inside the client.
        return static_cast<int>(std::clamp<long long>(x, -kSlant - 1, m_params.nWidth + kSlant + 1));
    };

    std::vector<QRect> lines;
    std::vector<QLine> slants;
    const QBrush hatch(color, Qt::BDiagPattern);
    for (const BusSegment& seg : m_aSegments) {
        const int x0 = clampX(geo.SampleX(seg.nStart - s));
        // Each segment is at least 1 pixel wide, even when both ends map to the same x.
        const int x1 = std::max(x0 + 1, clampX(geo.SampleX(seg.nEnd - s)));
        // A band is hatched and edged top and bottom, with no text and no slants.
        if (seg.bBand) {
            p.fillRect(QRect(x0, top, x1 - x0, y0 - top + 1), hatch);
            lines.emplace_back(x0, top, x1 - x0, 1);
            lines.emplace_back(x0, y0, x1 - x0, 1);
            continue;
        }
        // A change leans into the value on each side; the ends of the page
        // and of the data's range are no change.
        const int half = (x1 - x0) / 2;
        // For example, a 4-pixel segment inside the page gives half 2, so dl and dr are 2 and no
        // horizontal lines remain, only the diamond of slants.
        const int dl = seg.nStart > s ? std::min(kSlant, half) : 0;
        const int dr = seg.nEnd < e ? std::min(kSlant, half) : 0;
        if (x1 - dr > x0 + dl) {
            lines.emplace_back(x0 + dl, top, x1 - dr - x0 - dl, 1);
            lines.emplace_back(x0 + dl, y0, x1 - dr - x0 - dl, 1);
        }
        if (dl > 0) {
            // The left slants meet at mid on x0 and open rightward to the top and bottom lines.
            slants.emplace_back(x0, mid, x0 + dl, top);
            slants.emplace_back(x0, mid, x0 + dl, y0);
        }
        if (dr > 0) {
            slants.emplace_back(x1 - dr, top, x1, mid);
            slants.emplace_back(x1 - dr, y0, x1, mid);
        }
        // The value is centred on the part of the segment that is shown.
        const int vx0 = std::max(x0 + dl, 0);
        // Clipping to the client keeps the text on the visible part of a segment that reaches past
        // the page edges.
        const int vx1 = std::min(x1 - dr, m_params.nWidth);
        const std::string text =
            CBusSegments::FitText(CBusSegments::ValueText(seg.nValue, bits, display.bHex), vx1 - vx0, charWidth);
        if (!text.empty()) {
            p.setPen(color);
            p.drawText(QRect(vx0, top, vx1 - vx0, y0 - top + 1), Qt::AlignCenter | Qt::TextSingleLine,
                       QString::fromLatin1(text.c_str()));
        }
    }
    // All edge lines of the row are filled in one call, after the bands and texts.
    CDrawWnd::FillPixels(p, lines, display.crColor);
    p.setPen(QPen(color, 1));
    p.drawLines(slants.data(), static_cast<int>(slants.size()));
    // The pen is reset so later fills of the row draw without an outline.
    p.setPen(Qt::NoPen);
}

} // namespace varnel
