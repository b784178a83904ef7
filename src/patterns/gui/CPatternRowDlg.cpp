#include "patterns/gui/CPatternRowDlg.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <climits>

#include "data/CPatternItem.h"
#include "patterns/CPatternListEditor.h"
#include "platform/ParseInteger.h"
#include "platform/gui/CTextSpin.h"
#include "resources/CDialogTemplates.h"

namespace varnel {

namespace {

const QColor kHighlight(0, 128, 128);

// The number in a field of digits; a number too large for a length is cut.
int FieldNumber(const QString& text)
{
    const std::string digits = text.toStdString();
    return static_cast<int>(std::clamp<int64_t>(ParseInteger(digits, 10).nValue, 0, INT_MAX));
}

} // namespace

CPatternRowDlg::CPatternRowDlg(CPatternListEditor& editor, int position, QWidget* parent)
    : QWidget(parent), m_builder(*this), m_pEditor(&editor), m_nPosition(position)
{
    m_builder.Substitute(IDC_LENGTH, [this](QWidget& host) { return m_pLength = new CTextSpin(&host); });
    m_builder.Substitute(IDC_ITERATION, [this](QWidget& host) { return m_pIteration = new CTextSpin(&host); });
    m_builder.Build(CDialogTemplates::IDD_PATTERN_ROW);
    // The list gives the row its height (14 units, less than the template).
    setMinimumSize(0, 0);
    // Inside the list the row would take the list's roles; it paints its
    // own background, in the highlight colour while selected.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    setAutoFillBackground(true);
    Fill();

    SetStepper(*m_pLength, &CPatternRowModel::StepLength, &CPatternRowModel::GetLength);
    connect(m_pLength, &QAbstractSpinBox::editingFinished, this, &CPatternRowDlg::LeaveLength);
    SetStepper(*m_pIteration, &CPatternRowModel::StepIteration, &CPatternRowModel::GetIteration);
    connect(m_pIteration, &QAbstractSpinBox::editingFinished, this, [this] {
        if (m_pEditor)
            m_pEditor->Row(m_nPosition).SetIteration(FieldNumber(m_pIteration->text()));
    });
    connect(m_builder.Get<QCheckBox>(IDC_ENABLE), &QCheckBox::toggled, this, [this](bool checked) {
        if (m_pEditor)
            m_pEditor->Row(m_nPosition).SetEnabled(checked);
    });
    WatchClicks();
}

CPatternRowDlg::~CPatternRowDlg()
{
    // Closing moves the focus, and a field that loses it says its editing
    // finished: by the time the base class closes the row, its members are gone.
    disconnect(m_pLength, nullptr, this, nullptr);
    disconnect(m_pIteration, nullptr, this, nullptr);
}

void CPatternRowDlg::SetStepper(CTextSpin& field, void (CPatternRowModel::*step)(int, int),
                                int (CPatternRowModel::*get)() const)
{
    field.SetDigitsOnly(true);
    field.SetStepper([this, step, get](const QString& text, int steps) {
        if (!m_pEditor)
            return text;
        CPatternRowModel& row = m_pEditor->Row(m_nPosition);
        (row.*step)(FieldNumber(text), steps);
        return QString::number((row.*get)());
    });
}

void CPatternRowDlg::Fill()
{
    CPatternRowModel& row = m_pEditor->Row(m_nPosition);
    m_builder.Get<QCheckBox>(IDC_ENABLE)->setChecked(row.IsEnabled());
    m_builder.Get<QLabel>(IDC_INDEX)->setText(QString::number(m_nPosition + 1));
    // A long title gives way in its middle; the kind and repetitions stay.
    auto* title = m_builder.Get<QLabel>(IDC_TITLE);
    const QString details = QStringLiteral(" ") + QString::fromStdString(row.Details());
    const QFontMetrics metrics(title->font());
    const int room = std::max(0, title->contentsRect().width() - metrics.horizontalAdvance(details));
    title->setText(metrics.elidedText(QString::fromStdString(row.Item().m_szTitle), Qt::ElideMiddle, room) + details);
    title->setToolTip(QString::fromStdString(row.Caption()));
    m_pLength->SetText(QString::number(row.GetLength()));
    m_pIteration->SetText(QString::number(row.GetIteration()));
    ShowLengthFit();
}

void CPatternRowDlg::ShowLengthFit()
{
    const std::optional<int64_t> fit = m_pEditor ? m_pEditor->SamplesThatFit(m_nPosition) : std::nullopt;
    m_pLength->setStyleSheet(fit ? QStringLiteral("background: #ffd0d0") : QString());
    m_pLength->setToolTip(fit ? QStringLiteral("Too long for the board: its memory holds %1 samples of this pattern; "
                                               "Generate loads only those.")
                                    .arg(*fit)
                              : QString());
}

void CPatternRowDlg::LeaveLength()
{
    if (!m_pEditor)
        return;
    CPatternRowModel& row = m_pEditor->Row(m_nPosition);
    row.LeaveLength(FieldNumber(m_pLength->text()));
    m_pLength->SetText(QString::number(row.GetLength()));
    ShowLengthFit();
}

void CPatternRowDlg::CommitLength()
{
    // Only a typed number is rounded: a length the row merely shows stays.
    if (m_pEditor && m_pLength->text() != QString::number(m_pEditor->Row(m_nPosition).GetLength()))
        LeaveLength();
}

void CPatternRowDlg::SetSelected(bool selected)
{
    m_bSelected = selected;
    const QPalette& list = parentWidget()->palette();
    QPalette colours = palette();
    colours.setColor(QPalette::Window, selected ? kHighlight : list.color(QPalette::Button));
    setPalette(colours);
    // The texts on the highlight are white; the controls keep their colours.
    for (int id : {IDC_INDEX, IDC_TITLE}) {
        QWidget* label = Control(id);
        QPalette text = label->palette();
        text.setColor(QPalette::WindowText, selected ? QColor(Qt::white) : list.color(QPalette::WindowText));
        label->setPalette(text);
    }
}

void CPatternRowDlg::WatchClicks()
{
    // Clicks on the row's controls select the row as well.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool CPatternRowDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && !m_bSelected)
        emit Clicked(m_nPosition);
    return QWidget::eventFilter(watched, event);
}

} // namespace varnel
