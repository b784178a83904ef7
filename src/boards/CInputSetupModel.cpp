/*
 * Keeps one editable copy of each input board's settings for a setup dialog and turns them back
 * into board settings on request. The constructor walks the board chain and fills m_aRecords and
 * m_aBoards in step, so index i of one always belongs to index i of the other. The dialog fills
 * its lists and texts from the static helpers and limits its number fields with the Step and Read
 * functions. Take moves a CInputSetupEntry into a record; on board 0 it then copies the shared
 * settings to every other record. Nothing reaches a board until WriteBack, which hands each record
 * to WriteBoard in chain order.
 */
#include "boards/CInputSetupModel.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "boards/CInputBoard.h"
#include "platform/Format.h"
#include "platform/ParseInteger.h"
#include "resources/CStringTable.h"

namespace varnel {

namespace {

// The string ids of the texts the dialog shows.
enum : int {
    IDS_MASTER = 61224,
    IDS_SLAVE = 61225,
    IDS_8BIT = 61226,
    IDS_16BIT = 61227,
    IDS_32BIT = 61228,
    IDS_SINGLE_ENDED = 61231,
    IDS_DIFFERENTIAL = 61232,
    IDS_NO_TIMEOUT = 61233,
    IDS_MANUAL_TRIGGER = 61243,
    IDS_SOFTWARE_TRIGGER = 61244,
    IDS_EXTERNAL_TRIGGER = 61245,
    IDS_MEMORY_READ = 61270,
    IDS_BLOCK_SLAVE = 61271,
    IDS_BLOCK_MASTER = 61272,
    IDS_TTL = 61278,
    IDS_CMOS = 61279,
    IDS_ECL = 61280,
    IDS_PECL = 61281,
    IDS_USER = 61283,
};

// The board type that has the 32-bit mode and the clock edge.
constexpr int kType32Bit = 258;
// Stored in nClockEdge and in the board's m_nClockEdge to mean the falling edge; 0 means the
// rising edge.
constexpr int kFallingEdge = 128;

// Pairs the loaded string-table text with the value the record stores for it.
CSetupChoice Choice(int textId, int value)
{
    return {CStringTable::Load(textId), value};
}

// The external clock rate of a record as a whole number of Hz.
unsigned RateOf(float rate)
{
    // Written as a negated comparison so that NaN goes to 0 along with zero and negative rates.
    if (!(rate > 0))
        return 0;
    // Rates at or above the unsigned range saturate; the rest are truncated, so 12345.9 Hz reads
    // as 12345.
    return rate >= static_cast<float>(UINT32_MAX) ? UINT32_MAX : static_cast<unsigned>(rate);
}

// The number a whole field holds (white space around it allowed), or
// nothing when the text is not one decimal number.
std::optional<ParsedInteger> ReadNumber(std::string_view text)
{
    // nUsed is the number of characters the parser took; 0 means the text does not start with a
    // number.
    ParsedInteger number = ParseInteger(text, 10);
    if (number.nUsed == 0)
        return std::nullopt;
    // Only white space (space, or tab through carriage return) may follow the number, so "12 "
    // reads as 12 while "12a" and "1.5" read as nothing.
    for (size_t i = number.nUsed; i < text.size(); ++i)
        if (text[i] != ' ' && (text[i] < '\t' || text[i] > '\r'))
            return std::nullopt;
    return number;
}

} // namespace

// A null first board leaves both vectors empty, so Count() is 0 and Record() must not be called.
CInputSetupModel::CInputSetupModel(CInputBoard* first)
{
    for (CBoard* board = first; board; board = board->m_pNext) {
        // Every board of the chain is treated as a CInputBoard.
        auto* input = static_cast<CInputBoard*>(board);
        m_aBoards.push_back(input);
        m_aRecords.push_back(ReadBoard(*input));
    }
}

CInputSetupRecord CInputSetupModel::ReadBoard(const CInputBoard& board)
{
    CInputSetupRecord r;
    // strnlen keeps the copy inside the fixed model array even when the array holds no terminating
    // zero.
    r.strModel = std::string(board.m_szModel, strnlen(board.m_szModel, sizeof board.m_szModel));
    r.nType = board.m_nType;
    r.bSlave = board.m_bSlave != 0;
    r.nBits = board.m_nBits;
    r.nBytes = board.m_nBytes;
    r.nMemory = board.m_nMemory;
    r.nSignalType = board.m_nSignalType;
    r.nTransfer = board.m_nTransfer;
    r.nLoop = board.GetLoop();
    r.nPretrigger = board.m_nPretriggerSet;
    r.nTimeout = board.m_nTriggerTimeout;
    r.nClock = board.m_nClockSet;
    r.nClockEdge = board.m_nClockEdge;
    // Without the driver records, the fields below keep the defaults of CInputSetupRecord.
    if (!board.HasRecords())
        return r;
    // Index and segment come from the record in force; the editable settings come from the pending
    // record, so a dialog reopened before reconfiguration shows the pending values.
    const CDriverRecord& inForce = *board.m_pInfo;
    const CDriverRecord& pending = *board.m_pInfoSet;
    r.nIoIndex = inForce.GetU16(CInputBoard::RecIoIndex);
    r.nSegment = inForce.GetU16(CInputBoard::RecSegment);
    r.nWidthCode = pending.GetI16(CInputBoard::RecWidthCode);
    r.nMultiCap = pending.GetI16(CInputBoard::RecMultiCap);
    r.nRecordCount = pending.GetI32(CInputBoard::RecRecordCount);
    r.nInputRange = pending.GetI16(CInputBoard::RecRange);
    r.nTriggerSource = pending.GetI16(CInputBoard::RecTrigSource);
    r.nTriggerSlope = pending.GetI16(CInputBoard::RecTrigSlope);
    r.nPostTrigger = pending.GetU32(CInputBoard::RecDepth);
    r.nGranularity = pending.GetI16(CInputBoard::RecGranularity);
    r.nExtRate = RateOf(pending.GetF32(CInputBoard::RecExtRate));
    r.nExtDelay = pending.GetU16(CInputBoard::RecExtDelay);
    return r;
}

// --- the lists --------------------------------------------------------------------

std::vector<CSetupChoice> CInputSetupModel::Boards(int count)
{
    std::vector<CSetupChoice> boards;
    for (int i = 0; i < count; ++i)
        boards.push_back({Format("Board %d", i + 1), i});
    return boards;
}

std::vector<CSetupChoice> CInputSetupModel::Transfers()
{
    return {Choice(IDS_MEMORY_READ, 0), Choice(IDS_BLOCK_SLAVE, 1), Choice(IDS_BLOCK_MASTER, 2)};
}

std::vector<CSetupChoice> CInputSetupModel::BoardModes() const
{
    std::vector<CSetupChoice> modes{Choice(IDS_8BIT, 1), Choice(IDS_16BIT, 2)};
    // Only the first board's type decides, because the width is a setting every board takes from
    // board 0.
    if (Count() > 0 && Record(0).nType == kType32Bit)
        modes.push_back(Choice(IDS_32BIT, 3));
    return modes;
}

// Both lists store the same values 3, 1 and 4; only the texts change with the signal type, so a
// stored range keeps its item when the signal type differs.
std::vector<CSetupChoice> CInputSetupModel::InputRanges(int signalType)
{
    if (signalType != 0)
        return {Choice(IDS_ECL, 3), Choice(IDS_PECL, 1), Choice(IDS_USER, 4)};
    return {Choice(IDS_TTL, 3), Choice(IDS_CMOS, 1), Choice(IDS_USER, 4)};
}

std::vector<CSetupChoice> CInputSetupModel::TriggerSources()
{
    return {Choice(IDS_SOFTWARE_TRIGGER, 5), Choice(IDS_EXTERNAL_TRIGGER, 4), Choice(IDS_MANUAL_TRIGGER, 4101)};
}

std::vector<CSetupChoice> CInputSetupModel::ClockSources() const
{
    std::vector<CSetupChoice> clocks;
    if (Count() == 0)
        return clocks;
    const auto type = static_cast<uint32_t>(Record(0).nType);
    for (int i = 0; i < CInputBoard::ClockCount; ++i)
        if ((CInputBoard::s_aClocks[i].nMask & type) && m_aBoards[0]->SupportsClock(i))
            clocks.push_back({CInputBoard::s_aClocks[i].szName, i});
    return clocks;
}

int CInputSetupModel::BoardModeItem(int widthCode)
{
    // The inverse of the item order of BoardModes: code 1 gives item 0, code 2 item 1, and code 3
    // or any unknown code item 2.
    return widthCode == 1 ? 0 : widthCode == 2 ? 1 : 2;
}

// --- the texts ---------------------------------------------------------------------

std::string CInputSetupModel::RoleText(bool bSlave)
{
    return CStringTable::Load(bSlave ? IDS_SLAVE : IDS_MASTER);
}

std::pair<std::string, std::string> CInputSetupModel::IndexTexts(int index, int segment)
{
    // A board on the PCI bus has no I/O index or memory segment of its own.
    if (index == 0 || segment == 0)
        return {"PCI", "PCI"};
    // Each number is printed as hexadecimal in a field four characters wide followed by " Hex"; an
    // index of 0x300 gives " 300  Hex".
    return {Format("%4X  Hex", static_cast<unsigned>(index)), Format("%4X  Hex", static_cast<unsigned>(segment))};
}

std::string CInputSetupModel::MemoryText(long long samples)
{
    constexpr long long kMega = 1048576;
    constexpr long long kGiga = 1073741824;
    // Units are binary and the division truncates: 1572864 samples show as "1 M", and fewer than
    // 1024 as "0 K".
    if (samples >= kGiga)
        return Format("%lld G", samples / kGiga);
    if (samples >= kMega)
        return Format("%lld M", samples / kMega);
    return Format("%lld K", samples / 1024);
}

std::string CInputSetupModel::SignalTypeText(int signalType)
{
    return CStringTable::Load(signalType != 0 ? IDS_DIFFERENTIAL : IDS_SINGLE_ENDED);
}

std::string CInputSetupModel::TimeoutText(int timeout)
{
    return timeout <= 0 ? CStringTable::Load(IDS_NO_TIMEOUT) : std::to_string(timeout);
}

// --- the rules of the controls ---------------------------------------------------------

int CInputSetupModel::MaxSamples(const CInputSetupRecord& record)
{
    // Negative memory counts as 0 and a byte count below 1 as 1, so the division can never fail;
    // 65536 bytes at 4 bytes per sample give 16384.
    return std::max(record.nMemory, 0) / std::max(record.nBytes, 1);
}

void CInputSetupModel::ApplyBoardMode(CInputSetupRecord& record, int widthCode)
{
    switch (widthCode) {
    case 1:
        record.nBits = 8;
        record.nBytes = 1;
        break;
    case 2:
        record.nBits = 16;
        record.nBytes = 2;
        break;
    case 3:
        record.nBits = 32;
        record.nBytes = 4;
        break;
    default:
        break;
    }
}

int CInputSetupModel::TotalRecords(int maxSamples, unsigned post)
{
    // With 16384 samples and a post trigger of 2048, 8 records fit; a post trigger of 0 is treated
    // as 4 samples to avoid dividing by zero.
    return static_cast<int>(std::max(maxSamples, 0) / (post == 0 ? 4u : post));
}

unsigned CInputSetupModel::StepPretrigger(unsigned value, int steps, int maxSamples)
{
    // The sum is formed in long long so a large step cannot wrap before the clamp to
    // 0..maxSamples.
    return static_cast<unsigned>(std::clamp<long long>(static_cast<long long>(value) + steps, 0, maxSamples));
}

unsigned CInputSetupModel::StepPostTrigger(unsigned value, int steps, int granularity, int maxSamples)
{
    // One step moves by a whole granule, so 100 stepped down once at granularity 64 gives 36; a
    // granularity below 1 steps by 1.
    const long long step = std::max(granularity, 1);
    return static_cast<unsigned>(std::clamp<long long>(static_cast<long long>(value) + steps * step, 0, maxSamples));
}

int CInputSetupModel::StepNumber(int value, int steps, int total)
{
    // The upper bound is raised to at least 1 so that the clamp range never turns over when no
    // record fits.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(value) + steps, 1, std::max(total, 1)));
}

int CInputSetupModel::StepTimeout(int value, int steps)
{
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(value) + steps, 0, INT_MAX));
}

std::optional<unsigned> CInputSetupModel::PostTriggerLeft(unsigned pre, unsigned post, int maxSamples)
{
    const unsigned max = static_cast<unsigned>(std::max(maxSamples, 0));
    // The sum is formed in unsigned long long so that a large pre plus post cannot wrap and look
    // as if it fits.
    if (static_cast<unsigned long long>(pre) + post <= max)
        return std::nullopt;
    // With 4096 samples, pre 1000 and post 4000, 3096 remain; a pretrigger filling the whole
    // memory leaves 0.
    return pre >= max ? 0u : max - pre;
}

bool CInputSetupModel::ExtClockEnabled(int clock)
{
    return clock == CInputBoard::ExternalClock;
}

bool CInputSetupModel::EdgeEnabled(int n) const
{
    // Needs both the type that has an edge setting and a board whose shared settings are editable
    // here.
    return Record(n).nType == kType32Bit && MasterControlsEnabled(n);
}

unsigned CInputSetupModel::ReadUnsigned(std::string_view text)
{
    const auto number = ReadNumber(text);
    // Text that is not a number and negative numbers both read as 0.
    if (!number || number->nValue < 0)
        return 0;
    // Values above the unsigned range saturate rather than wrap.
    return number->nValue > UINT32_MAX ? UINT32_MAX : static_cast<unsigned>(number->nValue);
}

int CInputSetupModel::ReadSigned(std::string_view text)
{
    const auto number = ReadNumber(text);
    // Out-of-range values saturate to the int range; text that is not a number reads as 0.
    return number ? static_cast<int>(std::clamp<int64_t>(number->nValue, INT_MIN, INT_MAX)) : 0;
}

// --- taking the controls and writing back ------------------------------------------------

void CInputSetupModel::Take(int n, CInputSetupEntry& entry)
{
    CInputSetupRecord& record = Record(n);
    // The input range is kept per board, so it is taken for any n before the return below.
    if (entry.nInputRange)
        record.nInputRange = *entry.nInputRange;
    // A slave follows the first board in everything else.
    if (n != 0)
        return;
    // Taken first and copied after, so the other records receive the values just entered.
    TakeMaster(record, entry);
    CopyToOthers();
}

void CInputSetupModel::TakeMaster(CInputSetupRecord& r, CInputSetupEntry& entry)
{
    // A list without a selection keeps the value the record holds.
    r.nTransfer = entry.nTransfer.value_or(r.nTransfer);
    r.nWidthCode = entry.nWidthCode.value_or(r.nWidthCode);
    // Must come before MaxSamples below, which divides by the nBytes this sets from the new width
    // code.
    ApplyBoardMode(r, r.nWidthCode);
    r.nRecordCount =
        entry.bMultipleRecord ? static_cast<int>(std::clamp(ReadUnsigned(entry.strNumber), 1u, 0x7FFFFFFFu)) : 1;
    // "One shot" keeps a count of acquisitions a setup file gave.
    r.nLoop = entry.bContinuous ? 0 : std::max(r.nLoop, 1);
    r.nTriggerSource = entry.nTriggerSource.value_or(r.nTriggerSource);
    // Slope code 1 is positive, 2 negative.
    r.nTriggerSlope = entry.bPositive ? 1 : 2;

    // Example: 8192 bytes of memory at 2 bytes per sample gives 4096 samples.
    const auto maxSamples = static_cast<unsigned>(MaxSamples(r));
    const unsigned pre = std::min(ReadUnsigned(entry.strPretrigger), maxSamples);
    // The cut value goes back into the entry so that the field can show what was stored; typing
    // 5000 with 4096 samples stores and shows 4096.
    entry.strPretrigger = std::to_string(pre);
    r.nPretrigger = static_cast<int>(pre);
    // pre never exceeds maxSamples, so the subtraction cannot wrap; the post trigger gets at most
    // the samples the pretrigger leaves.
    r.nPostTrigger = std::min(ReadUnsigned(entry.strPostTrigger), maxSamples - pre);
    // A negative timeout means none, as "No Timeout" shows it.
    r.nTimeout = std::max(ReadSigned(entry.strTimeout), 0);
    r.nClock = entry.nClock.value_or(r.nClock);
    // Other board types keep the stored edge, whatever the checkbox holds.
    if (r.nType == kType32Bit)
        r.nClockEdge = entry.bRising ? 0 : kFallingEdge;
    // Without the external clock, the delay and rate fields are ignored and the stored values
    // stay.
    if (ExtClockEnabled(r.nClock)) {
        // Cut to 16 bits, the width WriteBoard stores.
        r.nExtDelay = std::min(ReadUnsigned(entry.strExtDelay), 0xFFFFu);
        // A rate of 0 Hz has no sample period: the rate in the record stays.
        if (const unsigned rate = ReadUnsigned(entry.strExtRate); rate != 0)
            r.nExtRate = rate;
    }
}

void CInputSetupModel::CopyToOthers()
{
    // Model, type, bus figures, memory, input range and clock are not copied; they stay per board.
    const CInputSetupRecord& m = Record(0);
    for (int i = 1; i < Count(); ++i) {
        CInputSetupRecord& r = Record(i);
        r.nTransfer = m.nTransfer;
        r.nWidthCode = m.nWidthCode;
        r.nRecordCount = m.nRecordCount;
        r.nLoop = m.nLoop;
        r.nTriggerSource = m.nTriggerSource;
        r.nTriggerSlope = m.nTriggerSlope;
        r.nPretrigger = m.nPretrigger;
        r.nPostTrigger = m.nPostTrigger;
        r.nTimeout = m.nTimeout;
        r.nClockEdge = m.nClockEdge;
        r.nExtDelay = m.nExtDelay;
        r.nExtRate = m.nExtRate;
    }
}

void CInputSetupModel::WriteBack()
{
    // Both vectors were filled together in the constructor and so have the same length.
    for (size_t i = 0; i < m_aBoards.size(); ++i)
        WriteBoard(m_aRecords[i], *m_aBoards[i]);
}

void CInputSetupModel::WriteBoard(const CInputSetupRecord& r, CInputBoard& board)
{
    // A board left without its information records takes no settings.
    if (!board.HasRecords())
        return;
    CDriverRecord& pending = *board.m_pInfoSet;
    board.m_nTransfer = r.nTransfer;
    // The width code first: it rescales the granularity the depth is rounded to.
    board.SetBoardMode(r.nWidthCode);
    pending.SetI32(CInputBoard::RecRecordCount, r.nRecordCount);
    board.SetLoop(r.nLoop);
    pending.SetI16(CInputBoard::RecRange, r.nInputRange);
    pending.SetI16(CInputBoard::RecTrigSource, r.nTriggerSource);
    pending.SetI16(CInputBoard::RecTrigSlope, r.nTriggerSlope);
    board.SetDepth(r.nPostTrigger);
    board.SetPretrigger(r.nPretrigger);
    board.m_nTriggerTimeout = r.nTimeout;
    board.m_nClockSet = r.nClock;
    // Any nonzero edge is written as the falling-edge flag, so the board only ever holds 0 or
    // kFallingEdge.
    board.m_nClockEdge = r.nClockEdge != 0 ? kFallingEdge : 0;
    pending.SetF32(CInputBoard::RecExtRate, static_cast<float>(r.nExtRate));
    // Masked so that only the low 16 bits reach the 16-bit field.
    pending.SetI16(CInputBoard::RecExtDelay, static_cast<int>(r.nExtDelay & 0xFFFF));
    // Marks the board so that its next run applies the pending record.
    board.m_bModified = 1;
}

} // namespace varnel
