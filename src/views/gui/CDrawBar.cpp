/*
 * Holds what both bars of a frame share: font metrics, values and units for each view type, the
 * trigger, and at most one in-place label editor. The setters store their value and repaint.
 * OpenEditor first closes any editor that is open. The editor's commit and cancel signals come
 * back through queued connections to CloseEditor, which passes committed text to the subclass's
 * Commit.
 */
#include "views/gui/CDrawBar.h"

#include "views/CLabelRules.h"
#include "views/gui/CDrawFrame.h"
#include "views/gui/CLabelEdit.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace varnel {

CDrawBar::CDrawBar(CDrawFrame* frame) : QWidget(frame), m_pFrame(frame), m_font(frame->GetViewFont())
{
    const QFontMetrics fm(m_font);
    // Both sizes are kept at 1 or more, whatever the font's metrics.
    m_cxChar = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
    m_cyChar = std::max(1, fm.height());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
}

CDrawBar::~CDrawBar() = default;

void CDrawBar::SetValue(int kind, int value, bool bRepaint)
{
    // Kinds outside 0 to 2 are ignored, but a repaint still happens when it is asked for.
    if (kind >= 0 && kind < 3)
        m_anValue[kind] = value;
    if (bRepaint)
        update();
}

void CDrawBar::SetTriggerX(int x)
{
    m_nTriggerX = x;
}

void CDrawBar::SetMode(int viewType)
{
    m_nMode = viewType;
    // A mode change drops an open edit without committing it.
    CloseEditor(false);
    update();
}

void CDrawBar::SetUnits(int unitPixels, int visibleUnits, int viewType)
{
    if (viewType >= 0 && viewType < 3) {
        m_anUnitPixels[viewType] = unitPixels;
        m_anUnits[viewType] = visibleUnits;
    }
    update();
}

void CDrawBar::SetTriggerOffset(int n)
{
    // An unchanged offset returns early and skips the repaint.
    if (n == m_nTriggerOffset)
        return;
    m_nTriggerOffset = n;
    update();
}

void CDrawBar::OpenEditor(const QRect& rc, const QString& text, int protect, int selStart)
{
    CloseEditor(false);
    auto* edit = new CLabelEdit(this, protect);
    edit->setFont(m_font);
    edit->setGeometry(rc);
    edit->setText(text);
    // Selects from selStart to the end of the text; when selStart lies past the end, the length is
    // 0.
    edit->setSelection(selStart, std::max(0, static_cast<int>(text.size()) - selStart));
    // Queued, so CloseEditor runs from the event loop after the editor's own signal handling, not
    // inside it.
    connect(
        edit, &CLabelEdit::CommitRequested, this, [this] { CloseEditor(true); }, Qt::QueuedConnection);
    connect(
        edit, &CLabelEdit::CancelRequested, this, [this] { CloseEditor(false); }, Qt::QueuedConnection);
    m_pEdit = edit;
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
}

void CDrawBar::CloseEditor(bool bCommit)
{
    if (!m_pEdit)
        return;
    // m_pEdit is cleared before Commit runs, so a nested CloseEditor returns at once instead of
    // closing this editor again.
    CLabelEdit* edit = m_pEdit;
    m_pEdit = nullptr;
    // The text is read before the editor is hidden and deleted, and CLabelRules shapes it even
    // when it will be thrown away.
    const std::string text = CLabelRules::CommitText(edit->text().toStdString());
    edit->hide();
    edit->deleteLater();
    if (bCommit)
        Commit(text);
    update();
}

void CDrawBar::PaintBackground(QPainter& p)
{
    p.fillRect(rect(), QColor::fromRgb(m_crBack));
    // Thin sunken edge: dark on the top and left, light on the bottom and right.
    p.setPen(QColor(64, 64, 64));
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(QColor(192, 192, 192));
    p.drawLine(1, height() - 1, width() - 1, height() - 1);
    p.drawLine(width() - 1, 1, width() - 1, height() - 1);
}

void CDrawBar::mousePressEvent(QMouseEvent* event)
{
    // The frame takes the focus, and its focusInEvent passes it on to the view it shows.
    m_pFrame->setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

} // namespace varnel
