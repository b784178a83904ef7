/*
 * Serves the input board's setup settings by reading the record in force (m_pInfo) or board
 * fields, and by changing the pending record (m_pInfoSet) or board fields. Each setter first
 * requires Usable() and a value in range. It then writes the value and returns Changed(), so a
 * refused value leaves both the records and m_bModified untouched.
 */
#include "boards/CInputBoardSetup.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "boards/CInputBoard.h"
#include "boards/SettingRange.h"

namespace varnel {

namespace {

// Bytes per sample of a width code (1 = 8, 2 = 16, 3 = 32 bit).
int BytesOfWidthCode(int widthCode, int fallback)
{
    // Example: width code 3 gives 4 bytes. An unknown code falls back to the board's byte count,
    // or to 1 when that is not positive, so MaxSamples never divides by zero.
    switch (widthCode) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 4;
    default:
        return fallback > 0 ? fallback : 1;
    }
}

} // namespace

bool CInputBoardSetup::Usable() const
{
    return m_board.HasRecords();
}

int CInputBoardSetup::InForce(size_t offset) const
{
    // Usable() guarantees both records exist before m_pInfo is dereferenced.
    return Usable() ? m_board.m_pInfo->GetI16(offset) : 0;
}

void CInputBoardSetup::SetPending(size_t offset, int value)
{
    // Has no Usable() check of its own, so every caller tests Usable() first, because m_pInfoSet
    // may be null.
    m_board.m_pInfoSet->SetI16(offset, value);
}

bool CInputBoardSetup::Changed()
{
    // Returning TRUE lets each setter end with "return Changed();".
    m_board.m_bModified = 1;
    return true;
}

int CInputBoardSetup::MaxSamples() const
{
    if (!Usable())
        return 0;
    // Uses the pending width code rather than the one in force, so the limit already follows a
    // width change not yet applied. Example: 65536 bytes of memory at width code 2 give 32768
    // samples.
    const int widthCode = m_board.m_pInfoSet->GetI16(CInputBoard::RecWidthCode);
    return m_board.m_nMemory / BytesOfWidthCode(widthCode, m_board.m_nBytes);
}

int CInputBoardSetup::MinTriggerLevel() const
{
    // Mirrors MaxTriggerLevel. An 8-bit sample width gives -32768..32767; any other width gives
    // INT16_MIN / 16 = -2048 up to 2047.
    return MaxTriggerLevel() == INT16_MAX ? INT16_MIN : INT16_MIN / 16;
}

int CInputBoardSetup::MaxTriggerLevel() const
{
    // Without records the board counts as wide, so the narrower -2048..2047 range applies.
    const bool narrow = Usable() && m_board.m_pInfoSet->GetI16(CInputBoard::RecSampleWidth) == 8;
    return narrow ? INT16_MAX : INT16_MAX / 16;
}

// --- data transfer and board mode -------------------------------------------

int CInputBoardSetup::GetTransfer() const
{
    return m_board.m_nTransfer;
}

bool CInputBoardSetup::SetTransfer(int value)
{
    if (!Usable() || !InRange(value, 0, 3))
        return false;
    m_board.m_nTransfer = value;
    return Changed();
}

int CInputBoardSetup::GetBoardMode() const
{
    return m_board.GetBoardMode();
}

bool CInputBoardSetup::SetBoardMode(int value)
{
    // 32 bit exists only on board type 258.
    if (!Usable() || !InRange(value, 1, 3) || (value == 3 && m_board.m_nType != 258))
        return false;
    m_board.SetBoardMode(value);
    return Changed();
}

// --- multiple record and input range --------------------------------------------

int CInputBoardSetup::GetMultipleRecord() const
{
    // Reads the 32-bit record count of the record in force, not a 16-bit field through InForce.
    return Usable() ? m_board.m_pInfo->GetI32(CInputBoard::RecRecordCount) : 0;
}

bool CInputBoardSetup::SetMultipleRecord(int value)
{
    if (!Usable())
        return false;
    // 1 is "off"; more records only on a board that can capture them, and
    // never more than one sample each.
    const bool capable = m_board.m_pInfoSet->GetI16(CInputBoard::RecMultiCap) != 0;
    // A board without the capability accepts only 1. A capable board with MaxSamples() of 32768
    // accepts 1..32768.
    if (!InRange(value, 1, capable ? MaxSamples() : 1))
        return false;
    m_board.m_pInfoSet->SetI32(CInputBoard::RecRecordCount, value);
    return Changed();
}

int CInputBoardSetup::GetInputRange() const
{
    return InForce(CInputBoard::RecRange);
}

bool CInputBoardSetup::SetInputRange(int value)
{
    if (!Usable() || !IsOneOf(value, {3, 1, 4}))
        return false;
    SetPending(CInputBoard::RecRange, value);
    return Changed();
}

// --- trigger ---------------------------------------------------------------------------

int CInputBoardSetup::GetTriggerSource() const
{
    return InForce(CInputBoard::RecTrigSource);
}

bool CInputBoardSetup::SetTriggerSource(int value)
{
    // External, software, manual.
    if (!Usable() || !IsOneOf(value, {4, 5, 4101}))
        return false;
    SetPending(CInputBoard::RecTrigSource, value);
    return Changed();
}

int CInputBoardSetup::GetTriggerSlope() const
{
    return InForce(CInputBoard::RecTrigSlope);
}

bool CInputBoardSetup::SetTriggerSlope(int value)
{
    if (!Usable() || !IsOneOf(value, {1, 2}))
        return false;
    SetPending(CInputBoard::RecTrigSlope, value);
    return Changed();
}

int CInputBoardSetup::GetTriggerLevel() const
{
    return m_board.GetTriggerLevel();
}

bool CInputBoardSetup::SetTriggerLevel(int value)
{
    if (!Usable() || !InRange(value, MinTriggerLevel(), MaxTriggerLevel()))
        return false;
    m_board.SetTriggerLevel(value);
    return Changed();
}

int CInputBoardSetup::GetTriggerDepth() const
{
    // Clamps the unsigned depth so a value above INT_MAX cannot wrap to a negative int.
    return static_cast<int>(std::min<unsigned>(m_board.GetDepth(), INT_MAX));
}

bool CInputBoardSetup::SetTriggerDepth(int value)
{
    if (!Usable() || !InRange(value, 0, MaxSamples()))
        return false;
    m_board.SetDepth(static_cast<unsigned>(value));
    return Changed();
}

int CInputBoardSetup::GetTriggerTimeout() const
{
    return m_board.m_nTriggerTimeout;
}

bool CInputBoardSetup::SetTriggerTimeout(int value)
{
    // Milliseconds; 0 waits for the trigger for ever.
    if (!Usable() || value < 0)
        return false;
    // Stored on the board directly, not in the pending record.
    m_board.m_nTriggerTimeout = value;
    return Changed();
}

int CInputBoardSetup::GetPretrigger() const
{
    return m_board.GetPretrigger();
}

bool CInputBoardSetup::SetPretrigger(int value)
{
    if (!Usable() || !InRange(value, 0, MaxSamples()))
        return false;
    m_board.SetPretrigger(value);
    return Changed();
}

// --- clock -------------------------------------------------------------------------------

int CInputBoardSetup::GetClockIndex() const
{
    // Reads m_nClock while SetClockIndex writes m_nClockSet, so a new index shows here only once
    // the board has taken it over.
    return m_board.m_nClock;
}

std::string CInputBoardSetup::GetClockName() const
{
    return m_board.GetClockName(-1);
}

bool CInputBoardSetup::SetClockIndex(int value)
{
    // The range 0..47 includes the external clock entry, index 47.
    if (!Usable() || !InRange(value, 0, CInputBoard::ClockCount - 1))
        return false;
    m_board.m_nClockSet = value;
    return Changed();
}

int CInputBoardSetup::GetClockEdge() const
{
    return m_board.m_nClockEdge;
}

bool CInputBoardSetup::SetClockEdge(int value)
{
    // Rising 0, falling 128: the value is OR-ed into the width code.
    if (!Usable() || !IsOneOf(value, {0, 128}))
        return false;
    m_board.m_nClockEdge = value;
    return Changed();
}

int CInputBoardSetup::GetExtClockDelay() const
{
    return InForce(CInputBoard::RecExtDelay);
}

bool CInputBoardSetup::SetExtClockDelay(int value)
{
    // A 16-bit field, shown unsigned by the input setup and written signed.
    if (!Usable() || !InRange(value, INT16_MIN, UINT16_MAX))
        return false;
    // Both -1 and 65535 pass the range check; the field is 16 bits wide.
    SetPending(CInputBoard::RecExtDelay, value);
    return Changed();
}

int CInputBoardSetup::GetExtClockRate() const
{
    const double rate = Usable() ? m_board.m_pInfo->GetF32(CInputBoard::RecExtRate) : 0.0;
    // The negated test also turns a NaN rate into 0.
    if (!(rate > 0))
        return 0;
    // Clamps before the cast, since converting a float above INT_MAX to int is undefined.
    return rate >= INT_MAX ? INT_MAX : static_cast<int>(rate);
}

bool CInputBoardSetup::SetExtClockRate(int value)
{
    // Hz; the sample period is 1e9 / rate, so the rate must be positive.
    if (!Usable() || value <= 0)
        return false;
    // Stored as a float, so rates above 2^24 may round. For example, 16777217 is stored as
    // 16777216.
    m_board.m_pInfoSet->SetF32(CInputBoard::RecExtRate, static_cast<float>(value));
    return Changed();
}

// --- loop ----------------------------------------------------------------------------------

int CInputBoardSetup::GetLoop() const
{
    return m_board.GetLoop();
}

bool CInputBoardSetup::SetLoop(int value)
{
    // Acquisitions per capture run: 0 continuous, 1 one shot, more a count.
    if (!Usable() || value < 0)
        return false;
    // A count of 0 is accepted here and means continuous acquisition.
    m_board.SetLoop(value);
    return Changed();
}

} // namespace varnel
