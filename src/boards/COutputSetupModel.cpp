/*
 * Keeps one settings copy per board of the chain for Setup Digital Output, plus the rules that
 * convert between those copies and the dialog's text controls. The constructor walks the chain
 * from the first board and snapshots each one. Store folds one board's form into its copy and,
 * when that board is editable, spreads its trigger, clock and loop settings to every other copy.
 * WriteBack then pushes each copy back through its board. The static helpers turn level codes,
 * loop counts and memory sizes into text, and parse typed or stepped values back while clamping
 * them to the board's ranges.
 */
#include "boards/COutputSetupModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "boards/COutputBoard.h"
#include "platform/Format.h"
#include "platform/ParseInteger.h"

namespace varnel {

namespace {

// The real number at the start of text (white space and a '+' allowed
// before it); 0 when the text holds none. Read without the locale, as typed.
double ParseReal(const std::string& text)
{
    size_t i = text.find_first_not_of(" \t");
    // Empty or all-blank text reads as 0.
    if (i == std::string::npos)
        return 0;
    // std::from_chars accepts neither leading white space nor '+', so both are stepped over here.
    // A '-' is left for from_chars to read.
    if (text[i] == '+')
        ++i;
    double value = 0;
    auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    (void)end;
    // A parse error, an out-of-range result, or inf or nan gives 0. Any text after the number is
    // ignored.
    return error == std::errc() && std::isfinite(value) ? value : 0;
}

// A value in tenths as the level fields show it ("%2.1f").
std::string TenthsText(int64_t tenths)
{
    // Sign and magnitude are formatted apart so that -5 tenths reads "-0.5". Formatting the signed
    // quotient would drop the minus, because -5 / 10 is 0.
    const int64_t magnitude = tenths < 0 ? -tenths : tenths;
    return Format("%s%lld.%lld", tenths < 0 ? "-" : "", static_cast<long long>(magnitude / 10),
                  static_cast<long long>(magnitude % 10));
}

// Truncation toward zero of a real that may lie far outside any level.
int64_t Truncate(double value)
{
    // Clamping to plus or minus 1e15 before the cast keeps the conversion inside int64_t. That
    // bound is far beyond any level.
    return static_cast<int64_t>(std::clamp(value, -1e15, 1e15));
}

constexpr int kLevelTenths = 50; // the level spins stop at -5.0 and 5.0 V
constexpr int kSettingsIndex = 0;
constexpr int kSettingsSegment = 2;

} // namespace

COutputSetupModel::COutputSetupModel(COutputBoard& first)
{
    // Follows m_pNext until null and treats every board of that chain as an output board. Boards
    // and copies share one index from here on.
    for (CBoard* board = &first; board; board = board->m_pNext) {
        auto* output = static_cast<COutputBoard*>(board);
        m_aBoards.push_back(output);
        m_aCopies.push_back(TakeCopy(*output));
    }
}

COutputBoardCopy COutputSetupModel::TakeCopy(const COutputBoard& board)
{
    COutputBoardCopy copy;
    copy.strModel = board.m_szModel;
    copy.nType = board.m_nType;
    copy.bSlave = board.m_bSlave != 0;
    // Dividing by m_nBytes gives the sample count the copy holds. An m_nBytes of 0 or less yields
    // 0 instead of dividing by zero.
    copy.nMemory = board.m_nBytes > 0 ? board.m_nMemory / board.m_nBytes : 0;
    copy.nClock = board.m_nClockSet;
    if (board.m_pSettings) {
        copy.nIndex = board.m_pSettings->GetU16(kSettingsIndex);
        copy.nSegment = board.m_pSettings->GetU16(kSettingsSegment);
    }
    // Without pending settings, the copy keeps the struct defaults: software trigger, level 128
    // and sync out 1.
    if (const CDriverRecord* set = board.m_pSettingsSet.get()) {
        copy.nLoop = set->GetU16(COutputBoard::RecLoop);
        copy.nSyncOut = set->GetI16(COutputBoard::RecSyncOut);
        copy.nTrigSource = set->GetI16(COutputBoard::RecTrigSource);
        copy.nTrigSlope = set->GetI16(COutputBoard::RecTrigSlope);
        copy.nTrigImped = set->GetI16(COutputBoard::RecTrigImped);
        copy.nTrigLevel = set->GetI16(COutputBoard::RecTrigLevel);
        copy.nClockImped = set->GetI16(COutputBoard::RecClockImped);
        copy.nClockLevel = set->GetU16(COutputBoard::RecClockLevel);
    }
    return copy;
}

void COutputSetupModel::Store(int board, const COutputSetupForm& form)
{
    // at() throws std::out_of_range for a board index outside the chain.
    COutputBoardCopy& copy = m_aCopies.at(static_cast<size_t>(board));
    // The list is 0-based and the copy 1-based, so selection 0 stores 1, while -1 for no selection
    // leaves it alone. Sync out is stored even for a board that is not editable.
    if (form.nSyncOut >= 0)
        copy.nSyncOut = form.nSyncOut + 1;
    if (!IsEditable(board))
        return;
    StoreMaster(copy, form);
    // Every copy except this one takes its trigger, clock and loop settings. Sync out, model and
    // memory stay per board.
    for (COutputBoardCopy& other : m_aCopies) {
        if (&other == &copy)
            continue;
        other.nLoop = copy.nLoop;
        other.nTrigSource = copy.nTrigSource;
        other.nTrigSlope = copy.nTrigSlope;
        other.nTrigImped = copy.nTrigImped;
        other.nTrigLevel = copy.nTrigLevel;
        other.nClock = copy.nClock;
        other.nClockImped = copy.nClockImped;
        other.nClockLevel = copy.nClockLevel;
    }
}

void COutputSetupModel::StoreMaster(COutputBoardCopy& copy, const COutputSetupForm& form)
{
    // A negative number leaves the loop unchanged. Text holding no number reads as 0, which is
    // endless.
    if (std::optional<int> loop = ReadLoop(form.strLoop))
        copy.nLoop = *loop;
    // An index outside the table, including -1 for no selection, keeps the copy's clock.
    if (form.nClock >= 0 && form.nClock < COutputBoard::ClockCount)
        copy.nClock = form.nClock;
    copy.nClockImped = form.bClock50 ? 1 : 0;
    if (form.nTrigSource >= 0)
        copy.nTrigSource = form.nTrigSource;
    copy.nTrigImped = form.bTrig50 ? 1 : 0;
    // Slope 0 is positive, so an unchecked Positive box stores 1.
    copy.nTrigSlope = form.bPositive ? 0 : 1;
    // Only the board type with adjustable levels reads them; the others
    // show "TTL" or nothing, which is no level.
    if (LevelShown(copy.nType) == ELevel::Volts) {
        copy.nTrigLevel = LevelCode(form.strTrigLevel);
        copy.nClockLevel = LevelCode(form.strClockLevel);
    }
}

void COutputSetupModel::WriteBack() const
{
    // Boards and copies are paired by the index the constructor gave them.
    for (size_t i = 0; i < m_aBoards.size(); ++i) {
        COutputBoard& board = *m_aBoards[i];
        const COutputBoardCopy& copy = m_aCopies[i];
        board.SetLoop(copy.nLoop);
        board.SetSyncOut(copy.nSyncOut);
        board.SetTriggerSource(copy.nTrigSource);
        board.SetTriggerSlope(copy.nTrigSlope);
        board.SetTriggerImpedance(copy.nTrigImped);
        board.SetTriggerLevel(copy.nTrigLevel);
        // The clock goes straight into the pending field because the board offers no clock setter.
        board.m_nClockSet = copy.nClock;
        board.SetClockImpedance(copy.nClockImped);
        board.SetClockLevel(copy.nClockLevel);
    }
}

std::vector<COutputSetupModel::CChoice> COutputSetupModel::TriggerSources()
{
    // Listed in display order with software first. nValue is the code stored in nTrigSource.
    return {{"Software Trigger", 1}, {"External Trigger", 0}, {"Manual Trigger", 0x1001}};
}

std::vector<COutputSetupModel::CChoice> COutputSetupModel::ClockSources(int type)
{
    std::vector<CChoice> clocks;
    // A clock is offered when its mask shares a bit with the board type. nValue keeps the table
    // index rather than the list position, so a filtered list still maps back to the table.
    for (int i = 0; i < COutputBoard::ClockCount; ++i)
        if (type & static_cast<int>(COutputBoard::s_aClocks[i].nMask))
            clocks.push_back({COutputBoard::s_aClocks[i].szName, i});
    return clocks;
}

std::vector<std::string> COutputSetupModel::SyncOutItems(int type)
{
    // Only types 1024, 2048 and 4096 have sync-out choices; any other type gets an empty list.
    switch (type) {
    case 1024:
        return {"Bit 15", "Bit 14"};
    case 2048:
        return {"Bit 31", "Trigger"};
    case 4096:
        return {"Bit 31", "Bit 15"};
    default:
        return {};
    }
}

bool COutputSetupModel::IsExternalClock(int clock)
{
    // An index outside the table is never an external clock.
    return clock >= 0 && clock < COutputBoard::ClockCount && COutputBoard::s_aClocks[clock].nUnit == 5;
}

COutputSetupModel::ELevel COutputSetupModel::LevelShown(int type)
{
    if (type == 1024)
        return ELevel::Volts;
    return type == 2048 || type == 4096 ? ELevel::Ttl : ELevel::Empty;
}

std::string COutputSetupModel::LevelText(int code)
{
    // 128 is 0 V and one code step 39.0625 mV; the half tenth moves the
    // truncation away from zero, so 127 still shows 0.0.
    const double sign = code < 128 ? -1 : 1;
    // For example, code 0 gives -50 - 0.5 = -50.5, which truncates to -50 and shows "-5.0". Code
    // 140 gives 4.6875 + 0.5, which truncates to 5 and shows "0.5". Code 256 gives 50.5, which
    // truncates to 50 and shows "5.0".
    return TenthsText(Truncate((code - 128) * 0.0390625 * 10 + sign * 0.5));
}

int COutputSetupModel::LevelCode(const std::string& text)
{
    // Single precision as the board's level conversion has always used; a
    // number beyond the board's -5 .. 5 V range is cut to it.
    const float volts = static_cast<float>(std::clamp(ParseReal(text), -1e6, 1e6));
    // For example, "2.5" gives (0.5 + 1) * 128 = 192, while "-5" gives 0 and "5" gives 256, so
    // plus or minus 5 V spans 0 to 256 around 128.
    const int64_t code = Truncate((volts * 0.2f + 1.0f) * 128.0f);
    return static_cast<int>(std::clamp<int64_t>(code, 0, 256));
}

std::string COutputSetupModel::StepLevel(const std::string& text, int steps)
{
    // The factor 10.05 keeps a typed tenth from truncating one short. For example, "0.7" gives
    // 7.035, which truncates to 7, and one step up makes 8 and shows "0.8". With a factor of
    // exactly 10, the product could fall just below 7.
    const int64_t tenths = Truncate(ParseReal(text) * 10.05) + steps;
    return TenthsText(std::clamp<int64_t>(tenths, -kLevelTenths, kLevelTenths));
}

std::string COutputSetupModel::LoopText(int loop)
{
    return loop > 0 ? std::to_string(loop) : std::string("Endless");
}

std::optional<int> COutputSetupModel::ReadLoop(const std::string& text)
{
    const ParsedInteger parsed = ParseInteger(text, 10);
    if (parsed.nUsed == 0)
        return 0; // "Endless", or no number at all
    // A negative count gives nullopt, which makes StoreMaster keep the previous loop.
    if (parsed.nValue < 0)
        return std::nullopt;
    // Larger counts are cut to 65535, the top of the 16-bit outer loop counter.
    return static_cast<int>(std::min<int64_t>(parsed.nValue, MaxLoop));
}

std::string COutputSetupModel::StepLoop(const std::string& text, int steps)
{
    const ParsedInteger parsed = ParseInteger(text, 10);
    // For example, "65535" stepped by +1 gives 65536, which is clamped back to 65535, and "1"
    // stepped by -1 gives 0, which shows "Endless".
    const int64_t loop = std::clamp<int64_t>(parsed.nValue, -1, MaxLoop) + steps;
    return LoopText(static_cast<int>(std::clamp<int64_t>(loop, 0, MaxLoop)));
}

std::string COutputSetupModel::HexText(int value)
{
    // Four hex digits padded with spaces, so 0xD2 shows as "  D2  Hex".
    return Format("%4X  Hex", static_cast<unsigned>(value));
}

std::string COutputSetupModel::MemoryText(int64_t samples)
{
    // Sizes below 1024 K show in K, larger ones in whole M. For example, 524288 samples shows "512
    // K" and 2097152 shows "2 M".
    if (samples / 1024 < 1024)
        return Format("%lld K", static_cast<long long>(samples / 1024));
    return Format("%lld M", static_cast<long long>(samples / 1048576));
}

} // namespace varnel
