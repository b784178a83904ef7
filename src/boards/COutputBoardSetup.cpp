/*
 * Adapts the first output board to the setup-file interface. Each getter forwards to the board.
 * Each setter except SetClockIndex passes its range test to Apply, which calls the board's own
 * setter through a member-function pointer. SetClockIndex has no board setter to call, so it
 * writes the pending clock field and the modified flag itself. A rejected value returns false
 * before anything is written.
 */
#include "boards/COutputBoardSetup.h"

#include <cstdint>

#include "boards/COutputBoard.h"
#include "boards/SettingRange.h"

namespace varnel {

bool COutputBoardSetup::Apply(bool inRange, void (COutputBoard::*setter)(int), int value)
{
    // The caller evaluates the range test before Apply runs. Either failed condition returns false
    // before the setter is reached, so nothing on the board changes.
    if (!inRange || !m_board.HasRecords())
        return false;
    (m_board.*setter)(value);
    return true;
}

// --- trigger -----------------------------------------------------------------------------

int COutputBoardSetup::GetTriggerSource() const
{
    return m_board.GetTriggerSource();
}

bool COutputBoardSetup::SetTriggerSource(int value)
{
    // External 0, software 1, manual 0x1001.
    return Apply(IsOneOf(value, {0, 1, 0x1001}), &COutputBoard::SetTriggerSource, value);
}

int COutputBoardSetup::GetTriggerSlope() const
{
    return m_board.GetTriggerSlope();
}

bool COutputBoardSetup::SetTriggerSlope(int value)
{
    // Positive 0, negative 1.
    return Apply(IsOneOf(value, {0, 1}), &COutputBoard::SetTriggerSlope, value);
}

int COutputBoardSetup::GetTriggerImpedance() const
{
    return m_board.GetTriggerImpedance();
}

bool COutputBoardSetup::SetTriggerImpedance(int value)
{
    // 1 MOhm 0, 50 Ohm 1.
    return Apply(IsOneOf(value, {0, 1}), &COutputBoard::SetTriggerImpedance, value);
}

int COutputBoardSetup::GetTriggerLevel() const
{
    return m_board.GetTriggerLevel();
}

bool COutputBoardSetup::SetTriggerLevel(int value)
{
    // With MaxLevelCode at 256, codes 0 through 256 are accepted, and 257 or -1 is refused.
    return Apply(InRange(value, 0, MaxLevelCode), &COutputBoard::SetTriggerLevel, value);
}

// --- clock -----------------------------------------------------------------------------------

int COutputBoardSetup::GetClockIndex() const
{
    // This reads m_nClock, the clock in force, while SetClockIndex writes m_nClockSet, so a newly
    // set index is not read back here until the next configuration takes it.
    return m_board.m_nClock;
}

std::string COutputBoardSetup::GetClockName() const
{
    return m_board.GetClockName(-1);
}

bool COutputBoardSetup::SetClockIndex(int value)
{
    // The upper bound is ClockCount - 1 because the value indexes the clock table.
    if (!m_board.HasRecords() || !InRange(value, 0, COutputBoard::ClockCount - 1))
        return false;
    // The clock has no setter: the next configuration takes m_nClockSet.
    m_board.m_nClockSet = value;
    // The flag is raised by hand because no board setter runs here to mark the board for
    // reconfiguration.
    m_board.m_bModified = 1;
    return true;
}

int COutputBoardSetup::GetClockImpedance() const
{
    return m_board.GetClockImpedance();
}

bool COutputBoardSetup::SetClockImpedance(int value)
{
    return Apply(IsOneOf(value, {0, 1}), &COutputBoard::SetClockImpedance, value);
}

int COutputBoardSetup::GetClockLevel() const
{
    return m_board.GetClockLevel();
}

bool COutputBoardSetup::SetClockLevel(int value)
{
    return Apply(InRange(value, 0, MaxLevelCode), &COutputBoard::SetClockLevel, value);
}

// --- loop and sync out ---------------------------------------------------------------------

int COutputBoardSetup::GetLoop() const
{
    return m_board.GetLoop();
}

bool COutputBoardSetup::SetLoop(int value)
{
    // The outer loop counter is 16 bits wide; 0 is endless.
    return Apply(InRange(value, 0, UINT16_MAX), &COutputBoard::SetLoop, value);
}

int COutputBoardSetup::GetSyncOut() const
{
    return m_board.GetSyncOut();
}

// Sync out is 1-based here, so 0 is refused just like 3.
bool COutputBoardSetup::SetSyncOut(int value)
{
    // The first or the second sync-out choice of the board type.
    return Apply(InRange(value, 1, 2), &COutputBoard::SetSyncOut, value);
}

} // namespace varnel
