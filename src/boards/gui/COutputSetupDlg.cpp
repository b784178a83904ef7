/*
 * Shows one board of the output chain at a time, inside the pattern-list dialog whose editor,
 * buttons and builder it uses. The constructor puts text-spin fields in place for the two levels
 * and the loop count, sets the editor's capacity, builds the template and shows board 0. ReadForm
 * collects the shown board's settings, and they are stored into the model's copy when the board
 * changes and on OK. Changing boards also replaces the editor's rows with the new board's
 * patterns. UpdateEnabling decides which controls are enabled from whether the board is editable,
 * its level type and the selected trigger source and clock.
 */
#include "boards/gui/COutputSetupDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

#include "boards/COutputBoard.h"
#include "patterns/CPatternListEditor.h"
#include "patterns/gui/CPatternListBox.h"
#include "patterns/gui/CPatternListButtons.h"
#include "platform/gui/CTextSpin.h"
#include "resources/CDialogTemplates.h"
#include "resources/CStringTable.h"

namespace varnel {

namespace {

// String-table ids of the two role texts ShowBoard loads.
constexpr int IDS_MASTER_BOARD = 61224;
constexpr int IDS_SLAVE_BOARD = 61225;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

COutputSetupDlg::COutputSetupDlg(COutputBoard& first, QWidget* parent)
    : CPatternListDlg(first.m_aPatterns, first.m_nBits, CPatternListEditor::EReplace::InPlace, HelpTopic, parent),
      m_model(first)
{
    // Each factory keeps the new field in its member as it is created, so later code reaches it
    // without a cast.
    m_builder.Substitute(IDC_TRIG_LEVEL, [this](QWidget& host) { return m_pTrigLevel = new CTextSpin(&host); });
    m_builder.Substitute(IDC_CLOCK_LEVEL, [this](QWidget& host) { return m_pClockLevel = new CTextSpin(&host); });
    m_builder.Substitute(IDC_LOOP, [this](QWidget& host) { return m_pLoop = new CTextSpin(&host); });
    // A length the board's memory cannot hold is flagged in its row.
    m_pEditor->SetCapacity(first.Capacity());
    // Built after the substitutions, so the template's level and loop controls come out as
    // CTextSpin.
    BuildList(CDialogTemplates::IDD_OUTPUT_SETUP);
    FillLists();
    ConnectControls();
    // Connected before ShowBoard, so its selections already rerun UpdateEnabling.
    ShowBoard(0);
}

bool COutputSetupDlg::Edit(COutputBoard& first, QWidget* parent)
{
    COutputSetupDlg dlg(first, parent);
    // The result of exec is ignored: the return reports list changes, which stay even on Cancel.
    dlg.exec();
    return dlg.IsListChanged();
}

void COutputSetupDlg::FillLists()
{
    auto* boards = m_builder.Get<QComboBox>(IDC_BOARD);
    // Item i - 1 is board i - 1 of the model.
    for (int i = 1; i <= m_model.GetCount(); ++i)
        boards->addItem(QStringLiteral("Board %1").arg(i));
    boards->setCurrentIndex(0);
    boards->setEnabled(m_model.GetCount() > 1);

    auto* sources = m_builder.Get<QComboBox>(IDC_TRIG_SOURCE);
    for (const auto& source : COutputSetupModel::TriggerSources())
        sources->addItem(Text(source.strText), source.nValue);
    // Every board's clock and sync-out lists come from board 0's type.
    const int type = m_model.Copy(0).nType;
    auto* clocks = m_builder.Get<QComboBox>(IDC_CLOCK);
    for (const auto& clock : COutputSetupModel::ClockSources(type))
        clocks->addItem(Text(clock.strText), clock.nValue);
    auto* syncOut = m_builder.Get<QComboBox>(IDC_SYNC_OUT);
    for (const std::string& item : COutputSetupModel::SyncOutItems(type))
        syncOut->addItem(Text(item));
    // A type with no sync-out items leaves the list disabled.
    syncOut->setEnabled(syncOut->count() > 0);
}

void COutputSetupDlg::ConnectControls()
{
    // Shared by both level fields; StepLevel works on the text, so values such as "TTL" are passed
    // to it unchanged.
    auto levelStepper = [](const QString& text, int steps) {
        return Text(COutputSetupModel::StepLevel(text.toStdString(), steps));
    };
    m_pTrigLevel->SetStepper(levelStepper);
    m_pClockLevel->SetStepper(levelStepper);
    m_pLoop->SetStepper(
        [](const QString& text, int steps) { return Text(COutputSetupModel::StepLoop(text.toStdString(), steps)); });
    connect(m_builder.Get<QComboBox>(IDC_BOARD), &QComboBox::activated, this, &COutputSetupDlg::ChangeBoard);
    // currentIndexChanged fires on selections made in code as well, so ShowBoard's SelectValue
    // calls update the enabling.
    for (int id : {IDC_TRIG_SOURCE, IDC_CLOCK})
        connect(m_builder.Get<QComboBox>(id), &QComboBox::currentIndexChanged, this, &COutputSetupDlg::UpdateEnabling);
}

void COutputSetupDlg::ShowBoard(int board)
{
    const COutputBoardCopy& copy = m_model.Copy(board);
    m_builder.Get<QLabel>(IDC_MODEL)->setText(Text(copy.strModel));
    m_builder.Get<QLabel>(IDC_ROLE)->setText(
        Text(CStringTable::Load(copy.bSlave ? IDS_SLAVE_BOARD : IDS_MASTER_BOARD)));
    m_builder.Get<QLabel>(IDC_INDEX)->setText(Text(COutputSetupModel::HexText(copy.nIndex)));
    m_builder.Get<QLabel>(IDC_SEGMENT)->setText(Text(COutputSetupModel::HexText(copy.nSegment)));
    m_builder.Get<QLabel>(IDC_MEMORY)->setText(Text(COutputSetupModel::MemoryText(copy.nMemory)));
    m_pLoop->SetText(Text(COutputSetupModel::LoopText(copy.nLoop)));
    auto* syncOut = m_builder.Get<QComboBox>(IDC_SYNC_OUT);
    // nSyncOut counts from 1: with 3 items, 3 selects index 2, while 0 or 4 clears the selection.
    syncOut->setCurrentIndex(copy.nSyncOut >= 1 && copy.nSyncOut <= syncOut->count() ? copy.nSyncOut - 1 : -1);
    SelectValue(*m_builder.Get<QComboBox>(IDC_TRIG_SOURCE), copy.nTrigSource);
    // Slope 0 means positive; any other value means negative.
    Check(copy.nTrigSlope == 0 ? IDC_SLOPE_POSITIVE : IDC_SLOPE_NEGATIVE, true);
    Check(copy.nTrigImped ? IDC_TRIG_50 : IDC_TRIG_1M, true);
    Check(copy.nClockImped ? IDC_CLOCK_50 : IDC_CLOCK_1M, true);
    SelectValue(*m_builder.Get<QComboBox>(IDC_CLOCK), copy.nClock);
    ShowLevel(*m_pTrigLevel, copy.nTrigLevel, copy.nType);
    ShowLevel(*m_pClockLevel, copy.nClockLevel, copy.nType);
    UpdateEnabling();
}

void COutputSetupDlg::ShowLevel(CTextSpin& field, int code, int type)
{
    // The board type decides whether a level shows as volts, as "TTL" or not at all.
    switch (COutputSetupModel::LevelShown(type)) {
    case COutputSetupModel::ELevel::Volts:
        field.SetText(Text(COutputSetupModel::LevelText(code)));
        break;
    case COutputSetupModel::ELevel::Ttl:
        field.SetText(QStringLiteral("TTL"));
        break;
    case COutputSetupModel::ELevel::Empty:
        field.SetText(QString());
        break;
    }
}

void COutputSetupDlg::UpdateEnabling()
{
    const bool editable = m_model.IsEditable(m_nShown);
    // Level fields are editable only for a type whose levels show in volts.
    const bool levels = COutputSetupModel::LevelShown(m_model.Copy(m_nShown).nType) == COutputSetupModel::ELevel::Volts;
    const bool trigImped =
        COutputSetupModel::HasTriggerImpedance(SelectedValue(*m_builder.Get<QComboBox>(IDC_TRIG_SOURCE)));
    const bool clockImped = COutputSetupModel::IsExternalClock(SelectedValue(*m_builder.Get<QComboBox>(IDC_CLOCK)));
    const std::pair<int, bool> rules[] = {
        {IDC_TRIG_SOURCE, editable},
        {IDC_SLOPE_POSITIVE, editable},
        {IDC_SLOPE_NEGATIVE, editable},
        {IDC_TRIG_50, editable && trigImped},
        {IDC_TRIG_1M, editable && trigImped},
        {IDC_TRIG_LEVEL, editable && levels},
        {IDC_CLOCK, editable},
        {IDC_CLOCK_1M, editable && clockImped},
        {IDC_CLOCK_50, editable && clockImped},
        {IDC_CLOCK_LEVEL, editable && levels},
        {IDC_LOOP, editable},
    };
    // One pass sets every rule, so no control keeps the state it had for the previous board.
    for (const auto& [id, enabled] : rules)
        m_builder.Control(id)->setEnabled(enabled);
}

void COutputSetupDlg::ChangeBoard(int board)
{
    // Out-of-range items and the board already shown are ignored.
    if (board < 0 || board >= m_model.GetCount() || board == m_nShown)
        return;
    // The board being left is stored before m_nShown moves on; afterwards ReadForm would no longer
    // match it.
    m_model.Store(m_nShown, ReadForm());
    m_nShown = board;
    // The rows of the board left go, with their unapplied values.
    m_pEditor->Show(m_model.Board(board).m_aPatterns);
    // The buttons are refreshed to match the rows just shown.
    m_pButtons->Refresh();
    ShowBoard(board);
}

COutputSetupForm COutputSetupDlg::ReadForm() const
{
    COutputSetupForm form;
    // Zero-based, and -1 with no selection.
    form.nSyncOut = m_builder.Get<QComboBox>(IDC_SYNC_OUT)->currentIndex();
    form.strLoop = m_pLoop->text().toStdString();
    form.nClock = SelectedValue(*m_builder.Get<QComboBox>(IDC_CLOCK));
    form.bClock50 = IsChecked(IDC_CLOCK_50);
    form.strClockLevel = m_pClockLevel->text().toStdString();
    form.nTrigSource = SelectedValue(*m_builder.Get<QComboBox>(IDC_TRIG_SOURCE));
    form.bTrig50 = IsChecked(IDC_TRIG_50);
    form.bPositive = IsChecked(IDC_SLOPE_POSITIVE);
    form.strTrigLevel = m_pTrigLevel->text().toStdString();
    return form;
}

int COutputSetupDlg::SelectedValue(const QComboBox& combo)
{
    // -1 stands for no selection.
    return combo.currentIndex() >= 0 ? combo.currentData().toInt() : -1;
}

void COutputSetupDlg::SelectValue(QComboBox& combo, int value)
{
    // A clock shows its name; another value the list lacks its number.
    const bool bClock = &combo == m_builder.Get<QComboBox>(IDC_CLOCK) && value >= 0 && value < COutputBoard::ClockCount;
    const QString name = bClock ? QString::fromUtf8(COutputBoard::s_aClocks[value].szName) : QString::number(value);
    CDialogBuilder::SelectValueInForce(combo, value, name);
}

bool COutputSetupDlg::IsChecked(int id) const
{
    return m_builder.Get<QAbstractButton>(id)->isChecked();
}

void COutputSetupDlg::Check(int id, bool checked)
{
    m_builder.Get<QAbstractButton>(id)->setChecked(checked);
}

void COutputSetupDlg::accept()
{
    // Stored, then written back, before the base class applies the rows and closes.
    m_model.Store(m_nShown, ReadForm());
    m_model.WriteBack();
    CPatternListDlg::accept();
}

} // namespace varnel
