/*
 * Drives a pattern-generator board through the bound driver's function table, holding two copies
 * of its settings record: the one in force and the pending one. Getters read the record in force;
 * setters write the pending record and raise m_bModified, and Configure copies pending to in force
 * and programs the driver from it. Each operation first selects its board, since the driver calls
 * name no board. Generate arms the board, then recurses into the next output board of the chain,
 * and only afterwards lets a master with software trigger fire. Patterns live in m_aPatterns and
 * move between the board and signal or text files.
 */
#include "boards/COutputBoard.h"

#include <algorithm>

#include "boards/CPtxDriver.h"
#include "data/CSignalFile.h"
#include "data/CTextSaver.h"
#include "patterns/CPatternPods.h"
#include "platform/IPlatform.h"

namespace varnel {

// A clock's index in this table is the value held in m_nClock and m_nClockSet. The period is in
// nanoseconds, 1e9 divided by the rate in Hz, so 1 KHz gives 1e6 ns and 80 MHz gives 12.5 ns.
const COutputClock COutputBoard::s_aClocks[ClockCount] = {
    {5, 5, 0, 0x1C00, "External"},
    {1, 1, 1e9, 0x1C00, "1 Hz"},
    {2, 1, 1e9 / 2, 0x1C00, "2 Hz"},
    {5, 1, 1e9 / 5, 0x1C00, "5 Hz"},
    {10, 1, 1e9 / 10, 0x1C00, "10 Hz"},
    {20, 1, 1e9 / 20, 0x1C00, "20 Hz"},
    {50, 1, 1e9 / 50, 0x1C00, "50 Hz"},
    {100, 1, 1e9 / 100, 0x1C00, "100 Hz"},
    {200, 1, 1e9 / 200, 0x1C00, "200 Hz"},
    {500, 1, 1e9 / 500, 0x1C00, "500 Hz"},
    {1, 2, 1e9 / 1e3, 0x1C00, "1 KHz"},
    {2, 2, 1e9 / 2e3, 0x1C00, "2 KHz"},
    {5, 2, 1e9 / 5e3, 0x1C00, "5 KHz"},
    {10, 2, 1e9 / 10e3, 0x1C00, "10 KHz"},
    {20, 2, 1e9 / 20e3, 0x1C00, "20 KHz"},
    {50, 2, 1e9 / 50e3, 0x1C00, "50 KHz"},
    {100, 2, 1e9 / 100e3, 0x1C00, "100 KHz"},
    {200, 2, 1e9 / 200e3, 0x1C00, "200 KHz"},
    {500, 2, 1e9 / 500e3, 0x1C00, "500 KHz"},
    {1, 3, 1e9 / 1e6, 0x1C00, "1 MHz"},
    {2, 3, 1e9 / 2e6, 0x1C00, "2 MHz"},
    {5, 3, 1e9 / 5e6, 0x1C00, "5 MHz"},
    {10, 3, 1e9 / 10e6, 0x1C00, "10 MHz"},
    {20, 3, 50, 0x1400, "20 MHz"},
    {25, 3, 40, 0x0800, "25 MHz"},
    {40, 3, 25, 0x1400, "40 MHz"},
    {50, 3, 20, 0x0800, "50 MHz"},
    {80, 3, 12.5, 0x0400, "80 MHz"},
};

// The constructor ends by adding a counter pattern of default length at the board's width, so a
// new board has a pattern to generate; if creation fails, the list stays as it was.
COutputBoard::COutputBoard(CPtxDriver* driver, int board, COutputBoard* prev, int slave, int selected)
    : m_pDriver(driver)
{
    // Link runs first because Init reads m_bSlave; Init then resets m_pNext, making this board the
    // end of the chain.
    Link(board, prev, slave, selected);
    m_nState = 0;
    m_nPattern = 0;
    Init();
    if (auto item = m_aPatterns.CreateNamedPattern(CPatternItem::KindCounter, CPatternList::DefaultLength, m_nBits))
        m_aPatterns.Append(std::move(item));
}

COutputBoard::~COutputBoard() = default;

const COutputClock* COutputBoard::Clock(int index)
{
    // Out-of-range indexes give null, so every caller below checks before reading an entry.
    return index >= 0 && index < ClockCount ? &s_aClocks[index] : nullptr;
}

void COutputBoard::Select()
{
    DriverCall(m_pDriver->ptx_select_board, m_nBoard);
}

void COutputBoard::Init()
{
    m_pNext = nullptr;
    // Starts modified, so that the first Generate configures the board.
    m_bModified = 1;
    Select();
    m_pSettings = std::make_unique<CDriverRecord>(PTX_SETTINGS_SIZE);
    m_pSettingsSet = std::make_unique<CDriverRecord>(PTX_SETTINGS_SIZE);
    // Cleared before the driver fills it, so fields the driver leaves alone read as 0.
    m_pSettings->Clear();
    DriverCall(m_pDriver->ptx_get_driver_info, m_pSettings->Data());
    m_nType = m_pSettings->GetU16(RecType);
    // The driver's memory figure is a sample count, converted to bytes below once the sample width
    // is known.
    int64_t samples = m_pSettings->GetI32(RecMemory);
    m_pSettings->SetI16(RecTrigSource, 1);
    m_pSettings->SetI16(RecTrigLevel, 128);
    m_pSettings->SetU16(RecLoop, 0);
    m_pSettings->SetU16(RecClockLevel, 0);
    m_pSettings->SetI16(RecSyncOut, 1);
    // Set before the copy below, so both records start with the same defaults.
    m_nClockSet = OutputDefaultClock(m_nType);
    switch (m_nType) {
    case 256:
        SetModel("PX-10");
        m_nBits = 8;
        m_nBytes = 1;
        break;
    case 1024:
        SetModel("PX-20");
        m_nBits = 12;
        m_nBytes = 2;
        break;
    case 2048:
        SetModel("PX-30");
        m_nBits = 32;
        m_nBytes = 4;
        break;
    case 4096:
        SetModel("PX-40");
        m_nBits = 32;
        m_nBytes = 4;
        break;
    default:
        SetModel("Demo");
        m_nBits = 32;
        m_nBytes = 4;
        break;
    }
    // A size from the driver outside 0..INT_MAX bytes is cut to that range.
    samples = std::clamp<int64_t>(samples, 0, INT32_MAX / m_nBytes);
    m_nMemory = static_cast<int>(samples * m_nBytes);
    m_nClock = m_nClockSet;
    // The pending record starts as a copy of the record in force, defaults included.
    m_pSettingsSet->CopyFrom(*m_pSettings);
    if (m_bSlave) {
        m_pSettings->SetI16(RecTrigSource, 1);
        m_nClock = 0;
    }
}

int COutputBoard::OutputDefaultClock(int type)
{
    // Returns the highest table entry whose mask shares a bit with the type, skipping External at
    // 0; type 2048 gets 26 ("50 MHz"), and a type matching none gets 0.
    for (int i = ClockCount - 1; i >= 1; --i)
        if (type & static_cast<int>(s_aClocks[i].nMask))
            return i;
    return 0;
}

int COutputBoard::OutputClockPosition(int type, int index)
{
    int position = -1;
    // Counts offered entries up to and including index, minus one, giving the item position in a
    // list of offered clocks; for type 2048 index 26 gives 24, and a type offering none gives -1.
    for (int i = 0; i <= index && i < ClockCount; ++i)
        if (type & static_cast<int>(s_aClocks[i].nMask))
            ++position;
    return position;
}

int COutputBoard::GetBoardMode() const
{
    return Field(RecMode);
}

void COutputBoard::SetBoardMode(int mode)
{
    // The pending mode code; unlike the other setters it leaves m_bModified.
    if (m_pSettingsSet)
        m_pSettingsSet->SetI16(RecMode, mode);
}

int COutputBoard::GetLoop() const
{
    return m_pSettings ? m_pSettings->GetU16(RecLoop) : 0;
}

void COutputBoard::SetLoop(int loop)
{
    if (m_pSettingsSet)
        m_pSettingsSet->SetU16(RecLoop, static_cast<uint16_t>(loop));
    m_bModified = 1;
    // Passes the count down the run of slaves that follows, so each slave reaches the same loop
    // count.
    if (m_pNext && m_pNext->m_bSlave)
        m_pNext->SetLoop(loop);
}

bool COutputBoard::LoadPatternFile(const char* path)
{
    auto item = std::make_unique<CPatternItem>();
    if (!item->LoadFile(m_nBits, path))
        return false;
    // The reference stays valid after the move because the list now owns the same object.
    const CPatternItem& loaded = *item;
    if (m_aPatterns.GetAt(m_nPattern))
        m_aPatterns.Replace(m_nPattern, std::move(item));
    else // no current pattern: the file becomes the last one
        m_nPattern = m_aPatterns.InsertAt(m_aPatterns.GetCount(), std::move(item));
    // Checked after the pattern is stored, so a pattern too large for the memory is still kept.
    CPatternList::CheckFits(loaded, Capacity());
    return true;
}

bool COutputBoard::SavePatternFile(bool saveAs)
{
    CPatternItem* item = m_aPatterns.GetAt(m_nPattern);
    if (!item)
        return false;
    // Mapped items write themselves.
    if (item->IsMapped())
        return item->Save(saveAs);
    // The item's full path, so that a Save goes back to the file's own folder.
    const std::string defaultName = item->DefaultSaveName();
    // A pattern that has never been saved as a file always asks for a name, even on plain Save.
    const bool askName = saveAs || item->m_nKind != CPatternItem::KindFile;
    CSignalFile file;
    CSignalSaveInfo info;
    info.m_dPeriod = GetSamplePeriod();
    if (!file.OpenForSave(&info, defaultName.c_str(), askName))
        return false;
    if (info.m_nType == CSignalSaveInfo::TypeText)
        return CTextSaver::Save(file, info, CPatternPods(*item), 0);
    if (info.m_nType == CSignalSaveInfo::TypeInterchange) {
        // The clock period is in nanoseconds; the interchange writer gets seconds.
        if (!CSignalFile::SaveInterchange(info, CPatternPods(*item), info.m_dPeriod * 1e-9))
            return false;
        item->m_nKind = CPatternItem::KindFile;
        if (askName)
            item->SavedAs(info.m_strPath, defaultName);
        return true;
    }
    FillHeader(file.m_header, *item);
    // FinishSave gets the success of both writes, so a failed write still finishes the file.
    if (!file.FinishSave(file.WriteHeader() && WritePattern(file, *item)))
        return false;
    item->m_nKind = CPatternItem::KindFile;
    if (askName)
        item->SavedAs(info.m_strPath, defaultName);
    return true;
}

void COutputBoard::FillHeader(CSignalHeader& header, const CPatternItem& item) const
{
    header.nRateIndex = static_cast<int16_t>(m_nClock);
    header.nBoardType = static_cast<int16_t>(m_nType);
    header.SetSampleFormat(item.m_nBits);
    header.SetPatternAddresses(item.m_nLength);
    header.SetTrigger(GetTriggerSlope(), GetTriggerSource(), GetTriggerLevel(), Field(RecTrigOption));
}

bool COutputBoard::WritePattern(CSignalFile& file, CPatternItem& item)
{
    const int length = std::max(item.m_nLength, 0);
    for (int written = 0; written < length;) {
        int count = length - written;
        // count goes in as the samples wanted and comes back as the samples available there, which
        // may be fewer; the loop asks again from the new position.
        const uint8_t* data = item.GetSamples(written, &count);
        if (!data || count <= 0)
            return false;
        count = std::min(count, length - written);
        if (!file.WriteSamples(data, -1, uint64_t(count) * item.m_nBytes))
            return false;
        written += count;
    }
    // The padding is worked out from the total pattern size.
    return file.PadToPage(uint64_t(length) * item.m_nBytes);
}

bool COutputBoard::IsExternalClock() const
{
    const COutputClock* clock = Clock(m_nClock);
    // Unit 5 marks the External entry.
    return clock && clock->nUnit == 5;
}

double COutputBoard::GetSamplePeriod() const
{
    const COutputClock* clock = Clock(m_nClock);
    return clock ? clock->dPeriod : 0.0;
}

std::string COutputBoard::GetClockName(int index) const
{
    // An index of -1 means the clock currently in force.
    const COutputClock* clock = Clock(index == -1 ? m_nClock : index);
    return clock ? clock->szName : "";
}

void COutputBoard::Configure()
{
    if (!HasRecords())
        return;
    Select();
    // The pending clock and record become the ones in force before any driver call, and the flag
    // is cleared, so a later Generate does not configure again.
    m_nClock = m_nClockSet;
    m_bModified = 0;
    m_pSettings->CopyFrom(*m_pSettingsSet);
    const CDriverRecord& r = *m_pSettings;
    const COutputClock* clock = Clock(m_nClock);
    // A clock index outside the table sends rate and unit 0.
    DriverCall(m_pDriver->ptx_generate_mode, r.GetI16(RecMode), clock ? clock->nRate : 0, clock ? clock->nUnit : 0);
    DriverCall(m_pDriver->ptx_output_control, r.GetI16(RecControl1), r.GetI16(RecControl2));
    // Only the low 12 bits of the trigger source go to the driver.
    DriverCall(m_pDriver->ptx_trigger_control, r.GetI16(RecTrigSource) & 0xFFF, r.GetI16(RecTrigSlope),
               r.GetI16(RecTrigOption), r.GetI16(RecTrigLevel));
    DriverCall(m_pDriver->ptx_ext_clock_ctrl_50ohm_on, r.GetI16(RecClockImped));
    DriverCall(m_pDriver->ptx_ext_trig_ctrl_50ohm_on, r.GetI16(RecTrigImped));
    DriverCall(m_pDriver->ptx_set_sync_out, r.GetI16(RecSyncOut));
    DriverCall(m_pDriver->ptx_set_outer_loop_counter, r.GetU16(RecLoop));
}

int64_t COutputBoard::Capacity() const
{
    if (!m_pSettingsSet)
        return 0;
    const int64_t width = m_pSettingsSet->GetI16(RecWidth);
    const int64_t samples = m_pSettingsSet->GetI32(RecMemory);
    if (width <= 0 || samples <= 0)
        return 0;
    // Bits per sample rounded up to whole bytes: a width of 12 takes 2 bytes, so 1000 samples take
    // 2000 bytes.
    return (width + 7) / 8 * samples;
}

void COutputBoard::LoadPatterns()
{
    Select();
    // The board stops before the patterns are loaded.
    DriverCall(m_pDriver->ptx_abort);
    m_aPatterns.ForEachLoadRun(Capacity(), [this](const CPatternRun& run) {
        // Runs are limited by Capacity; bLast marks the final run of the load.
        DriverCall(m_pDriver->ptx_load_pattern, run.pData, run.nBytes, run.nIteration, run.bLast ? 1 : 0);
    });
}

bool COutputBoard::Generate(bool loadPatterns)
{
    if (!HasRecords())
        return false;
    Select();
    DriverCall(m_pDriver->ptx_abort);
    // Only a board with pending changes is reprogrammed.
    if (m_bModified)
        Configure();
    if (loadPatterns)
        LoadPatterns();
    DriverCall(m_pDriver->ptx_dump_data);
    // Only output boards of the chain are started.
    if (auto* next = dynamic_cast<COutputBoard*>(m_pNext)) {
        next->Generate(loadPatterns);
        // Selects this board again, since the recursive call left another one selected.
        Select();
    }
    // The master fires after every following board has been armed; slaves wait for it.
    if (!m_bSlave && GetTriggerSource() == 1)
        DriverCall(m_pDriver->ptx_software_trigger);
    return true;
}

void COutputBoard::Stop()
{
    // Walks from this board to the end of the chain, stopping every output board on the way.
    for (CBoard* b = this; b; b = b->m_pNext) {
        if (auto* out = dynamic_cast<COutputBoard*>(b)) {
            out->Select();
            DriverCall(m_pDriver->ptx_abort);
        }
    }
}

void COutputBoard::Trigger()
{
    if (m_bSlave)
        return;
    Select();
    DriverCall(m_pDriver->ptx_software_trigger);
    // Passes the call on; a slave output board returns at once.
    if (m_pNext)
        m_pNext->Trigger();
}

} // namespace varnel
