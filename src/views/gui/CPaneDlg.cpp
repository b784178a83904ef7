/*
 * Hosts one pane: builds its controls from the IDD_PANE template, puts a CDrawFrame with the views
 * below them, and paints a title strip whose text turns red while the pane is active. Combo, spin
 * box and button handlers keep the m_n… mode fields in step with the frame's views and with
 * m_source, which owns the boards, pods, pattern and modified state. The frame reports selections,
 * modifications and maximize requests back through signals, while Apply and From/To reach the list
 * view through the pane's own OperationApplied and RowsSelected signals. An event filter on every
 * child activates the pane on a click and passes accelerator keys on to the main window.
 */
#include "views/gui/CPaneDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <algorithm>
#include <cstring>

#include "boards/CBoard.h"
#include "platform/IPlatform.h"
#include "resources/CStringTable.h"
#include "views/CPanePanel.h"
#include "views/IPaneHost.h"
#include "views/gui/CDecEdit.h"
#include "views/gui/CDrawFrame.h"
#include "views/gui/CDrawWnd.h"
#include "views/gui/CListWnd.h"
#include "views/gui/CTimingWnd.h"
#include "views/gui/CHexEdit.h"
#include "views/gui/CPictures.h"
#include "views/gui/CPodSelectDlg.h"

namespace varnel {

namespace {

// String ids for the draw-mode and time-mode combo items and for the pattern caption of a pane of
// records; each is loaded through Text.
enum : int {
    IDS_DIGITAL = 61207,
    IDS_LIST = 61208,
    IDS_ANALOG = 61212,
    IDS_TIMING = 61209,
    IDS_STATE = 61210,
    IDS_RECORDS = 61211,
};

// The title strip: its rectangle is inset 10 pixels on the left and 35 on
// the right, 18 high; the panel hides up to 20 pixels from the top.
constexpr int kTitleLeft = 10;
constexpr int kTitleRight = 35;
constexpr int kTitleHeight = 18;
constexpr int kHiddenPanelTop = 20;
// The close button sits 3 pixels in from the top right corner, the size
// button 15 pixels to its left.
constexpr int kCloseInset = 3;
constexpr int kSizeOffset = 15;
// Width and height of each title button; both buttons sit 2 pixels from the top.
constexpr int kTitleButton = 14;

// Colour of the title text while the pane is active; an inactive title is black.
const QColor kTitleActive(255, 0, 0);

QString Text(int id)
{
    return QString::fromStdString(CStringTable::Load(id));
}

// The control id of a widget or of the control that contains it; 0 for none.
int ControlIdOf(const QWidget* widget)
{
    // The first widget up the parent chain with a "controlId" property wins, so a child inside a
    // substituted control, or inside the frame, reports that control's id.
    for (; widget; widget = widget->parentWidget()) {
        const QVariant id = widget->property("controlId");
        if (id.isValid())
            return id.toInt();
    }
    return 0;
}

// F1 is not in the range because it opens help instead. Alt alone does not count.
bool IsAcceleratorKey(const QKeyEvent& event)
{
    const bool bFunction = event.key() >= Qt::Key_F2 && event.key() <= Qt::Key_F12;
    return bFunction || (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
}

} // namespace

CPaneDlg::CPaneDlg(IPaneHost& host, const CPaneModes& modes, QWidget* parent)
    : QWidget(parent), m_host(host), m_builder(*this), m_nDrawMode(modes.nDrawMode), m_nTimeMode(modes.nTimeMode),
      m_nChosenTimeMode(modes.nTimeMode), m_nListMode(modes.nListMode), m_nOpcode(modes.nOpcode)
{
    setAutoFillBackground(true);
    // The order matters: InitControls needs the built widgets and creates the frame,
    // ConnectControls uses the edits the substitutes stored, and WatchEvents comes last so the
    // filter also reaches the frame. Children created later are not watched.
    BuildControls();
    InitControls();
    ConnectControls();
    ConnectFrame();
    WatchEvents(*this);
}

CPaneDlg::~CPaneDlg() = default;

void CPaneDlg::BuildControls()
{
    // Build calls these factories in place of the template controls, so m_pEditFrom, m_pEditTo and
    // m_pEditMask are set only once Build has run.
    m_builder.Substitute(IDC_SIZE, [this](QWidget& host) { return MakePictureButton(host); });
    m_builder.Substitute(IDC_CLOSE, [this](QWidget& host) { return MakePictureButton(host); });
    m_builder.Substitute(IDC_FROM, [this](QWidget& host) { return m_pEditFrom = new CDecEdit(&host); });
    m_builder.Substitute(IDC_TO, [this](QWidget& host) { return m_pEditTo = new CDecEdit(&host); });
    m_builder.Substitute(IDC_MASK, [this](QWidget& host) { return m_pEditMask = new CHexEdit(&host); });
    m_builder.Build(CDialogTemplates::IDD_PANE);
    // The pictures stand for the texts of the picture buttons.
    const std::pair<int, CPictures::EPicture> pictures[] = {
        {IDC_SIZE, CPictures::SIZE_INC},     {IDC_CLOSE, CPictures::CLOSE},       {IDC_TIME_DEC, CPictures::TIME_DEC},
        {IDC_TIME_INC, CPictures::TIME_INC}, {IDC_VOLT_DEC, CPictures::VOLT_DEC}, {IDC_VOLT_INC, CPictures::VOLT_INC},
    };
    // Each picture button drops its text for an icon. It keeps the picture in a "picture"
    // property, which SetMaximized updates, and takes no focus, so a click leaves the focus in the
    // view.
    for (const auto& [id, picture] : pictures) {
        auto* button = Get<QAbstractButton>(id);
        button->setIcon(CPictures::Icon(picture));
        button->setIconSize(CPictures::Size(picture));
        button->setText(QString());
        button->setProperty("picture", static_cast<int>(picture));
        button->setFocusPolicy(Qt::NoFocus);
    }
}

QToolButton* CPaneDlg::MakePictureButton(QWidget& host)
{
    auto* button = new QToolButton(&host);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void CPaneDlg::InitControls()
{
    // The frame takes the place of the placeholder below the panel.
    QWidget* placeholder = Control(IDC_FRAME);
    // The panel top and the frame top both start at the placeholder; SetPanelHidden later switches
    // m_nFrameTop between this and kHiddenPanelTop.
    m_nPanelTop = m_nFrameTop = placeholder->y();
    m_pFrame = new CDrawFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setProperty("controlId", static_cast<int>(IDC_FRAME));
    m_pFrame->SetPods(&m_source.Pods());
    m_pFrame->SetHost(&m_host);
    // Sizing to the minimum first gives PlaceTitleButtons and PlaceFrame a real width to work
    // from.
    resize(minimumSize());
    PlaceTitleButtons();
    PlaceFrame();
    m_pFrame->SetViewType(m_nDrawMode);
    FitLabel(1039);
    FitCombo(IDC_OPERATION);

    const QFont fixed = m_pFrame->GetViewFont();
    // The combo and the list view both start from the stored list mode, so the text format agrees
    // with the combo.
    Get<QComboBox>(IDC_LIST_FORMAT)->setCurrentIndex(m_nListMode);
    m_pFrame->GetListView()->SetListFormat(m_nListMode);
    Get<QComboBox>(IDC_OPERATION)->setCurrentIndex(m_nOpcode);
    // The items follow the view types, so a stored mode selects its item;
    // an unknown mode shows no view.
    auto* draw = Get<QComboBox>(IDC_DRAW_MODE);
    draw->addItems({Text(IDS_DIGITAL), Text(IDS_LIST), Text(IDS_ANALOG)});
    if (m_nDrawMode < CPanePanel::DRAW_DIGITAL || m_nDrawMode > CPanePanel::DRAW_ANALOG)
        m_nDrawMode = -1;
    draw->setCurrentIndex(m_nDrawMode < draw->count() ? m_nDrawMode : -1);
    ShowModeControls(true);
    auto* time = Get<QComboBox>(IDC_TIME_MODE);
    time->addItems({Text(IDS_TIMING), Text(IDS_STATE)});
    time->setCurrentIndex(m_nTimeMode);
    for (CDecEdit* edit : {m_pEditFrom, m_pEditTo}) {
        edit->setFont(fixed);
        edit->SetNumber(0);
    }
    // An empty To field reads back as CListSelection::kLastRow, so "to the end" survives an empty
    // entry.
    m_pEditTo->SetEmptyValue(CListSelection::kLastRow);
    m_pEditTo->setToolTip(QStringLiteral("-1 or empty: the last row"));
    m_pEditMask->setFont(fixed);
    m_pEditMask->SetOperation(m_nOpcode);
    // A number out of range (0 among them) is dropped, never corrected into
    // another pattern.
    auto* pattern = Get<QSpinBox>(IDC_PATTERN);
    // Until RefreshPatternInfo sets the real count, the range is 1..1. Input that cannot be
    // accepted reverts to the previous value instead of being corrected.
    pattern->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    pattern->setRange(1, 1);
}

void CPaneDlg::ConnectControls()
{
    connect(Get<QComboBox>(IDC_DRAW_MODE), &QComboBox::activated, this, &CPaneDlg::OnDrawModeChanged);
    connect(Get<QComboBox>(IDC_TIME_MODE), &QComboBox::activated, this, &CPaneDlg::OnTimeModeChanged);
    // The mask edit hears of each new operation so it can fit its operands to it.
    connect(Get<QComboBox>(IDC_OPERATION), &QComboBox::activated, this, [this](int op) {
        m_nOpcode = op;
        m_pEditMask->SetOperation(op);
    });
    connect(Get<QComboBox>(IDC_LIST_FORMAT), &QComboBox::activated, this, [this](int format) {
        m_nListMode = format;
        m_pFrame->GetListView()->SetListFormat(format);
    });
    connect(Get<QSpinBox>(IDC_PATTERN), &QSpinBox::valueChanged, this, &CPaneDlg::OnPatternChanged);
    connect(Get<QAbstractButton>(IDC_APPLY), &QAbstractButton::clicked, this, &CPaneDlg::OnApply);
    connect(Get<QAbstractButton>(IDC_SIZE), &QAbstractButton::clicked, this, &CPaneDlg::OnSize);
    connect(Get<QAbstractButton>(IDC_CLOSE), &QAbstractButton::clicked, this, [this] { m_host.TogglePane(this); });
    connect(m_pEditFrom, &CDecEdit::FocusLost, this, &CPaneDlg::OnRangeFieldLeft);
    // Each step button is paired with the CDrawWnd member it calls on the current view; with no
    // current view, a click does nothing.
    const std::pair<int, void (CDrawWnd::*)()> steps[] = {{IDC_TIME_DEC, &CDrawWnd::TimeDec},
                                                          {IDC_TIME_INC, &CDrawWnd::TimeInc},
                                                          {IDC_VOLT_DEC, &CDrawWnd::VoltDec},
                                                          {IDC_VOLT_INC, &CDrawWnd::VoltInc}};
    for (const auto& [id, step] : steps) {
        connect(Get<QAbstractButton>(id), &QAbstractButton::clicked, this, [this, step = step] {
            if (CDrawWnd* view = m_pFrame->GetCurrentView())
                (view->*step)();
        });
    }
    connect(m_pEditTo, &CDecEdit::FocusLost, this, &CPaneDlg::OnRangeFieldLeft);
}

void CPaneDlg::ConnectFrame()
{
    connect(m_pFrame, &CDrawFrame::MaximizeToggled, this, &CPaneDlg::SetPanelHidden);
    connect(m_pFrame, &CDrawFrame::SelectionReported, this, &CPaneDlg::ReportSelection);
    connect(m_pFrame, &CDrawFrame::Modified, this, &CPaneDlg::MarkModified);
    connect(m_pFrame, &CDrawFrame::SavePodRequested, this, &CPaneDlg::SavePod);
    // Apply and the From/To range work on the list view's selection.
    connect(this, &CPaneDlg::OperationApplied, this, [this](int from, int to, int op, std::vector<uint32_t> operands) {
        m_pFrame->GetListView()->ApplyOperation(op, from, to, operands);
    });
    connect(this, &CPaneDlg::RowsSelected, this, [this](int from, int to) {
        // SelectRows clamps the range, so the fields show the rows actually selected. For example,
        // 5..1000 in a list of 200 rows shows 5 and the clamped last row, unless To asked for
        // kLastRow.
        if (const auto rows = m_pFrame->GetListView()->SelectRows(from, to)) {
            m_pEditFrom->SetNumber(rows->first);
            // "To the last row" stays so, also when more rows come.
            m_pEditTo->SetNumber(to == CListSelection::kLastRow ? to : rows->second);
        }
    });
}

bool CPaneDlg::HasListSelection() const
{
    return m_pFrame->GetListView()->HasSelection();
}

void CPaneDlg::FitLabel(int id)
{
    // A label wider in this font than its template place gets a smaller
    // size of the same font rather than being cut off.
    auto* label = Get<QLabel>(id);
    CDialogBuilder::ShrinkFontToFit(*label, label->text(), label->width());
}

void CPaneDlg::FitCombo(int id)
{
    // Likewise a combo's longest item in the room its arrow leaves.
    auto* combo = Get<QComboBox>(id);
    QString longest;
    // Items are measured in the combo's current font; on equal widths the earlier item is kept.
    for (int i = 0; i < combo->count(); ++i)
        if (combo->fontMetrics().horizontalAdvance(combo->itemText(i)) >
            combo->fontMetrics().horizontalAdvance(longest))
            longest = combo->itemText(i);
    CDialogBuilder::ShrinkFontToFit(*combo, longest, ComboTextRoom(*combo));
}

int CPaneDlg::ComboTextRoom(const QComboBox& combo)
{
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    // Only the width of the edit-field part counts, which is the combo's width less its arrow and
    // frame.
    return combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo).width();
}

void CPaneDlg::RedrawView(bool bRecalc)
{
    if (CDrawWnd* view = m_pFrame->GetCurrentView())
        view->Redraw(bRecalc);
}

void CPaneDlg::WatchEvents(QWidget& root)
{
    for (QWidget* child : root.findChildren<QWidget*>())
        child->installEventFilter(this);
}

// --- controller operations --------------------------------------------------

void CPaneDlg::SetCaption(const QString& text)
{
    // Only the strip above kHiddenPanelTop holds the title, so only it is repainted.
    m_strTitle = text;
    update(0, 0, width(), kHiddenPanelTop);
}

void CPaneDlg::SetSibling(CPaneDlg* pSibling)
{
    // A null sibling unlinks the frame from any partner.
    m_pFrame->SetPartner(pSibling ? pSibling->Frame() : nullptr);
}

void CPaneDlg::Attach(CBoard* pFirst, bool bRecords)
{
    // The source is attached first, because the frame's pods, the pattern controls and the time
    // mode below all read it.
    m_source.Attach(pFirst, bRecords);
    m_pFrame->SetPods(&m_source.Pods());
    if (bRecords)
        Get<QLabel>(IDC_PATTERN_CAPTION)->setText(Text(IDS_RECORDS));
    // Covers each id from the pattern caption through the pattern count: they show only outside a
    // pane of records and while the panel is shown.
    for (int id = IDC_PATTERN_CAPTION; id <= IDC_PATTERN_COUNT; ++id)
        Control(id)->setVisible(!bRecords && !m_bPanelHidden);
    // The timing view reads its time mode from the combo, so the bars
    // agree with what the combo shows from the start.
    if (m_source.IsStateOnly())
        ForceStateMode();
    else
        m_pFrame->GetTimingView()->SetStateMode(m_nTimeMode);
    // This follows the time-mode decision, because ShowModeControls reads whether the source is
    // state only.
    ShowModeControls(!m_bPanelHidden);
    RefreshPatternInfo();
    m_pFrame->GetListView()->SetListFormat(m_nListMode);
    // The mask edit gets one group per pod.
    m_pEditMask->SetGroups(m_source.GetPodCount());
}

void CPaneDlg::Reload(bool bModified)
{
    RefreshPatternInfo();
    // In any other draw mode, the enabled state of the time combo is left as it was.
    if (bModified)
        MarkModified();
    if (m_source.IsStateOnly())
        ForceStateMode();
    else if (m_nDrawMode == CPanePanel::DRAW_DIGITAL)
        Control(IDC_TIME_MODE)->setEnabled(true);
}

void CPaneDlg::ForceStateMode()
{
    // m_nChosenTimeMode is left alone, so the user's last choice is still on record.
    m_nTimeMode = CPanePanel::TIME_STATE;
    auto* time = Get<QComboBox>(IDC_TIME_MODE);
    time->setCurrentIndex(CPanePanel::TIME_STATE);
    time->setEnabled(false);
    m_pFrame->GetTimingView()->SetStateMode(m_nTimeMode);
}

void CPaneDlg::RefreshPatternInfo()
{
    const int count = m_source.RefreshPatternInfo();
    Get<QLabel>(IDC_PATTERN_COUNT)->setText(QString::number(count));
    auto* spin = Get<QSpinBox>(IDC_PATTERN);
    // Without the blocker, setting the range and value would fire OnPatternChanged and select the
    // pattern again.
    const QSignalBlocker quiet(spin);
    spin->setRange(1, std::max(1, count));
    // The source counts patterns from 0 and the spin box from 1. With 3 patterns and pattern 2,
    // the box shows 3 of 1..3. A count of 0 or 1 leaves the range 1..1 and the box disabled.
    spin->setValue(m_source.GetPattern() + 1);
    spin->setEnabled(count > 1);
    m_pFrame->RebuildChannels();
}

void CPaneDlg::SetActive(bool bActive)
{
    m_bActive = bActive;
    // repaint draws at once, so the title colour changes before any following work.
    repaint(0, 0, width(), kHiddenPanelTop);
}

bool CPaneDlg::TakeModified()
{
    // The views' flags are cleared, and the answer is the source's flag.
    m_pFrame->GetTimingView()->m_bModified = false;
    m_pFrame->GetListView()->m_bModified = false;
    return m_source.TakeModified();
}

void CPaneDlg::MarkModified()
{
    m_source.MarkModified();
}

void CPaneDlg::EnableClose(bool bEnable)
{
    Control(IDC_CLOSE)->setEnabled(bEnable);
}

void CPaneDlg::SetMaximized(bool bOn)
{
    m_bEnlarged = bOn;
    auto* button = Get<QAbstractButton>(IDC_SIZE);
    button->setIcon(CPictures::Icon(bOn ? CPictures::SIZE_DEC : CPictures::SIZE_INC));
    // The property follows the icon so it never names the other picture.
    button->setProperty("picture", static_cast<int>(bOn ? CPictures::SIZE_DEC : CPictures::SIZE_INC));
}

void CPaneDlg::SelectDrawMode(int nDrawMode)
{
    auto* draw = Get<QComboBox>(IDC_DRAW_MODE);
    // An out-of-range mode clears the combo. OnDrawModeChanged returns early when the index equals
    // the current mode.
    draw->setCurrentIndex(nDrawMode >= 0 && nDrawMode < draw->count() ? nDrawMode : -1);
    OnDrawModeChanged(draw->currentIndex());
}

int CPaneDlg::GetDataWidth() const
{
    int bits = 0;
    // Total bits over all pods; pods of 16 and 8 bits give 24.
    for (int pod = 0; pod < m_source.Pods().GetPodCount(); ++pod)
        bits += m_source.Pods().GetBits(pod);
    return bits;
}

int CPaneDlg::AskPod(int pod)
{
    // A given pod is returned as is. With fewer than two pods, 0 is returned without asking;
    // otherwise a dialog asks, and cancelling gives -1.
    if (pod >= 0)
        return pod;
    if (m_source.GetPodCount() < 2)
        return 0;
    CPodSelectDlg dialog(m_source.GetPodCount(), m_strTitle, this);
    return dialog.exec() == QDialog::Accepted ? dialog.GetPod() : -1;
}

bool CPaneDlg::OpenFile(const char* path)
{
    const int pod = AskPod(-1);
    // OpenFile always asks, and a cancelled choice fails before the source is touched.
    if (pod < 0 || !m_source.OpenFile(pod, path))
        return false;
    RefreshPatternInfo();
    return true;
}

bool CPaneDlg::Save(int pod, bool bSaveAs)
{
    pod = AskPod(pod);
    // A cancelled choice (-1) makes the save fail.
    return pod >= 0 && m_source.SavePod(pod, bSaveAs);
}

// --- frame operations ---------------------------------------------------------

void CPaneDlg::SetPanelHidden(bool bHidden)
{
    // Only a real change goes on; repeated calls do nothing.
    if (bHidden == m_bPanelHidden)
        return;
    m_bPanelHidden = bHidden;
    for (int id = IDC_DRAW_MODE; id <= IDC_PATTERN_COUNT; ++id) {
        // The pattern selector stays hidden in a pane of records.
        const bool bRecordControl = id >= IDC_PATTERN_CAPTION;
        // Ids without a control are skipped, and pattern controls stay hidden in a pane of
        // records.
        if (QWidget* control = Control(id))
            control->setVisible(!bHidden && !(bRecordControl && m_source.IsRecords()));
    }
    ShowModeControls(!bHidden);
    // Hidden, the panel leaves only the title strip, and the frame moves up to kHiddenPanelTop.
    m_nFrameTop = bHidden ? kHiddenPanelTop : m_nPanelTop;
    PlaceFrame();
    update();
}

void CPaneDlg::ReportSelection(int kind, int row)
{
    // Kind 1 puts row into both fields, kinds 2 and up only into To, and kind 0 changes no number.
    // Only kind 3 makes both fields read-only; every other kind makes them editable again.
    if (kind == 1)
        m_pEditFrom->SetNumber(row);
    if (kind >= 1)
        m_pEditTo->SetNumber(row);
    m_pEditFrom->setReadOnly(kind == 3);
    m_pEditTo->setReadOnly(kind == 3);
}

// --- control handlers ----------------------------------------------------------

void CPaneDlg::OnDrawModeChanged(int index)
{
    // Choosing the mode already shown does nothing.
    if (index == m_nDrawMode)
        return;
    m_nDrawMode = index;
    m_pFrame->SetViewType(index);
    ShowModeControls(!m_bPanelHidden);
}

void CPaneDlg::ShowModeControls(bool bShow)
{
    // Only a pane with boards that are not state only has a time base; CPanePanel decides from
    // this and the draw mode which controls show.
    const bool bTimeBase = m_source.GetBoards() && !m_source.IsStateOnly();
    const auto mode = CPanePanel::ForDrawMode(m_nDrawMode, bTimeBase);
    Control(IDC_LIST_FORMAT)->setVisible(bShow && mode.bListFormat);
    Control(IDC_TIME_DEC)->setVisible(bShow && mode.bTimeButtons);
    Control(IDC_TIME_INC)->setVisible(bShow && mode.bTimeButtons);
    Control(IDC_VOLT_DEC)->setVisible(bShow && mode.bVoltButtons);
    Control(IDC_VOLT_INC)->setVisible(bShow && mode.bVoltButtons);
    // The time combo's enabled state follows the mode even while the panel is hidden.
    Control(IDC_TIME_MODE)->setEnabled(mode.bTimeModeEnabled);
}

void CPaneDlg::OnTimeModeChanged(int index)
{
    m_nTimeMode = index;
    // A user choice is recorded in m_nChosenTimeMode too, unlike ForceStateMode.
    m_nChosenTimeMode = index;
    m_pFrame->GetTimingView()->SetStateMode(index);
}

void CPaneDlg::OnPatternChanged(int value)
{
    // The spin value from 1 becomes the source's pattern from 0; the view is recalculated only if
    // the source took the change.
    if (m_source.SelectPattern(value - 1))
        RedrawView(true);
}

void CPaneDlg::OnApply()
{
    // Moving the focus to the frame first lets a From/To field being edited lose focus, which can
    // select its rows before the numbers are read.
    if (m_pFrame)
        m_pFrame->setFocus();
    const auto operands = m_pEditMask->GetOperands();
    emit OperationApplied(m_pEditFrom->GetNumber(), m_pEditTo->GetNumber(), m_nOpcode,
                          std::vector<uint32_t>(operands.begin(), operands.end()));
    // The list view repaints its own changes; any other view is redrawn without recalculation.
    if (m_pFrame->GetCurrentView() != m_pFrame->GetListView())
        RedrawView(false);
}

void CPaneDlg::OnRangeFieldLeft()
{
    // Equal From and To select nothing.
    if (m_pEditFrom->GetNumber() != m_pEditTo->GetNumber())
        emit RowsSelected(m_pEditFrom->GetNumber(), m_pEditTo->GetNumber());
}

void CPaneDlg::OnSize()
{
    // The flag is toggled first, so the host is told the new state.
    SetMaximized(!m_bEnlarged);
    m_host.SetSinglePane(m_bEnlarged);
}

void CPaneDlg::Activate()
{
    if (m_bActive)
        return;
    SetActive(true);
    // The focus moves only when the pane has none or the application's focus is outside it, so a
    // focused child keeps it.
    if (!focusWidget() || !isAncestorOf(QApplication::focusWidget()))
        setFocus();
    m_host.SetActivePane(this);
}

// --- window events -------------------------------------------------------------

void CPaneDlg::PlaceTitleButtons()
{
    // For a width of 300, close sits at x 283 and size at x 268.
    const int closeX = width() - kCloseInset - kTitleButton;
    Control(IDC_CLOSE)->setGeometry(closeX, 2, kTitleButton, kTitleButton);
    Control(IDC_SIZE)->setGeometry(closeX - kSizeOffset, 2, kTitleButton, kTitleButton);
}

void CPaneDlg::PlaceFrame()
{
    if (m_pFrame)
        m_pFrame->setGeometry(0, m_nFrameTop, width(), std::max(0, height() - m_nFrameTop));
}

void CPaneDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceTitleButtons();
    PlaceFrame();
}

void CPaneDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // For a width of 300, the strip runs from x 10 across 255 pixels.
    const QRect title(kTitleLeft, 0, width() - kTitleLeft - kTitleRight, kTitleHeight);
    // White lines at 5 and 9 and grey lines at 7 and 11 give the strip its grooved look.
    for (int y : {5, 9}) {
        painter.setPen(QColor(255, 255, 255));
        painter.drawLine(title.left(), y, title.right(), y);
    }
    for (int y : {7, 11}) {
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(title.left(), y, title.right(), y);
    }
    if (m_strTitle.isEmpty())
        return;
    // The title text sits on the panel's colour, over the lines.
    const QRect text = painter.fontMetrics().boundingRect(title, Qt::AlignCenter, m_strTitle);
    // Filling the text's box with the window colour blanks the lines behind the title.
    painter.fillRect(text, palette().window());
    painter.setPen(m_bActive ? kTitleActive : QColor(0, 0, 0));
    painter.drawText(title, Qt::AlignCenter, m_strTitle);
}

void CPaneDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click in the title strip works like the size button.
    if (event->position().y() < kHiddenPanelTop)
        OnSize();
    else
        QWidget::mouseDoubleClickEvent(event);
}

void CPaneDlg::mousePressEvent(QMouseEvent* event)
{
    // A press on the pane itself activates it before the default handling.
    Activate();
    QWidget::mousePressEvent(event);
}

void CPaneDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        ShowHelp();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Apply is the default button.
        if (!IsAcceleratorKey(*event))
            Get<QAbstractButton>(IDC_APPLY)->click();
        return;
    case Qt::Key_Escape:
        return; // never closes the pane
    default:
        QWidget::keyPressEvent(event);
    }
}

void CPaneDlg::ShowHelp()
{
    // The topic follows the control id of the focused widget or its nearest tagged ancestor, and 0
    // when there is none.
    Platform().ShowHelpTopic(CPanePanel::HelpTopic(ControlIdOf(QApplication::focusWidget())));
}

bool CPaneDlg::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Clicks on any watched child activate the pane but are not consumed.
        Activate();
        break;
    case QEvent::ShortcutOverride:
        // F2 to F12 and keys held with Shift or Ctrl reach the main
        // window's accelerators before any control of the pane.
        if (IsAcceleratorKey(*static_cast<QKeyEvent*>(event))) {
            // Ignoring a ShortcutOverride lets the shortcut fire, and returning true keeps the
            // child from taking the key.
            event->ignore();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1) {
            ShowHelp();
            return true;
        }
        // They move nowhere in the panel either.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && IsAcceleratorKey(*key))
            return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool CPaneDlg::ChooseComboItem(int id, int value)
{
    auto* combo = Get<QComboBox>(id);
    // An id out of range or a disabled combo changes nothing; the answer is then whether the value
    // is already shown, so asking for the current item still succeeds.
    if (value < 0 || value >= combo->count() || !combo->isEnabled())
        return value == combo->currentIndex();
    combo->setCurrentIndex(value);
    // Emitting activated runs the same handler as a user's choice.
    emit combo->activated(value);
    return true;
}

bool CPaneDlg::SetDrawMode(int value)
{
    return ChooseComboItem(IDC_DRAW_MODE, value);
}

bool CPaneDlg::SetListMode(int value)
{
    return ChooseComboItem(IDC_LIST_FORMAT, value);
}

bool CPaneDlg::SetTimingMode(int value)
{
    // A pane without a time base stays in State mode.
    return ChooseComboItem(IDC_TIME_MODE, value);
}

bool CPaneDlg::SetOpcode(int value)
{
    return ChooseComboItem(IDC_OPERATION, value);
}

bool CPaneDlg::HasBoard() const
{
    return m_source.GetBoards() != nullptr;
}

int CPaneDlg::GetBoardType() const
{
    // Without a board the type is 0.
    return HasBoard() ? m_source.GetBoards()->m_nType : 0;
}

std::string CPaneDlg::GetBoardName() const
{
    if (!HasBoard())
        return {};
    const char* model = m_source.GetBoards()->m_szModel;
    // The model field may fill its array without a terminator, so strnlen stops at the array's
    // size.
    return std::string(model, strnlen(model, sizeof m_source.GetBoards()->m_szModel));
}

} // namespace varnel
