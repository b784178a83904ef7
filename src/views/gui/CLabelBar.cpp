/*
 * Draws and handles the label bar beside a frame's views. In timing mode (m_nMode 0) it shows the
 * channel and bus rows of the frame's channel table from m_nFirstRow, and lets the user select,
 * drag, mark, rename, recolour, hide and group them. In list mode (1) it shows location numbers
 * with a trigger marker and offers the radix and Go to; any other mode only shows a trace menu.
 * Scrolling and zoom arrive through SetValue and SetUnits. Each edit changes the channel table and
 * then repaints the current view through RedrawView. m_rcLabel is the selected label's box in bar
 * pixels and has to follow scrolling, dragging and reordering.
 */
#include "views/gui/CLabelBar.h"
#include "views/gui/CListWnd.h"

#include "data/IPodSource.h"
#include "platform/Format.h"
#include "views/CBusCommands.h"
#include "views/CChannelTable.h"
#include "views/CLabelRules.h"
#include "views/CLocationText.h"
#include "views/gui/CColorChooser.h"
#include "views/gui/CDrawFrame.h"
#include "views/gui/CDrawWnd.h"
#include "views/gui/CGroupDlg.h"
#include "views/gui/CLabelEdit.h"
#include "views/gui/CPictures.h"
#include "views/gui/CSizeBar.h"

#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <optional>
#include <QPainter>
#include <algorithm>

namespace varnel {

namespace {

constexpr int kLabelRight = 73;                  // labels take the bar's width less its edge
constexpr ViewColor kMarkBack = Rgb(64, 64, 64); // behind labels marked for a bus
// The width in pixels of the Go to editor box.
constexpr int kGoToWidth = 72;
constexpr int kTriggerArea = 65; // the trigger picture's row is covered this wide

QColor ToQColor(ViewColor c)
{
    return QColor::fromRgb(c);
}

} // namespace

CLabelBar::CLabelBar(CDrawFrame* frame) : CDrawBar(frame)
{
    setObjectName(QStringLiteral("labelBar"));
    // The list row height starts at one character cell until SetUnits reports the list view's.
    m_nListUnit = m_cyChar;
}

void CLabelBar::SetValue(int kind, int value, bool bRepaint)
{
    if (GetEditor()) {
        // An open editor is committed before the bar moves, so the text lands on the row it was
        // typed for.
        CloseEditor(true);
        // In list mode the committed Go to position wins over the reported one.
        if (m_nMode == 1)
            return;
    }
    if (m_nMode == 0 && kind == 0)
        m_rcLabel.translate(0, (m_nFirstRow - value) * m_nRowHeight);
    if (kind == 0)
        m_nFirstRow = value;
    else if (kind == 1)
        m_nListFirst = value;
    CDrawBar::SetValue(kind, value, bRepaint);
}

void CLabelBar::SetUnits(int unitPixels, int visibleUnits, int viewType)
{
    if (viewType == 0) {
        // At least 1, because RowAt, SelectAt and the drag end divide by it.
        m_nRowHeight = std::max(1, unitPixels);
        m_nRows = visibleUnits;
        // The selected box was measured at the old row height, so the editor is committed and the
        // selection dropped.
        CloseEditor(true);
        m_nSelected = -1;
    } else if (viewType == 1) {
        m_nListUnit = std::max(1, unitPixels);
        m_nListRows = visibleUnits;
    }
    CDrawBar::SetUnits(unitPixels, visibleUnits, viewType);
}

void CLabelBar::OnChannelsRebuilt()
{
    CloseEditor(false);
    m_nSelected = -1;
    m_bDragging = false;
    m_bReordered = false;
    m_aMarked.clear();
    m_nMarkAnchor = -1;
    const CChannelTable& table = m_pFrame->GetChannelTable();
    m_bSomeHidden = table.GetVisibleChannelCount() < table.GetChannelCount();
    update();
}

int CLabelBar::HitTest(QPoint pt) const
{
    if (pt.y() < 0)
        return -1;
    return RowAt(pt).nChannel;
}

ChannelRow CLabelBar::RowAt(QPoint pt) const
{
    // A negative y maps to m_nRows, one past the visible rows, so it yields an empty ChannelRow.
    const int row = pt.y() >= 0 ? pt.y() / m_nRowHeight : m_nRows;
    return row < m_nRows ? m_pFrame->GetChannelTable().GetRow(row + m_nFirstRow) : ChannelRow{};
}

bool CLabelBar::SelectAt(QPoint pt)
{
    const int index = HitTest(pt);
    if (index >= 0) {
        const int row = pt.y() / m_nRowHeight;
        // The box is centred on its row: row 2 at row height 20 and label height 15 gives centre
        // 50, top 42 and bottom 57.
        const int c = row * m_nRowHeight + m_nRowHeight / 2;
        const int h = LabelHeight();
        m_rcLabel = QRect(QPoint(0, c - h / 2 - 1), QPoint(kLabelRight - 1, c + h / 2));
    }
    if (index != m_nSelected) {
        m_nSelected = index;
        update();
    }
    return index >= 0;
}

int CLabelBar::LabelHeight() const
{
    // The selected label's box is one pixel taller than the label above and
    // below its text; it must fit the row.
    if (2 * (m_cyChar / 2) + 2 <= m_nRowHeight)
        return m_cyChar;
    return std::max(1, m_nRowHeight - 2);
}

QFont CLabelBar::RowFont(int height) const
{
    // The view font, made smaller until its line fits rows lower than the
    // character cell (the smallest zoom).
    QFont font = m_font;
    int size = m_font.pixelSize() > 0 ? m_font.pixelSize() : QFontInfo(m_font).pixelSize();
    // Shrinks one pixel at a time but never below 6 pixels; a font of 6 pixels or less is kept as
    // it is.
    while (size > 6 && QFontMetrics(font).height() > height) {
        --size;
        font.setPixelSize(size);
    }
    return font;
}

int CLabelBar::VisibleRank(int index) const
{
    return m_pFrame->GetChannelTable().GetRowOfChannel(index);
}

void CLabelBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintBackground(p);
    p.setFont(m_font);
    if (m_nMode == 0)
        PaintTiming(p);
    else if (m_nMode == 1)
        PaintList(p);
}

void CLabelBar::PaintTiming(QPainter& p)
{
    const CChannelTable& table = m_pFrame->GetChannelTable();
    // While dragging, the selected label loses its fill and shows only the dotted outline.
    if (m_nSelected >= 0 && !m_bDragging)
        p.fillRect(m_rcLabel, ToQColor(m_crSelBack));
    const int h = LabelHeight();
    if (h < m_cyChar)
        p.setFont(RowFont(h));
    for (int i = 0; i < m_nRows; ++i) {
        const ChannelRow row = table.GetRow(i + m_nFirstRow);
        const int index = row.nChannel;
        const ChannelInfo* info = table.GetChannel(index);
        // The first row with neither a channel nor a valid bus ends the table, so painting stops
        // there.
        if (!info && !row.Bus().IsValid())
            break;
        const int y = i * m_nRowHeight + m_nRowHeight / 2 - h / 2;
        const bool bSelected = info && index == m_nSelected && !m_bDragging;
        const PodDisplay bus = table.GetBusDisplay(row.Bus());
        p.setPen(bSelected ? Qt::white : ToQColor(info ? info->crColor : bus.crColor));
        // Each label stays inside its own row; a bus row names its pod or
        // group and its radix.
        p.setClipRect(QRect(0, i * m_nRowHeight, kLabelRight, m_nRowHeight));
        if (info && !bSelected && std::find(m_aMarked.begin(), m_aMarked.end(), info->nIndex) != m_aMarked.end())
            p.fillRect(QRect(0, i * m_nRowHeight, kLabelRight, m_nRowHeight), ToQColor(kMarkBack));
        const QString text =
            info ? QString::fromLatin1(info->szLabel) : QString::fromStdString(CBusCommands::Label(table, row.Bus()));
        // The selected label is drawn in its box, one pixel below the box top; the others sit
        // centred in their rows.
        p.drawText(QRect(bSelected ? m_rcLabel.left() : 0, bSelected ? m_rcLabel.top() + 1 : y, kLabelRight, h),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    p.setClipping(false);
    if (m_bDragging) {
        // The label follows the mouse as a dotted outline.
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.drawRect(m_rcLabel.adjusted(0, 0, -1, -1));
    }
}

void CLabelBar::PaintList(QPainter& p)
{
    p.setPen(ToQColor(m_crText));
    for (int n = 0; n < m_nListRows; ++n) {
        const long long location = static_cast<long long>(m_nListFirst) + n;
        // Rows past the largest int location are left blank, so the cast below cannot overflow.
        if (location > 0x7fffffffLL)
            break;
        p.drawText(QRect(0, n * m_nListUnit, width(), m_nListUnit), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromStdString(CLocationText::Line(static_cast<int>(location), m_bHex)));
    }
    const IPodSource* pods = m_pFrame->GetPods();
    bool bPretrigger = false;
    for (int pod = 0; pods && pod < pods->GetPodCount(); ++pod)
        bPretrigger = bPretrigger || pods->GetFirstIndex(pod) < 0;
    if (const auto top = CLocationText::TriggerRowTop(m_nListFirst, m_nListUnit, bPretrigger)) {
        if (*top < height()) {
            // The row's background is cleared over the picture's width before the picture is drawn
            // on it.
            p.fillRect(QRect(0, *top, kTriggerArea, m_nListUnit), ToQColor(m_crBack));
            p.drawPixmap(0, *top, CPictures::Pixmap(CPictures::TRIGGER_ROW, devicePixelRatioF()));
        }
    }
}

void CLabelBar::mousePressEvent(QMouseEvent* event)
{
    // An open editor is committed before any click, whatever mode or button.
    CloseEditor(true);
    CDrawBar::mousePressEvent(event);
    if (m_nMode != 0 || event->button() != Qt::LeftButton)
        return;
    // Ctrl toggles one channel's mark and Shift marks a range; neither selects or drags.
    if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
        Mark(HitTest(event->position().toPoint()), (event->modifiers() & Qt::ShiftModifier) != 0);
        return;
    }
    // A plain click drops every mark before it selects.
    if (!m_aMarked.empty()) {
        m_aMarked.clear();
        update();
    }
    if (SelectAt(event->position().toPoint())) {
        m_bDragging = true;
        m_ptDown = m_ptLast = event->position().toPoint();
        m_rcDragStart = m_rcLabel;
        // The mouse is grabbed so the release arrives here even outside the bar.
        grabMouse();
        update();
    }
}

void CLabelBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bDragging)
        return;
    const QPoint pt = event->position().toPoint();
    // The dragged box follows only the vertical movement.
    m_rcLabel.translate(0, pt.y() - m_ptLast.y());
    m_ptLast = pt;
    update();
}

void CLabelBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bDragging || event->button() != Qt::LeftButton)
        return;
    m_bDragging = false;
    releaseMouse();
    // The box goes back to where the drag began and is then moved only by the real change of row.
    m_rcLabel = m_rcDragStart;
    // Division truncates toward zero: 45 pixels down at row height 20 gives 2 rows, 15 pixels up
    // gives 0 and nothing moves.
    const int d = (event->position().toPoint().y() - m_ptDown.y()) / m_nRowHeight;
    if (d != 0 && m_nSelected >= 0) {
        CChannelTable& table = m_pFrame->GetChannelTable();
        const int before = VisibleRank(m_nSelected);
        // The channel keeps its index; m_nSelected takes the index that MoveByVisible returns.
        m_nSelected = table.MoveByVisible(m_nSelected, d);
        m_rcLabel.translate(0, (VisibleRank(m_nSelected) - before) * m_nRowHeight);
        m_bReordered = true;
        // Reordering keeps the row count, so the view repaints without a recalculation.
        RedrawView(false);
    }
    update();
}

void CLabelBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_nMode == 0 && event->button() == Qt::LeftButton && SelectAt(event->position().toPoint()))
        Hide();
}

void CLabelBar::AddItem(QMenu& menu, int id, const char* text)
{
    QAction* action = menu.addAction(QString::fromLatin1(text));
    action->setData(id);
    action->setEnabled(IsCommandEnabled(id));
    // The radix items and the bus items are checkable, except ID_BITS on a group bus.
    action->setCheckable(id == ID_DECIMAL || id == ID_HEXADECIMAL ||
                         (CBusCommands::IsBusCommand(id) && (m_menuBus.nGroup < 0 || id != CBusCommands::ID_BITS)));
    action->setChecked(IsCommandChecked(id));
}

void CLabelBar::contextMenuEvent(QContextMenuEvent* event)
{
    CloseEditor(true);
    QMenu menu(this);
    if (m_nMode == 0) {
        // A label's menu with its pod's bus items, or a bus row's with its
        // own.
        const ChannelRow row = RowAt(event->pos());
        const ChannelInfo* info = m_pFrame->GetChannelTable().GetChannel(row.nChannel);
        // A label's menu works on its pod's bus and a bus row's on that bus; BusCommand and
        // IsCommandChecked use m_menuBus later.
        m_menuBus = info ? BusRef::Pod(info->nPod) : row.Bus();
        // No menu opens over an empty row, or over a label that cannot be selected.
        if (!m_menuBus.IsValid() || (info && !SelectAt(event->pos())))
            return;
        menu.setObjectName(QStringLiteral("menu135"));
        if (info) {
            AddItem(menu, ID_RENAME, "&Rename");
            AddItem(menu, ID_COLOR, "&Color...");
            AddItem(menu, ID_HIDE, "&Hide");
            AddItem(menu, ID_SHOWALL, "&Show All");
            AddItem(menu, ID_REORDERALL, "Re&order All");
            menu.addSeparator();
        }
        for (const CBusCommands::Item& item : CBusCommands::Items(m_menuBus.nGroup >= 0))
            AddItem(menu, item.id, item.text);
        AddItem(menu, CBusCommands::ID_GROUP, "Bus from &Channels...");
    } else if (m_nMode == 1) {
        menu.setObjectName(QStringLiteral("menu137"));
        AddItem(menu, ID_DECIMAL, "Decimal");
        AddItem(menu, ID_HEXADECIMAL, "Hexadecimal");
        AddItem(menu, ID_GOTO, "Go to...");
    } else {
        // The analog view's trace menu: its items do nothing yet.
        menu.setObjectName(QStringLiteral("menu138"));
        for (const char* text : {"Zero line", "Trigger line", "Move...", "Color"})
            menu.addAction(QString::fromLatin1(text));
    }
    // The analog items carry no data, so choosing one runs nothing.
    if (QAction* chosen = menu.exec(event->globalPos()); chosen && chosen->data().isValid())
        OnCommand(chosen->data().toInt());
}

bool CLabelBar::IsCommandEnabled(int id) const
{
    switch (id) {
    case ID_RENAME:
    case ID_COLOR:
    case ID_HIDE:
        return m_nMode == 0 && m_nSelected >= 0;
    case ID_SHOWALL:
        return m_nMode == 0 && m_bSomeHidden;
    case ID_REORDERALL:
        return m_nMode == 0 && m_bReordered;
    case ID_DECIMAL:
    case ID_HEXADECIMAL:
    case ID_GOTO:
        return m_nMode == 1;
    case CBusCommands::ID_GROUP:
        return m_nMode == 0 && m_pFrame->GetChannelTable().GetChannelCount() > 0;
    default:
        // Other bus items need timing mode and a valid bus from the menu.
        return m_nMode == 0 && CBusCommands::IsBusCommand(id) && m_menuBus.IsValid();
    }
}

bool CLabelBar::IsCommandChecked(int id) const
{
    if (CBusCommands::IsBusCommand(id))
        return CBusCommands::IsChecked(m_pFrame->GetChannelTable(), m_menuBus, id);
    return (id == ID_DECIMAL && !m_bHex) || (id == ID_HEXADECIMAL && m_bHex);
}

bool CLabelBar::OnCommand(int id)
{
    if (CBusCommands::IsBusCommand(id) || id == CBusCommands::ID_GROUP) {
        // Bus and group commands count as handled even when disabled, and run only when enabled.
        if (IsCommandEnabled(id))
            BusCommand(id);
        return true;
    }
    if (!IsCommandEnabled(id))
        return id >= ID_RENAME && id <= ID_GOTO;
    switch (id) {
    case ID_RENAME:
        Rename();
        break;
    case ID_COLOR:
        ChooseColor();
        break;
    case ID_HIDE:
        Hide();
        break;
    case ID_SHOWALL:
        ShowAll();
        break;
    case ID_REORDERALL:
        ReorderAll();
        break;
    case ID_DECIMAL:
        SetHex(false);
        break;
    case ID_HEXADECIMAL:
        SetHex(true);
        break;
    case ID_GOTO:
        GoTo();
        break;
    default:
        return false;
    }
    return true;
}

void CLabelBar::Rename()
{
    const ChannelInfo* info = m_pFrame->GetChannelTable().GetChannel(m_nSelected);
    if (!info)
        return;
    update();
    const QString label = QString::fromLatin1(info->szLabel);
    // The editor opens over the selected box with the label's protected prefix length from
    // CLabelRules.
    const int protect = CLabelRules::ProtectedLength(info->szLabel);
    OpenEditor(m_rcLabel, label, protect, protect);
}

void CLabelBar::ChooseColor()
{
    const ChannelInfo* info = m_pFrame->GetChannelTable().GetChannel(m_nSelected);
    if (!info)
        return;
    const std::optional<ViewColor> chosen = CColorChooser::Ask(this, info->crColor);
    // The selection may have gone while the chooser was open.
    ChannelInfo* target = m_pFrame->GetChannelTable().GetChannel(m_nSelected);
    if (!chosen || !target)
        return;
    target->crColor = *chosen;
    update();
    RedrawView(false);
}

void CLabelBar::Hide()
{
    if (m_nSelected < 0)
        return;
    m_pFrame->GetChannelTable().SetHidden(m_nSelected, true);
    m_nSelected = -1;
    m_bSomeHidden = true;
    update();
    // Hiding removes a row, so the view recalculates its ranges.
    RedrawView(true);
}

void CLabelBar::ShowAll()
{
    m_pFrame->GetChannelTable().ShowAll();
    m_bSomeHidden = false;
    update();
    RedrawView(true);
}

void CLabelBar::ReorderAll()
{
    m_pFrame->GetChannelTable().ReorderAll();
    m_nSelected = -1;
    m_bReordered = false;
    update();
    RedrawView(false);
}

void CLabelBar::SetHex(bool bHex)
{
    if (bHex == m_bHex)
        return;
    m_bHex = bHex;
    update();
    // The size bar is told of the new radix as well.
    m_pFrame->GetSizeBar()->SetRadix(bHex);
}

void CLabelBar::GoTo()
{
    const QString text = QString::fromStdString(CLocationText::GoToText(m_nListFirst, m_bHex));
    // The Go to editor opens at the top of the bar, with nothing protected.
    OpenEditor(QRect(0, 0, kGoToWidth, m_cyChar + 1), text, CLabelRules::NoProtect, 0);
}

void CLabelBar::Commit(const std::string& text)
{
    if (m_nMode == 0) {
        if (m_nSelected >= 0)
            m_pFrame->GetChannelTable().SetLabel(m_nSelected, text.c_str());
        RedrawView(false);
    } else if (m_nMode == 1) {
        // A user move, so synchronised scrolling follows.
        if (const auto row = CLocationText::ParseGoTo(text, m_bHex))
            m_pFrame->GetListView()->SetPosV(*row);
    }
}

void CLabelBar::BusCommand(int id)
{
    CChannelTable& table = m_pFrame->GetChannelTable();
    BusRef bus = m_menuBus;
    bool changed = false;
    std::string status;
    if (id == CBusCommands::ID_GROUP) {
        std::vector<int> checked = m_aMarked;
        // Marked channels are checked at the start; with no marks, the selected channel is.
        if (const ChannelInfo* info = table.GetChannel(m_nSelected); checked.empty() && info)
            checked.push_back(info->nIndex);
        bus = BusRef::Group(CGroupDlg::Ask(this, table, checked));
        changed = bus.IsValid();
        if (changed)
            m_aMarked.clear();
    } else if (const ChannelGroup* group = table.GetGroup(bus.nGroup); group && id == CBusCommands::ID_BITS) {
        // The name is read before Apply, because the group is removed once the command runs.
        status = "Bus " + group->szName + " removed";
        changed = CBusCommands::Apply(table, bus, id);
    } else {
        changed = CBusCommands::Apply(table, bus, id);
    }
    if (!changed)
        return;
    // The rows change: the selection goes, the view recalculates.
    m_nSelected = -1;
    update();
    RedrawView(true);
    if (CDrawWnd* view = m_pFrame->GetCurrentView())
        view->ShowStatus((status.empty() ? CBusCommands::Describe(table, bus) : status).c_str());
}

void CLabelBar::Mark(int index, bool range)
{
    const CChannelTable& table = m_pFrame->GetChannelTable();
    const ChannelInfo* info = table.GetChannel(index);
    if (!info)
        return;
    const auto marked = [this](int n) { return std::find(m_aMarked.begin(), m_aMarked.end(), n); };
    // Shift with a valid anchor marks every channel from the anchor to index inclusive. The anchor
    // stays, so a later Shift click measures from the same place.
    if (range && table.GetChannel(m_nMarkAnchor)) {
        const int step = index < m_nMarkAnchor ? -1 : 1;
        for (int i = m_nMarkAnchor;; i += step) {
            const int n = table.GetChannel(i)->nIndex;
            // Hidden channels and channels already marked are skipped, so a channel is never
            // marked twice.
            if (table.GetRowOfChannel(i) >= 0 && marked(n) == m_aMarked.end())
                m_aMarked.push_back(n);
            if (i == index)
                break;
        }
    } else if (const auto it = marked(info->nIndex); it != m_aMarked.end()) {
        m_aMarked.erase(it);
        m_nMarkAnchor = index;
    } else {
        m_aMarked.push_back(info->nIndex);
        m_nMarkAnchor = index;
    }
    update();
    if (CDrawWnd* view = m_pFrame->GetCurrentView())
        view->ShowStatus(
            Format("%d channels marked for Bus from Channels...", static_cast<int>(m_aMarked.size())).c_str());
}

void CLabelBar::RedrawView(bool bRecalc)
{
    // With no current view nothing is redrawn.
    if (CDrawWnd* view = m_pFrame->GetCurrentView())
        view->Redraw(bRecalc);
}

} // namespace varnel
