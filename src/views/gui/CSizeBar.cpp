/*
 * Draws a frame's top bar according to m_nMode. Modes 0 and 2 show the position picture and the
 * laid-out texts, with the cursor text and the trigger marker only in mode 0. Mode 1 shows pod
 * headers and the location column's caption. Each setter stores its value and repaints only the
 * strip it affects: the text row, the location column or the marker strip. The size button and a
 * left double-click both call the frame's ToggleMaximized, while SetMaximized only swaps the
 * button's picture.
 */
#include "views/gui/CSizeBar.h"

#include "data/IPodSource.h"
#include "views/CBarGeometry.h"
#include "views/CLocationText.h"
#include "views/gui/CDrawFrame.h"
#include "views/gui/CPictures.h"
#include "resources/CStringTable.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace varnel {

namespace {

constexpr int kSizeCommand = 1061;
constexpr int kPodCaption = 61223;
constexpr int kButtonSize = 12;
constexpr int kHeaderHeight = 22;
constexpr int kTextLeft = 77;    // right of the position picture
constexpr int kTextGap = 12;     // between two texts
constexpr int kRightMargin = 16; // the size button's room

} // namespace

// The button is a child of the bar, so Qt deletes it with the bar.
CSizeBar::CSizeBar(CDrawFrame* frame) : CDrawBar(frame), m_pSizeButton(new QToolButton(this))
{
    setObjectName(QStringLiteral("sizeBar"));
    m_pSizeButton->setObjectName(QStringLiteral("Size"));
    m_pSizeButton->setProperty("commandId", kSizeCommand);
    m_pSizeButton->setAutoRaise(true);
    m_pSizeButton->setFocusPolicy(Qt::NoFocus);
    m_pSizeButton->setFixedSize(kButtonSize, kButtonSize);
    m_pSizeButton->setIconSize(QSize(kButtonSize, kButtonSize));
    m_pSizeButton->setToolTip(QStringLiteral("Size"));
    // Starts with the picture for a pane that is not maximised.
    SetMaximized(false);
    // The button acts like a double-click on the frame.
    connect(m_pSizeButton, &QToolButton::clicked, frame, &CDrawFrame::ToggleMaximized);
}

void CSizeBar::SetPositionText(const std::string& text)
{
    m_szPosition = QString::fromStdString(text);
    // The three slots are laid out again at the next paint, because one text's width can move the
    // others.
    update(TextRowRect());
}

void CSizeBar::SetScaleText(const std::string& text)
{
    m_szScale = QString::fromStdString(text);
    update(TextRowRect());
}

void CSizeBar::SetCursorText(const std::string& text)
{
    m_szCursor = QString::fromStdString(text);
    update(TextRowRect());
}

void CSizeBar::SetRadix(bool bHex)
{
    m_bHex = bHex;
    // The radix changes only the location column's caption, so only that strip is repainted.
    update(0, 0, CBarGeometry::LocationWidth, height());
}

void CSizeBar::SetListLayout(int charsPerPod, int firstColumn)
{
    m_nCharsPerPod = charsPerPod;
    // The offset is kept in pixels, converted with m_cxChar as it stands at this call.
    m_nListOffset = firstColumn * m_cxChar;
    update();
}

void CSizeBar::SetMaximized(bool bMaximized)
{
    m_pSizeButton->setIcon(CPictures::Icon(bMaximized ? CPictures::SIZE_DEC : CPictures::SIZE_INC));
}

void CSizeBar::SetTriggerX(int x)
{
    // An unchanged position skips the repaint.
    if (x == m_nTriggerX)
        return;
    m_nTriggerX = x;
    // Repaints the bottom strip the marker picture occupies, plus one row above it.
    update(0, height() - CBarGeometry::MarkerHeight - 1, width(), CBarGeometry::MarkerHeight + 1);
}

void CSizeBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintBackground(p);
    p.setPen(QColor::fromRgb(m_crText));
    // The analog view scrolls and zooms as the timing view does and shows
    // the same position and scale texts.
    if (m_nMode == 0 || m_nMode == 2)
        PaintTiming(p);
    else if (m_nMode == 1)
        PaintList(p);
}

void CSizeBar::PaintTiming(QPainter& p)
{
    const qreal dpr = devicePixelRatioF();
    p.drawPixmap(71, 0, CPictures::Pixmap(CPictures::POSITION_ICON, dpr));
    p.setFont(font());
    const QFontMetrics fm(font());
    LayoutTexts(fm);
    const QString* texts[3] = {&m_szPosition, &m_szScale, &m_szCursor};
    // The cursor readout and the trigger marker belong to the timing view.
    const int shown = m_nMode == 0 ? 3 : 2;
    for (int k = 0; k < shown; ++k) {
        const QRect& rc = m_arcText[k];
        // A text given its whole width is drawn as it is; only a cut one is elided.
        const bool bWhole = rc.width() >= fm.horizontalAdvance(*texts[k]);
        // A slot laid out with no width draws nothing.
        if (rc.width() > 0)
            p.drawText(rc, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       bWhole ? *texts[k] : fm.elidedText(*texts[k], Qt::ElideRight, rc.width()));
    }

    const CBarGeometry::MarkerPlace place = CBarGeometry::TriggerMarker(m_nTriggerOffset, m_nTriggerX, width());
    // The marker's place is computed in every mode, but it is drawn only in mode 0.
    if (place.kind == CBarGeometry::Marker::None || m_nMode != 0)
        return;
    const CPictures::EPicture picture = place.kind == CBarGeometry::Marker::LeftArrow    ? CPictures::ARROW_LEFT
                                        : place.kind == CBarGeometry::Marker::RightArrow ? CPictures::ARROW_RIGHT
                                                                                         : CPictures::TRIGGER_MARKER;
    p.drawPixmap(place.x, height() - CBarGeometry::MarkerHeight, CPictures::Pixmap(picture, dpr));
}

QRect CSizeBar::TextRowRect() const
{
    // One pixel taller than the text rectangles, which are m_cyChar high.
    return QRect(0, 0, width(), m_cyChar + 1);
}

void CSizeBar::LayoutTexts(const QFontMetrics& fm)
{
    // Slots as wide as the usual texts keep the scale and the readout still
    // while the position changes; longer texts push them right.
    const CBarGeometry::TextSize sizes[3] = {
        {fm.horizontalAdvance(m_szPosition), fm.horizontalAdvance(QStringLiteral("Pos:-000.00 nS"))},
        {fm.horizontalAdvance(m_szScale), fm.horizontalAdvance(QStringLiteral("000 nS/Div"))},
        {fm.horizontalAdvance(m_szCursor), 0},
    };
    // The right limit stops kRightMargin short of the edge, leaving the size button clear.
    const auto places = CBarGeometry::TextRow(sizes, kTextLeft, width() - kRightMargin, kTextGap);
    for (int k = 0; k < 3; ++k)
        m_arcText[k] = QRect(places[k].nLeft, 0, places[k].nWidth, m_cyChar);
}

void CSizeBar::PaintList(QPainter& p)
{
    p.setFont(font());
    const IPodSource* pods = m_pFrame->GetPods();
    // A negative pod count from the source is treated as no pods.
    const int podCount = pods ? std::max(0, pods->GetPodCount()) : 0;
    const QString caption = QString::fromStdString(CStringTable::Load(kPodCaption));
    for (int k = 0; k < podCount; ++k) {
        const CBarGeometry::PodHeader h = CBarGeometry::PodColumn(k, podCount, m_nCharsPerPod, m_cxChar, m_nListOffset);
        if (h.nLeft > width())
            break;
        // The caption and the number are joined with no blank between them.
        p.drawText(QRect(h.nLeft, 0, h.nRight - h.nLeft, kHeaderHeight), Qt::AlignHCenter | Qt::AlignTop,
                   caption + QString::number(h.nNumber));
        // A bracket under the caption, open in the middle where the caption is.
        const int mid = (h.nLeft + h.nRight) / 2;
        // The left half drops to y 17 at the header's edge and runs at y 12 to two characters
        // short of the middle; the right half mirrors it. With edges 100 and 200 and m_cxChar 8,
        // mid is 150 and the gap runs from 134 to 166.
        const QPoint bracket[] = {{h.nLeft, 17}, {h.nLeft + 5, 12}, {mid - 2 * m_cxChar, 12}};
        p.drawPolyline(bracket, 3);
        const QPoint bracketRight[] = {{mid + 2 * m_cxChar, 12}, {h.nRight - 5, 12}, {h.nRight, 17}};
        p.drawPolyline(bracketRight, 3);
    }
    // The location column covers any header scrolled under it.
    const QRect location(0, 0, CBarGeometry::LocationWidth, height());
    // The adjusted rectangle leaves the bar's left column and its top and bottom rows unfilled.
    p.fillRect(location.adjusted(1, 1, 0, -1), QColor::fromRgb(m_crBack));
    p.drawText(QRect(0, 0, CBarGeometry::LocationWidth, kHeaderHeight), Qt::AlignCenter,
               QString::fromStdString(CLocationText::Caption(m_bHex)));
}

void CSizeBar::resizeEvent(QResizeEvent*)
{
    // Keeps the button 2 pixels in from the top and right edges at every size.
    m_pSizeButton->move(width() - 2 - kButtonSize, 2);
}

void CSizeBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only the left button toggles; other double-clicks are ignored.
    if (event->button() == Qt::LeftButton)
        m_pFrame->ToggleMaximized();
}

} // namespace varnel
