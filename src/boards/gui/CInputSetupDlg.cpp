/*
 * Edits a chain of input boards one at a time, with the dialog's controls built from a template
 * and the values held in a working model (m_model). The constructor puts stepping number fields in
 * place before building the template. It then fills the choice lists and shows board 0. Changing
 * boards first takes the shown controls into the model's record (TakeControls), then shows the new
 * board, and accept does the same before WriteBack. The fields m_nShown, m_nMaxSamples and
 * m_nTotalRecords are shared state: OnBoardModeChanged recomputes the maximum samples, ShowTotal
 * derives the record count from it, and the step handlers and the trigger-fit note read both.
 */
#include "boards/gui/CInputSetupDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <climits>

#include "boards/CInputBoard.h"
#include "platform/Format.h"
#include "platform/IPlatform.h"
#include "platform/gui/CStepSpinBox.h"
#include "resources/CommandIds.h"

namespace varnel {

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// An unsigned setting as a number field shows it.
int FieldValue(unsigned value)
{
    // QSpinBox holds an int, so larger values stop at INT_MAX: 3000000000 shows as 2147483647,
    // while 5000 passes unchanged.
    return static_cast<int>(std::min<unsigned>(value, INT_MAX));
}

} // namespace

// The value F1 passes to ShowHelpTopic in keyPressEvent.
const int CInputSetupDlg::HelpTopic = 0x10000 + cmd::kSetupInput;

CInputSetupDlg::CInputSetupDlg(CInputBoard* first, QWidget* parent) : QDialog(parent), m_model(first), m_builder(*this)
{
    // Runs before Build so the template's number fields come out as CStepSpinBox; Spin() uses
    // qobject_cast and gets null for any other widget.
    MakeNumberFields();
    m_builder.Build(CDialogTemplates::IDD_INPUT_SETUP);
    // With no boards the lists stay empty and no handler is connected; accept then skips
    // TakeControls and WriteBack.
    if (m_model.Count() == 0)
        return;
    FillLists();
    // The signals are connected only after the first board is shown, so the setValue calls in
    // ShowBoard cannot run ShowTriggerFit before OnBoardModeChanged has set m_nMaxSamples.
    ShowBoard(0);

    // activated fires only on a user's choice, not on setCurrentIndex, so SelectItem and
    // SelectValue never re-enter these handlers.
    connect(m_builder.Get<QComboBox>(IDC_BOARD), &QComboBox::activated, this, &CInputSetupDlg::OnBoardChosen);
    connect(m_builder.Get<QComboBox>(IDC_BOARD_MODE), &QComboBox::activated, this, &CInputSetupDlg::OnBoardModeChanged);
    connect(m_builder.Get<QComboBox>(IDC_CLOCK), &QComboBox::activated, this, &CInputSetupDlg::OnClockChanged);
    connect(m_builder.Get<QAbstractButton>(IDC_MULTIPLE_RECORD), &QAbstractButton::clicked, this,
            &CInputSetupDlg::OnMultipleRecordClicked);
    // Only leaving the field clamps it; typing and stepping only update the note, through
    // valueChanged below.
    connect(Spin(IDC_POST_TRIGGER), &QAbstractSpinBox::editingFinished, this, &CInputSetupDlg::OnPostTriggerLeft);
    // Both fields rerun the note on every change, including the setValue calls of later
    // ShowSettings and the clamp in OnPostTriggerLeft.
    for (int id : {IDC_PRETRIGGER, IDC_POST_TRIGGER})
        connect(Spin(id), &QSpinBox::valueChanged, this, &CInputSetupDlg::ShowTriggerFit);
}

void CInputSetupDlg::MakeNumberFields()
{
    // The number fields take any number as typed (it is cut when taken);
    // their arrows step by the dialog's own rules.
    for (int id : {IDC_NUMBER, IDC_PRETRIGGER, IDC_POST_TRIGGER, IDC_TIMEOUT}) {
        // The range covers every non-negative int, so a typed value is not cut by the field; only
        // the step handlers set in FillLists apply limits.
        m_builder.Substitute(id, [](QWidget& host) {
            auto* spin = new CStepSpinBox(&host);
            spin->setRange(0, INT_MAX);
            return spin;
        });
    }
}

void CInputSetupDlg::FillLists()
{
    FillList(IDC_BOARD, CInputSetupModel::Boards(m_model.Count()));
    // A single board leaves the board list disabled on item 0.
    Enable(IDC_BOARD, m_model.Count() > 1);
    FillList(IDC_TRANSFER, CInputSetupModel::Transfers());
    FillList(IDC_BOARD_MODE, m_model.BoardModes());
    FillList(IDC_SOURCE, CInputSetupModel::TriggerSources());
    FillList(IDC_CLOCK, m_model.ClockSources());
    SelectItem(IDC_BOARD, 0);

    // Qt shows the special text while the value equals the minimum, so a timeout of 0 reads as
    // TimeoutText(0).
    Spin(IDC_TIMEOUT)->setSpecialValueText(Text(CInputSetupModel::TimeoutText(0)));
    Spin(IDC_TIMEOUT)->SetStepHandler(&CInputSetupModel::StepTimeout);
    Spin(IDC_PRETRIGGER)->SetStepHandler([this](int value, int steps) {
        // Steps are bounded by the shown board's m_nMaxSamples, which is read at each step, and
        // the result is clamped to the field's int range.
        return FieldValue(CInputSetupModel::StepPretrigger(value, steps, m_nMaxSamples));
    });
    Spin(IDC_POST_TRIGGER)->SetStepHandler([this](int value, int steps) {
        // The granularity is looked up at each step, so it follows the board shown at that moment.
        const int granularity = m_model.Record(m_nShown).nGranularity;
        return FieldValue(CInputSetupModel::StepPostTrigger(value, steps, granularity, m_nMaxSamples));
    });
    Spin(IDC_NUMBER)->SetStepHandler([this](int value, int steps) {
        // Bounded by the count ShowTotal last computed.
        return CInputSetupModel::StepNumber(value, steps, m_nTotalRecords);
    });
}

// --- showing a board ---------------------------------------------------------------

void CInputSetupDlg::ShowBoard(int n)
{
    // Set first, because every helper and handler called below reads m_nShown.
    m_nShown = n;
    const CInputSetupRecord& r = m_model.Record(n);
    const bool bMaster = m_model.MasterControlsEnabled(n);
    EnableMasterControls(bMaster);
    ShowFigures(r);
    ShowSettings(r);
    ShowMultipleRecord(r, bMaster);
    // These two run last because they read the lists just selected; OnBoardModeChanged also
    // applies the selected width to the record and recomputes the memory, total and note.
    OnClockChanged();
    OnBoardModeChanged();
}

void CInputSetupDlg::EnableMasterControls(bool bMaster)
{
    // Pre Trigger is enabled here, but ShowMultipleRecord runs later and can disable it again
    // while Multiple Record is checked.
    for (int id : {IDC_CONTINUOUS, IDC_ONE_SHOT, IDC_SOURCE, IDC_POSITIVE, IDC_NEGATIVE, IDC_CLOCK, IDC_PRETRIGGER,
                   IDC_POST_TRIGGER, IDC_TIMEOUT, IDC_TRANSFER, IDC_BOARD_MODE})
        Enable(id, bMaster);
}

void CInputSetupDlg::ShowFigures(const CInputSetupRecord& r)
{
    SetText(IDC_MODEL, r.strModel);
    SetText(IDC_ROLE, CInputSetupModel::RoleText(r.bSlave));
    const auto [index, segment] = CInputSetupModel::IndexTexts(r.nIoIndex, r.nSegment);
    SetText(IDC_INDEX, index);
    SetText(IDC_SEGMENT, segment);
    SetText(IDC_SIGNAL_TYPE, CInputSetupModel::SignalTypeText(r.nSignalType));
}

void CInputSetupDlg::ShowSettings(const CInputSetupRecord& r)
{
    // Refilled for each board because the range choices depend on its signal type.
    FillList(IDC_INPUT_RANGE, CInputSetupModel::InputRanges(r.nSignalType));
    SelectValue(IDC_INPUT_RANGE, r.nInputRange);
    SelectValue(IDC_TRANSFER, r.nTransfer);
    SelectItem(IDC_BOARD_MODE, CInputSetupModel::BoardModeItem(r.nWidthCode));
    // Loop 0 means continuous; any other value means one shot.
    Check(r.nLoop == 0 ? IDC_CONTINUOUS : IDC_ONE_SHOT, true);
    SelectValue(IDC_SOURCE, r.nTriggerSource);
    // Slope 1 means positive; any other value means negative.
    Check(r.nTriggerSlope == 1 ? IDC_POSITIVE : IDC_NEGATIVE, true);
    Spin(IDC_PRETRIGGER)->setValue(FieldValue(static_cast<unsigned>(r.nPretrigger)));
    Spin(IDC_POST_TRIGGER)->setValue(FieldValue(r.nPostTrigger));
    // A negative timeout shows as 0, the special text.
    Spin(IDC_TIMEOUT)->setValue(std::max(r.nTimeout, 0));
    SelectValue(IDC_CLOCK, r.nClock);
    // The edge of the record: an edge chosen before another board was shown stays.
    Enable(IDC_RISING, m_model.EdgeEnabled(m_nShown));
    Enable(IDC_FALLING, m_model.EdgeEnabled(m_nShown));
    // The code 128 selects falling; any other code selects rising.
    Check(r.nClockEdge == 128 ? IDC_FALLING : IDC_RISING, true);
    // Shown as decimal text; TakeControls reads the text back unparsed for the model.
    SetText(IDC_EXT_DELAY, std::to_string(r.nExtDelay));
    SetText(IDC_EXT_RATE, std::to_string(r.nExtRate));
}

void CInputSetupDlg::ShowMultipleRecord(const CInputSetupRecord& r, bool bMaster)
{
    // The controls are there only for a board that can take several records,
    // so that a Pre Trigger they disable never stays disabled for no visible reason.
    const bool bCapable = r.nMultiCap != 0;
    for (int id : {IDC_MULTIPLE_RECORD, IDC_NUMBER, IDC_TOTAL})
        m_builder.Control(id)->setVisible(bCapable);
    Enable(IDC_MULTIPLE_RECORD, bCapable && bMaster);
    // A capable board with a count of 1 shows the box unchecked; 2 or more shows it checked.
    Check(IDC_MULTIPLE_RECORD, bCapable && r.nRecordCount >= 2);
    // A board without the capability shows 1; a negative count shows 0.
    Spin(IDC_NUMBER)->setValue(bCapable ? std::max(r.nRecordCount, 0) : 1);
    // Called directly because setChecked does not emit clicked, so the enabling would otherwise
    // keep the previous board's state.
    OnMultipleRecordClicked();
}

// --- the handlers -------------------------------------------------------------------

void CInputSetupDlg::OnBoardChosen(int item)
{
    // Re-choosing the shown board would take and reshow it for nothing; out-of-range items are
    // ignored.
    if (item == m_nShown || item < 0 || item >= m_model.Count())
        return;
    // Taken before the switch; otherwise the edits to the board being left would be lost.
    TakeControls();
    ShowBoard(item);
}

void CInputSetupDlg::OnBoardModeChanged()
{
    // A reference: ApplyBoardMode changes the working record at once, not at TakeControls; with no
    // selection the record keeps its width.
    CInputSetupRecord& r = m_model.Record(m_nShown);
    if (const auto widthCode = SelectedValue(IDC_BOARD_MODE))
        CInputSetupModel::ApplyBoardMode(r, *widthCode);
    SetText(IDC_DATA_WIDTH, std::to_string(r.nBits));
    // Recomputed after the mode is applied; ShowTotal and ShowTriggerFit both depend on it, so it
    // must be set before they run.
    m_nMaxSamples = CInputSetupModel::MaxSamples(r);
    SetText(IDC_MEMORY, CInputSetupModel::MemoryText(m_nMaxSamples));
    ShowTotal();
    ShowTriggerFit();
}

void CInputSetupDlg::OnClockChanged()
{
    // External clock fields need both master control and a clock that allows them; no selection
    // passes -1.
    const bool bExternal = m_model.MasterControlsEnabled(m_nShown) &&
                           CInputSetupModel::ExtClockEnabled(SelectedValue(IDC_CLOCK).value_or(-1));
    Enable(IDC_EXT_DELAY, bExternal);
    Enable(IDC_EXT_RATE, bExternal);
}

CInputSetupDlg::~CInputSetupDlg()
{
    // Closing the dialog moves the focus, and a spin box that loses it says
    // its editing finished: by the time the base class closes it, the members
    // that handler uses are gone.
    disconnect(Spin(IDC_POST_TRIGGER), nullptr, this, nullptr);
}

void CInputSetupDlg::OnMultipleRecordClicked()
{
    const bool bMultiple = IsChecked(IDC_MULTIPLE_RECORD);
    Enable(IDC_NUMBER, bMultiple);
    // Pre Trigger is off while several records are taken, and otherwise follows master control.
    Enable(IDC_PRETRIGGER, !bMultiple && m_model.MasterControlsEnabled(m_nShown));
}

void CInputSetupDlg::OnPostTriggerLeft()
{
    CStepSpinBox* post = Spin(IDC_POST_TRIGGER);
    // For example, with a maximum of 4096 a typed 5000 becomes 4096, and ShowTotal then counts
    // from the clamped depth.
    if (post->value() > m_nMaxSamples)
        post->setValue(m_nMaxSamples);
    ShowTotal();
}

void CInputSetupDlg::ShowTriggerFit()
{
    auto* note = m_builder.Get<QLabel>(IDC_PRETRIGGER_NOTE);
    const unsigned pre = static_cast<unsigned>(Spin(IDC_PRETRIGGER)->value());
    const unsigned post = static_cast<unsigned>(Spin(IDC_POST_TRIGGER)->value());
    // Holds a value only when the pretrigger does not leave room for the post-trigger samples;
    // that value is the number of samples left.
    const std::optional<unsigned> left = CInputSetupModel::PostTriggerLeft(pre, post, m_nMaxSamples);
    note->setText(left ? QStringLiteral("Too large") : QStringLiteral("Samples"));
    note->setStyleSheet(left ? QStringLiteral("color: #c00000; font-weight: bold") : QString());
    note->setToolTip(left ? Text(Format("This pretrigger leaves %u of the %u Post Trigger samples in the board's "
                                        "memory of %d samples.",
                                        *left, post, m_nMaxSamples))
                          : QString());
}

void CInputSetupDlg::ShowTotal()
{
    // The records of the post-trigger depth the memory holds; a Number
    // above them comes down to them.
    m_nTotalRecords =
        CInputSetupModel::TotalRecords(m_nMaxSamples, static_cast<unsigned>(Spin(IDC_POST_TRIGGER)->value()));
    SetText(IDC_TOTAL, std::to_string(m_nTotalRecords));
    CStepSpinBox* number = Spin(IDC_NUMBER);
    // For example, a total of 3 brings a Number of 5 down to 3, while a total of 0 brings it to 1,
    // never to 0.
    if (number->value() > m_nTotalRecords)
        number->setValue(std::max(m_nTotalRecords, 1));
}

// --- taking the controls and OK ------------------------------------------------------------

void CInputSetupDlg::TakeControls()
{
    // The number fields travel as the text typed and the lists as optional values (empty with no
    // selection); the model reads and checks them in Take.
    CInputSetupEntry e;
    e.nInputRange = SelectedValue(IDC_INPUT_RANGE);
    e.nTransfer = SelectedValue(IDC_TRANSFER);
    e.nWidthCode = SelectedValue(IDC_BOARD_MODE);
    e.bMultipleRecord = IsChecked(IDC_MULTIPLE_RECORD);
    e.strNumber = Spin(IDC_NUMBER)->text().toStdString();
    e.bContinuous = IsChecked(IDC_CONTINUOUS);
    e.nTriggerSource = SelectedValue(IDC_SOURCE);
    e.bPositive = IsChecked(IDC_POSITIVE);
    e.strPretrigger = Spin(IDC_PRETRIGGER)->text().toStdString();
    e.strPostTrigger = Spin(IDC_POST_TRIGGER)->text().toStdString();
    e.strTimeout = Spin(IDC_TIMEOUT)->text().toStdString();
    e.nClock = SelectedValue(IDC_CLOCK);
    e.bRising = IsChecked(IDC_RISING);
    e.strExtDelay = m_builder.Get<QLineEdit>(IDC_EXT_DELAY)->text().toStdString();
    e.strExtRate = m_builder.Get<QLineEdit>(IDC_EXT_RATE)->text().toStdString();
    m_model.Take(m_nShown, e);
    // For board 0 the field is reset to what ReadUnsigned reads from its text, clamped to the
    // field's int range.
    if (m_nShown == 0)
        Spin(IDC_PRETRIGGER)->setValue(FieldValue(CInputSetupModel::ReadUnsigned(e.strPretrigger)));
}

void CInputSetupDlg::accept()
{
    if (m_model.Count() > 0) {
        TakeControls();
        // The records are written back before QDialog::accept ends the dialog as Accepted.
        m_model.WriteBack();
    }
    QDialog::accept();
}

void CInputSetupDlg::keyPressEvent(QKeyEvent* event)
{
    // F1 is handled here and not passed on to the base class.
    if (event->key() == Qt::Key_F1) {
        Platform().ShowHelpTopic(HelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- control access ------------------------------------------------------------------------

void CInputSetupDlg::FillList(int id, const std::vector<CSetupChoice>& choices)
{
    auto* combo = m_builder.Get<QComboBox>(id);
    // Cleared first so that refilling for each board does not add to the old items; each item's
    // value is kept as its data for SelectedValue.
    combo->clear();
    for (const CSetupChoice& c : choices)
        combo->addItem(Text(c.strText), c.nValue);
}

void CInputSetupDlg::SelectItem(int id, int item)
{
    // An item the list does not have leaves it without a selection.
    auto* combo = m_builder.Get<QComboBox>(id);
    // Index -1 clears the selection.
    combo->setCurrentIndex(item >= 0 && item < combo->count() ? item : -1);
}

void CInputSetupDlg::SelectValue(int id, int value)
{
    // A clock shows its name; another value the list lacks its number.
    const bool bClock = id == IDC_CLOCK && value >= 0 && value < CInputBoard::ClockCount;
    const QString name = bClock ? QString::fromUtf8(CInputBoard::s_aClocks[value].szName) : QString::number(value);
    CDialogBuilder::SelectValueInForce(*m_builder.Get<QComboBox>(id), value, name);
}

std::optional<int> CInputSetupDlg::SelectedValue(int id) const
{
    auto* combo = m_builder.Get<QComboBox>(id);
    // An empty result tells "nothing selected" apart from the value 0.
    if (combo->currentIndex() < 0)
        return std::nullopt;
    return combo->currentData().toInt();
}

void CInputSetupDlg::Check(int id, bool bChecked)
{
    m_builder.Get<QAbstractButton>(id)->setChecked(bChecked);
}

bool CInputSetupDlg::IsChecked(int id) const
{
    return m_builder.Get<QAbstractButton>(id)->isChecked();
}

void CInputSetupDlg::SetText(int id, const std::string& text)
{
    // Only labels and line edits take text; any other control is left unchanged.
    QWidget* control = m_builder.Control(id);
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(Text(text));
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(Text(text));
}

void CInputSetupDlg::Enable(int id, bool bEnabled)
{
    m_builder.Control(id)->setEnabled(bEnabled);
}

CStepSpinBox* CInputSetupDlg::Spin(int id) const
{
    // Null for an id that was not substituted in MakeNumberFields.
    return qobject_cast<CStepSpinBox*>(m_builder.Control(id));
}

} // namespace varnel
