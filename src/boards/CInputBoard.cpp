/*
 * Drives one capture board through the driver's function table. Construction reads the driver's
 * information record and overwrites it with defaults. Configure pushes the settings to the
 * hardware. Poll advances a capture from ready through waiting, triggered or auto, and busy, to
 * complete. The data accessors then read the finished capture page by page into a cache. Settings
 * are edited in m_pInfoSet and become the record in force, m_pInfo, in Prepare, with m_bModified
 * marking a pending change. Configure, Trigger, Finish and (for the global driver calls)
 * ReadTrigger recurse along m_pNext, and driver calls follow Select, since the driver acts on the
 * board last selected.
 */
#include "boards/CInputBoard.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "boards/CBoardPods.h"
#include "data/CSaveProgress.h"
#include "data/CSignalFile.h"
#include "data/SampleFormat.h"
#include "boards/CSorelDriver.h"
#include "resources/CStringTable.h"
#include "data/CTextSaver.h"
#include "platform/IPlatform.h"

namespace varnel {

namespace {

// Hz of one rate unit (1 Hz, 2 kHz, 3 MHz, 4 GHz).
constexpr double UnitScale(int unit)
{
    // Any unit other than 1, 2 or 3 scales as GHz; the external row (unit 5) never reaches this
    // function.
    return unit == 1 ? 1.0 : unit == 2 ? 1e3 : unit == 3 ? 1e6 : 1e9;
}

constexpr float Period(double rate, int unit)
{
    // Nanoseconds per sample: 2.5 MHz, written as rate 2500 with unit 2, gives 1e9 / 2.5e6 = 400
    // ns.
    return static_cast<float>(1e9 / (rate * UnitScale(unit)));
}

} // namespace

// The clock table, one clock a line.
// clang-format off
const CInputClock CInputBoard::s_aClocks[ClockCount] = {
    {1, 1, 0x3E483E68, Period(1, 1), "1 Hz"},
    {2, 1, 0x3E483E68, Period(2, 1), "2 Hz"},
    {5, 1, 0x3E487E68, Period(5, 1), "5 Hz"},
    {10, 1, 0x7E487E68, Period(10, 1), "10 Hz"},
    {20, 1, 0x7E487E68, Period(20, 1), "20 Hz"},
    {50, 1, 0x7E487E69, Period(50, 1), "50 Hz"},
    {100, 1, 0x7E497E69, Period(100, 1), "100 Hz"},
    {200, 1, 0x7E497E69, Period(200, 1), "200 Hz"},
    {500, 1, 0x7E497E69, Period(500, 1), "500 Hz"},
    {1, 2, 0xFE497E69, Period(1, 2), "1 KHz"},
    {2, 2, 0xFE497E69, Period(2, 2), "2 KHz"},
    {5, 2, 0xFE497E69, Period(5, 2), "5 KHz"},
    {10, 2, 0xFE497E69, Period(10, 2), "10 KHz"},
    {20, 2, 0xFE497E69, Period(20, 2), "20 KHz"},
    {50, 2, 0xFE497E69, Period(50, 2), "50 KHz"},
    {100, 2, 0xFE497E69, Period(100, 2), "100 KHz"},
    {200, 2, 0xFE497E69, Period(200, 2), "200 KHz"},
    {500, 2, 0xFF4B7F6B, Period(500, 2), "500 KHz"},
    {1, 3, 0xFF4B7F6B, Period(1, 3), "1 MHz"},
    {2, 3, 0xFF4B7F0B, Period(2, 3), "2 MHz"},
    {2500, 2, 0x00008006, Period(2500, 2), "2.5 MHz"},
    {5, 3, 0xFF4B7F6B, Period(5, 3), "5 MHz"},
    {10, 3, 0xFF4B7F0B, Period(10, 3), "10 MHz"},
    {12500, 2, 0x00000040, Period(12500, 2), "12.5 MHz"},
    {20, 3, 0x7B0B4B0A, Period(20, 3), "20 MHz"},
    {25, 3, 0x05420543, Period(25, 3), "25 MHz"},
    {30, 3, 0x60006000, Period(30, 3), "30 MHz"},
    {40, 3, 0x0A080008, Period(40, 3), "40 MHz"},
    {50, 3, 0x45434503, Period(50, 3), "50 MHz"},
    {60, 3, 0x60004000, Period(60, 3), "60 MHz"},
    {65, 3, 0x00000001, Period(65, 3), "65 MHz"},
    {80, 3, 0x00080000, Period(80, 3), "80 MHz"},
    {100, 3, 0x45030102, Period(100, 3), "100 MHz"},
    {120, 3, 0x40000000, Period(120, 3), "120 MHz"},
    {125, 3, 0x00024000, Period(125, 3), "125 MHz"},
    {130, 3, 0x00010000, Period(130, 3), "130 MHz"},
    {150, 3, 0x00000000, Period(150, 3), "150 MHz"},
    {200, 3, 0x00020000, Period(200, 3), "200 MHz"},
    {250, 3, 0x40020000, Period(250, 3), "250 MHz"},
    {300, 3, 0x00000000, Period(300, 3), "300 MHz"},
    {500, 3, 0x00020000, Period(500, 3), "500 MHz"},
    {1, 4, 0x00000000, Period(1, 4), "1 GHz"},
    {2, 4, 0x00000000, Period(2, 4), "2 GHz"},
    {2500, 3, 0x00000000, Period(2500, 3), "2.5 GHz"},
    {5, 4, 0x00000000, Period(5, 4), "5 GHz"},
    {8, 4, 0x00000000, Period(8, 4), "8 GHz"},
    {10, 4, 0x00000000, Period(10, 4), "10 GHz"},
    {0, 5, 0xFF4B7F6B, 1.0f, "External"},
};
// clang-format on

CInputBoard::CInputBoard(CSorelDriver* driver, int board, CInputBoard* prev, int slave, int selected)
    : m_pDriver(driver)
{
    Link(board, prev, slave, selected);
    Init();
    // The bounce buffer serves transfer mode 2 in FillPage, where the driver writes more than a
    // page and reports where the page starts.
    m_pBounce.assign(SOREL_BOUNCE_SIZE, 0);
}

CInputBoard::~CInputBoard()
{
    // A board destroyed with a capture that is not idle aborts that capture first.
    if (m_nState != 0)
        AbortCapture();
}

const CInputClock* CInputBoard::Clock(int index)
{
    // Indices outside the table, including -1, give nullptr, which callers treat as no clock.
    return index >= 0 && index < ClockCount ? &s_aClocks[index] : nullptr;
}

void CInputBoard::Select()
{
    DriverCall(m_pDriver->sorel_select_board, m_nBoard);
}

bool CInputBoard::DriverBusy() const
{
    // Only the low 16 bits of the driver's answer count; a missing export reads as 0, that is, not
    // busy.
    return (DriverCall(m_pDriver->sorel_busy) & 0xFFFF) != 0;
}

bool CInputBoard::DriverTriggered() const
{
    return (DriverCall(m_pDriver->sorel_triggered) & 0xFFFF) != 0;
}

void CInputBoard::ForceCapture(int source)
{
    // PerBoard selects the board-addressed entry points; otherwise the driver's global call takes
    // the trigger source.
    if (PerBoard())
        DriverCall(m_pDriver->sorel_board_force_capture, m_nBoard);
    else
        DriverCall(m_pDriver->sorel_force_capture, source);
}

void CInputBoard::AbortCapture()
{
    if (PerBoard())
        DriverCall(m_pDriver->sorel_board_abort_capture, m_nBoard);
    else
        DriverCall(m_pDriver->sorel_abort_capture, m_pInfo ? m_pInfo->GetI16(RecTrigSource) : 0);
}

int CInputBoard::Depth() const
{
    return m_pInfo ? m_pInfo->GetI32(RecDepth) : 0;
}

int CInputBoard::CaptureTimeout(double period, int64_t samples)
{
    // Samples times the period in ns, times 1e-6, gives milliseconds: 2560 samples at 400 ns is
    // 1.024, truncated to 1. NaN or a negative value gives 0, and a very long capture saturates at
    // INT_MAX.
    const double ms = period * static_cast<double>(samples) * 0.000001;
    if (!(ms >= 0))
        return 0;
    return ms >= INT_MAX ? INT_MAX : static_cast<int>(ms);
}

void CInputBoard::Init()
{
    // The setting, the next capture and the last capture all start at 512, so a new board's pods
    // start at -512.
    m_nPretriggerSet = m_nPretrigger = m_nCapturedPretrigger = 512;
    // m_pNext is cleared here; later boards of the chain link themselves behind this one after it
    // is constructed.
    m_pNext = nullptr;
    m_bModified = 1;
    m_nLoop = 0;
    m_nTriggerAddress = 0;
    m_nState = 0;
    // Transfer mode 1 is the block transfer, the default branch of FillPage.
    m_nTransfer = 1;

    Select();
    void* p[4] = {};
    int32_t size = 0;
    DriverCall(m_pDriver->sorel_get_driver_info_structure, &p[0], &p[1], &p[2], &p[3], &size);
    // A size that cannot hold the fields used, or an absurd one, is treated
    // like a failed allocation: the board is left without records.
    if (size < MinInfoSize || size > MaxInfoSize) {
        Platform().MessageBox(CStringTable::Load(61276));
        // Returning here leaves m_pInfo, m_pInfoSet and m_pCache unset, and the other members keep
        // the values set above.
        return;
    }
    m_pInfo = std::make_unique<CDriverRecord>(static_cast<size_t>(size));
    m_pInfoSet = std::make_unique<CDriverRecord>(static_cast<size_t>(size));
    CDriverRecord& r = *m_pInfo;
    DriverCall(m_pDriver->sorel_get_driver_info, r.Data());
    m_nType = r.GetU16(RecType);
    // For type 258, 128 is later ORed into the width code that Configure passes to the capture
    // mode.
    if (m_nType == 258)
        m_nClockEdge = 128;

    // Only bit 15 of the flags is kept.
    m_nSignalType = r.GetI32(RecFlags) & 0x8000;
    m_nBits = r.GetI16(RecSampleWidth);
    // A width the application cannot store is taken as 8 bits.
    if (!SampleFormat::IsSignalWidth(m_nBits))
        m_nBits = 8;
    m_nBytes = SampleFormat::BytesForBits(m_nBits);
    // Memory in bytes, computed in 64 bits from the sample count the driver reports, with a
    // negative count taken as 0; width code 2 doubles it except on type 258.
    int64_t memory = int64_t(m_nBytes) * std::max<int32_t>(r.GetI32(RecMemory), 0);
    if (m_nType != 258 && r.GetI16(RecWidthCode) == 2)
        memory *= 2;
    // The cap leaves a page of room below INT32_MAX, so offsets computed from the memory size stay
    // inside int.
    m_nMemory = static_cast<int>(std::min<int64_t>(memory, INT32_MAX - CDmbBuffer::PageSize));

    // Types that are not listed keep the default model name.
    const char* model = "Unknow";
    switch (m_nType) {
    case 2:
        model = "DX-110";
        break;
    case 4:
    case 8:
    case 12:
        model = "DX-120";
        break;
    case 14:
        model = "DX-130";
        break;
    case 64:
        model = "DX-140";
        break;
    case 258:
        model = "DX-150";
        break;
    case 512:
        model = "DX-160";
        break;
    case 1024:
        model = "DX-170";
        break;
    case 2048:
        model = "DX-180";
        break;
    case 4096:
        model = "DX-190";
        break;
    case 8192:
        model = "DX-200";
        break;
    case 16384:
        model = "DX-210";
        break;
    default:
        break;
    }
    SetModel(model);
    // A driver that names its devices (a sigrok device) gives the model.
    char name[sizeof m_szModel] = {};
    // The name is asked for only when the driver exports the call; a nonzero result or an empty
    // name keeps the model from the table.
    if (m_pDriver->sorel_get_board_name &&
        DriverCall(m_pDriver->sorel_get_board_name, name, static_cast<int16_t>(sizeof name)) == 0 && name[0])
        SetModel(name);

    // From here on the record receives application defaults written over the driver's values,
    // starting with a single record.
    r.SetI16(RecMultiCap, DriverCall(m_pDriver->sorel_detect_multiple_record));
    r.SetI32(RecRecordCount, 1);
    // A width code of 0 becomes 1, the code that Prepare maps to 8-bit samples.
    if (r.GetI16(RecWidthCode) == 0)
        r.SetI16(RecWidthCode, 1);
    r.SetI16(RecInput2, 1);
    r.SetI16(RecOption22, 1);
    r.SetI16(RecOption24, 0);
    r.SetI16(RecOption26, 5);
    r.SetI16(RecInput3, 1);
    r.SetI16(RecOption30, 1);
    r.SetI16(RecTrig2, 1);
    r.SetI16(RecRange, 1);
    r.SetI16(RecTrig3, 1);
    r.SetI32(RecDepth, 2048);
    r.SetI16(RecTrigLevel, 128);
    r.SetI16(RecTrigSlope, 1);
    r.SetI16(RecTrigSource, 4);
    // The driver's granularity is doubled once here; SetBoardMode later rescales it between width
    // codes.
    r.SetI16(RecGranularity, static_cast<int16_t>(r.GetI16(RecGranularity) * 2));
    r.SetI16(RecExtDelay, -1);
    r.SetF32(RecExtRate, 50000000.0f);
    r.SetI16(RecOption86, 0);

    m_nRecord = -1;
    // With the external flag at 0 this is always a table index derived from the type and the width
    // code.
    m_nClockSet = m_nClock = DefaultClockIndex(m_nType, r.GetI16(RecWidthCode), 0);
    // A device that cannot sample at the type's default clock starts at its
    // fastest clock of the table; one without the external trigger starts
    // with the software trigger.
    for (int i = ExternalClock - 1; i >= 0 && !SupportsClock(m_nClock); --i)
        if (SupportsClock(i))
            m_nClockSet = m_nClock = i;
    if (!SupportsEdgeTrigger())
        r.SetI16(RecTrigSource, 5);
    m_nTriggerTimeout = 10;
    // The timeout covers depth plus pretrigger at the starting clock, with 1 ms added unless it
    // has already saturated.
    const int timeout = CaptureTimeout(GetSamplePeriod(), int64_t(Depth()) + m_nPretrigger);
    m_nCaptureTimeout = timeout < INT_MAX ? timeout + 1 : timeout;
    // The edit copy starts equal to the record in force, so the two agree until the first setting
    // changes.
    m_pInfoSet->CopyFrom(r);
    DriverCall(m_pDriver->sorel_initialize_start_capture, 1);
    DriverCall(m_pDriver->sorel_power_control, 2);
    // The page cache spans the whole board memory, in bytes, as computed above.
    m_pCache = std::make_unique<CDmbBuffer>(static_cast<uint32_t>(m_nMemory));
    m_bModified = 1;
}

int CInputBoard::DefaultClockIndex(int type, int widthCode, int external)
{
    if (external)
        return ExternalClock;
    // The tests form a cascade in which the first match wins, so a type with several flag bits
    // takes the earliest branch. Type 14, for example, also has bit 0x0002 set but matches its
    // exact test first. a is the index for width code 1 and b the index for width code 2.
    const int t = type & 0xFFFF;
    int a = 21, b = 21;
    if (t & 0x4000) {
        a = 38;
        b = 34;
    } else if (t == 3) {
        a = 44;
        b = 44;
    } else if (t == 258) {
        a = 32;
        b = 32;
    } else if (t == 1) {
        a = 35;
        b = 30;
    } else if (t & 0x0400) {
        a = 32;
        b = 28;
    } else if (t == 14) {
        a = 32;
        b = 28;
    } else if (t == 0x2006) {
        a = 35;
        b = 30;
    } else if (t == 0x1006) {
        a = 32;
        b = 28;
    } else if (t == 130) {
        a = 42;
        b = 41;
    } else if (t == 0x8006) {
        a = 24;
        b = 24;
    } else if (t & 0x0002) {
        a = 40;
        b = 40;
    } else if (t & 0x8000) {
        a = 22;
        b = 22;
    } else if (t & 0x0040) {
        a = 28;
        b = 25;
    } else if (t & 0x0A00) {
        a = 27;
        b = 24;
    } else if (t & 0x0008) {
        a = 32;
        b = 28;
    } else if (t & 0x2000) {
        a = 29;
        b = 26;
    } else if (t & 0x1000) {
        a = 24;
        b = 22;
    }
    // Any other width code gives index 21, the 5 MHz row.
    return widthCode == 1 ? a : widthCode == 2 ? b : 21;
}

// --- the virtual operations ---------------------------------------------------

int CInputBoard::GetBoardMode() const
{
    return m_pInfo ? m_pInfo->GetI16(RecWidthCode) : 0;
}

void CInputBoard::SetBoardMode(int mode)
{
    if (!m_pInfoSet)
        return;
    // Switching to code 1 leaves the granularity unchanged. Otherwise the old code's factor (2 for
    // code 2, 4 for code 3, 1 for code 1) is halved or quartered: 1 to 2 halves it, and 3 to 2
    // doubles it.
    const int old = m_pInfoSet->GetI16(RecWidthCode);
    // Only the three width codes exist, and 32 bit only on type 258.
    if (mode == old || mode < 1 || mode > 3 || (mode == 3 && m_nType != 258))
        return;
    double f = old == 2 ? 2.0 : old == 3 ? 4.0 : 1.0;
    if (mode == 1)
        f = 1.0;
    else if (mode == 2)
        f *= 0.5;
    else
        f *= 0.25;
    // trunc drops any fraction, so a granularity of 3 that is halved becomes 1.
    const double granularity = std::trunc(m_pInfoSet->GetI16(RecGranularity) * f);
    m_pInfoSet->SetI16(RecGranularity, static_cast<int16_t>(static_cast<int>(granularity)));
    m_pInfoSet->SetI16(RecWidthCode, mode);
    m_bModified = 1;
}

bool CInputBoard::LoadPatternFile(const char* /*path*/)
{
    // A capture board cannot load pattern files; the user is told and false is returned.
    Platform().MessageBox(CStringTable::Load(61258));
    return false;
}

bool CInputBoard::SavePatternFile(bool saveAs)
{
    if (!HasRecords())
        return false;
    // A capture that is not ready is finished (forced or waited out) before its memory is read for
    // saving.
    if (m_nState != StatusReady)
        Finish();
    Select();
    CSignalFile file;
    CSignalSaveInfo info;
    // The period is in ns; the interchange writer takes seconds, hence the factor 1e-9.
    info.m_dPeriod = GetSamplePeriod();
    // No name is offered: every capture save asks where to go.
    if (!file.OpenForSave(&info, nullptr, saveAs))
        return false;
    if (info.m_nType == CSignalSaveInfo::TypeText)
        return SaveText(file, info);
    if (info.m_nType == CSignalSaveInfo::TypeInterchange) {
        // Through the page cache as a view reads it; the view keeps its place.
        const int viewPos = m_nViewPos;
        const bool ok = CSignalFile::SaveInterchange(info, CBoardPods(this), info.m_dPeriod * 1e-9);
        m_nViewPos = viewPos;
        return ok;
    }
    // Any other chosen type is written in the raw signal format by SaveSignal.
    return SaveSignal(file);
}

int CInputBoard::DeleteSamples(int /*pattern*/, int /*start*/, int /*count*/)
{
    Platform().MessageBox(CStringTable::Load(61277));
    return 0;
}

bool CInputBoard::IsExternalClock() const
{
    // The external row is recognised by its unit 5, not by its index.
    const CInputClock* clock = Clock(m_nClock);
    return clock && clock->nUnit == 5;
}

double CInputBoard::GetSamplePeriod() const
{
    // The external period comes from the rate in the record in force, in Hz: 50,000,000 gives 20
    // ns. A zero or missing rate gives 0.
    if (m_nClock == ExternalClock) {
        const double rate = m_pInfo ? m_pInfo->GetF32(RecExtRate) : 0.0;
        return rate > 0 ? 1e9 / rate : 0.0;
    }
    const CInputClock* clock = Clock(m_nClock);
    return clock ? clock->fPeriod : 0.0;
}

bool CInputBoard::SupportsClock(int index) const
{
    const CInputClock* clock = Clock(index);
    // Without the driver's query, every clock in the table counts as supported; the external clock
    // is queried as rate 0.
    if (!clock || !m_pDriver->sorel_supports_rate)
        return clock != nullptr;
    const double hz = clock->nUnit == 5 ? 0.0 : clock->nRate * UnitScale(clock->nUnit);
    // The board is selected first because the query answers for the selected board.
    DriverCall(m_pDriver->sorel_select_board, m_nBoard);
    return DriverCall(m_pDriver->sorel_supports_rate, hz) != 0;
}

bool CInputBoard::SupportsEdgeTrigger() const
{
    if (!m_pDriver->sorel_supports_edge_trigger)
        return true;
    DriverCall(m_pDriver->sorel_select_board, m_nBoard);
    return DriverCall(m_pDriver->sorel_supports_edge_trigger) != 0;
}

bool CInputBoard::DeviceFailed() const
{
    DriverCall(m_pDriver->sorel_select_board, m_nBoard);
    return DriverCall(m_pDriver->sorel_get_error_code) != 0;
}

std::string CInputBoard::GetClockName(int index) const
{
    // -1 names the clock in force.
    const CInputClock* clock = Clock(index == -1 ? m_nClock : index);
    return clock ? clock->szName : "";
}

int CInputBoard::GetPatternCount() const
{
    // Several records count only when the driver reported the capability at Init; a stored count
    // below 1 still gives one record.
    if (m_pInfo && m_pInfo->GetI16(RecMultiCap) != 0)
        return std::max(1, m_pInfo->GetI32(RecRecordCount));
    return 1;
}

int CInputBoard::GetPatternLength(int /*pattern*/) const
{
    return CaptureLength();
}

int CInputBoard::CaptureLength() const
{
    // P + D, kept inside int whatever the settings hold.
    return static_cast<int>(std::clamp<int64_t>(int64_t(m_nCapturedPretrigger) + Depth(), 0, INT_MAX));
}

// --- settings -------------------------------------------------------------------

int CInputBoard::GetTriggerLevel() const
{
    if (!m_pInfo)
        return 0;
    // The level is read from the record in force, so a level just set shows only after the next
    // Prepare.
    const int stored = m_pInfo->GetI16(RecTrigLevel);
    // The level is stored scaled by 16 unless the sample width field is 8: level 10 on a 12-bit
    // board is stored as 160 and read back as 160 >> 4 = 10.
    return m_pInfo->GetI16(RecSampleWidth) == 8 ? stored : stored >> 4;
}

void CInputBoard::SetTriggerLevel(int level)
{
    if (!m_pInfoSet)
        return;
    m_pInfoSet->SetI16(RecTrigLevel, m_pInfoSet->GetI16(RecSampleWidth) == 8 ? level : level * 16);
    m_bModified = 1;
}

unsigned CInputBoard::GetDepth() const
{
    return m_pInfo ? m_pInfo->GetU32(RecDepth) : 0;
}

void CInputBoard::SetDepth(unsigned depth)
{
    if (!m_pInfoSet)
        return;
    // The depth is rounded up to a whole number of granules, at least one: with a granularity of
    // 64, 100 becomes 128 and 0 becomes 64. It is then stepped down by whole granules until it
    // fits the signed field.
    int g = m_pInfoSet->GetI16(RecGranularity);
    if (g <= 0)
        g = 1; // a driver granularity of 0 would divide by zero
    const uint64_t ug = static_cast<uint64_t>(g);
    uint64_t v = depth;
    if (v < ug)
        v = ug;
    else if (v % ug != 0)
        v = (v / ug + 1) * ug;
    // The depth is a 32-bit signed field.
    while (v > static_cast<uint64_t>(INT32_MAX))
        v -= ug;
    m_pInfoSet->SetI32(RecDepth, static_cast<int32_t>(v));
    m_bModified = 1;
}

void CInputBoard::SetPretrigger(int pretrigger)
{
    int64_t v = pretrigger;
    // Rounds up to a multiple of 4: 513 becomes 517 & ~3 = 516, and -5 becomes -1 & ~3 = -4.
    if (v % 4 != 0)
        v = (v + 4) & ~int64_t(3);
    // The upper bound INT32_MAX - 3 is itself a multiple of 4.
    m_nPretriggerSet = static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX - 3));
    m_bModified = 1;
}

// --- capture ----------------------------------------------------------------------

void CInputBoard::Prepare()
{
    // Settings take effect here: the pretrigger, the clock and the edited record become the values
    // in force, and clearing m_bModified stops Poll from configuring again.
    m_nPretrigger = m_nPretriggerSet;
    m_bModified = 0;
    // A clock the driver says the board lacks (a setup file's) is not
    // taken: the clock in force, the one the device samples at, stays.
    if (SupportsClock(m_nClockSet))
        m_nClock = m_nClockSet;
    else
        m_nClockSet = m_nClock;
    // m_pInfo is dereferenced without a check, so callers test HasRecords first, as Configure
    // does.
    m_pInfo->CopyFrom(*m_pInfoSet);
    m_nRecord = -1;
    // The timeout is recomputed for the new clock; a capture shorter than 1 ms still gets 1.
    m_nCaptureTimeout = CaptureTimeout(GetSamplePeriod(), int64_t(Depth()) + m_nPretrigger);
    if (m_nCaptureTimeout == 0)
        m_nCaptureTimeout = 1;
    // Width codes 1, 2 and 3 give 8, 16 and 32 bits; any other code keeps the current width.
    switch (m_pInfo->GetI16(RecWidthCode)) {
    case 1:
        m_nBits = 8;
        m_nBytes = 1;
        break;
    case 2:
        m_nBits = 16;
        m_nBytes = 2;
        break;
    case 3:
        m_nBits = 32;
        m_nBytes = 4;
        break;
    default:
        break;
    }
    // The view position is pulled back into [-pretrigger, depth - 1]: with pretrigger 512 and
    // depth 2048, a view at 3000 becomes 2047.
    if (m_nViewPos < -int64_t(m_nPretrigger))
        m_nViewPos = static_cast<int>(std::max<int64_t>(-int64_t(m_nPretrigger), INT_MIN));
    else if (m_nViewPos >= Depth())
        m_nViewPos = static_cast<int>(std::max<int64_t>(int64_t(Depth()) - 1, INT_MIN));
}

void CInputBoard::Configure()
{
    if (!HasRecords())
        return;
    Prepare();
    Select();
    const CDriverRecord& r = *m_pInfo;
    // The cast relies on the chain holding only input boards, as BuildChain makes it.
    auto* next = static_cast<CInputBoard*>(m_pNext);
    if (r.GetI16(RecMultiCap) != 0) {
        const int32_t count = r.GetI32(RecRecordCount);
        if (count > 1) {
            DriverCall(m_pDriver->sorel_multiple_record, 1);
            DriverCall(m_pDriver->sorel_multiple_record_acquisitions, count);
        } else {
            DriverCall(m_pDriver->sorel_multiple_record, 0);
        }
    }
    // Only the master sets the external clock variables.
    if (!m_bSlave && m_nClock == ExternalClock)
        DriverCall(m_pDriver->sorel_set_ext_clock_variables, r.GetI16(RecWidthCode), r.GetI16(RecExtDelay),
                   r.GetF32(RecExtRate));
    const CInputClock* clock = Clock(m_nClock);
    // Type 258's edge flag is ORed into the width code; with no clock, rate and unit are sent as
    // 0.
    DriverCall(m_pDriver->sorel_capture_mode, r.GetI16(RecWidthCode) | m_nClockEdge, clock ? clock->nRate : 0,
               clock ? clock->nUnit : 0);
    DriverCall(m_pDriver->sorel_input_control, 1, r.GetI16(RecInput2), r.GetI16(RecInput3),
               r.GetI16(RecRange) | r.GetI16(RecRangeFlag));
    // The next board is configured before this board's trigger setup and again after it, and this
    // board is selected again because the recursion left another board selected.
    if (next) {
        next->Configure();
        Select();
    }
    const int32_t pretrigger = m_nPretrigger;
    int32_t result = 0;
    // Mode 3 hands the pretrigger in force to the driver by address.
    DriverCall(m_pDriver->sorel_delay_trigger_32, 3, &pretrigger, &result);
    DriverCall(m_pDriver->sorel_trigger_control, r.GetI16(RecTrigSource) & 0xFFF, r.GetI16(RecTrig2),
               r.GetI16(RecTrig3), r.GetI16(RecTrigSlope), r.GetI16(RecTrigLevel), r.GetI32(RecDepth));
    if (next)
        next->Configure();
}

int CInputBoard::Poll()
{
    if (!HasRecords())
        return 0;
    if (m_nState == StatusSaving)
        return StatusSaving;
    // A completed capture seen on the next poll restarts from ready, so repeated polls run
    // captures back to back.
    if (m_nState & StatusComplete)
        m_nState = StatusReady;
    // A trigger timeout of 0 means no limit; elapsed ticks are compared by unsigned subtraction,
    // which stays correct across a counter wrap.
    const uint32_t limit = m_nTriggerTimeout ? static_cast<uint32_t>(m_nTriggerTimeout) : 0x7FFFFFFFu;
    Select();
    // Pending setting changes are pushed only between captures.
    if (m_bModified && m_nState == StatusReady) {
        Configure();
        Select();
    }
    const int source = m_pInfo->GetI16(RecTrigSource);
    if (m_nState == StatusReady) {
        // Trigger source 5, the software trigger Init picks for devices without an edge trigger,
        // starts the capture with auto trigger.
        const int autoTrigger = source == 5 ? 1 : 0;
        if (PerBoard())
            DriverCall(m_pDriver->sorel_board_start_capture, m_nBoard, autoTrigger);
        else
            DriverCall(m_pDriver->sorel_start_capture, autoTrigger);
        m_dwStartTick = Platform().GetTickCount();
        m_nState = StatusWaiting;
    }
    if (m_nState == StatusWaiting) {
        // Until the trigger arrives, Poll keeps returning waiting; once the limit has passed, the
        // capture is forced and marked auto.
        if (DriverTriggered()) {
            m_nState = StatusTriggered;
        } else if (m_nTriggerTimeout == 0 || Platform().GetTickCount() - m_dwStartTick < limit) {
            return StatusWaiting;
        } else {
            ForceCapture(source & 0xFFF);
            m_nState = StatusAuto;
        }
    }
    // After the trigger, Poll sleeps one tick and reports busy while the driver is still filling
    // memory.
    if (m_nState == StatusAuto || m_nState == StatusTriggered || m_nState == StatusBusy) {
        Platform().Sleep(1);
        if (DriverBusy()) {
            m_nState = StatusBusy;
            return StatusBusy;
        }
    }
    // Once the driver is idle, the trigger and the first page are read, and the complete bit is
    // added to the state, keeping whether it came from auto or triggered.
    ReadTrigger();
    m_nState |= StatusComplete;
    return m_nState;
}

void CInputBoard::Trigger()
{
    // Only the master forces a capture by hand; it then passes the trigger down the chain.
    if (m_bSlave || !HasRecords())
        return;
    Select();
    ForceCapture(m_pInfo->GetI16(RecTrigSource) & 0xFFF);
    m_nState = StatusTriggered;
    if (m_pNext)
        m_pNext->Trigger();
}

void CInputBoard::Finish()
{
    // A completed capture only needs its state reset, since its trigger was read when it
    // completed.
    if (m_nState & StatusComplete) {
        m_nState = StatusReady;
        return;
    }
    if (!HasRecords())
        return;
    Select();
    // A capture still waiting is forced. Waiting and busy captures are then waited on for up to
    // m_nCaptureTimeout ticks, and one still busy after that is aborted, with m_bModified set so
    // the next Poll reconfigures.
    if (m_nState == StatusWaiting)
        ForceCapture(m_pInfo->GetI16(RecTrigSource));
    if (m_nState == StatusWaiting || m_nState == StatusBusy) {
        const uint32_t start = Platform().GetTickCount();
        Platform().Sleep(1);
        while (DriverBusy() && Platform().GetTickCount() - start < static_cast<uint32_t>(m_nCaptureTimeout))
            Platform().Sleep(1);
        if (DriverBusy()) {
            AbortCapture();
            m_bModified = 1;
        }
    }
    m_nState = StatusReady;
    // The rest of the chain is finished before this board reads its trigger.
    if (auto* next = static_cast<CInputBoard*>(m_pNext))
        next->Finish();
    ReadTrigger();
}

void CInputBoard::StopRun(int waitMs)
{
    // Waits up to waitMs for a pending trigger; if none arrives, Finish forces the capture.
    if (m_nState == StatusWaiting && HasRecords()) {
        Select();
        const uint32_t start = Platform().GetTickCount();
        while (!DriverTriggered() && Platform().GetTickCount() - start < static_cast<uint32_t>(waitMs))
            Platform().Sleep(1);
        // Triggered: Finish waits for the memory to fill instead of forcing.
        if (DriverTriggered())
            m_nState = StatusBusy;
    }
    Finish();
}

// --- data access -------------------------------------------------------

void CInputBoard::ReadTrigger()
{
    if (HasRecords()) {
        Select();
        // Every cached page is dropped, because the new capture replaced the board memory.
        m_pCache->Invalidate(-1);
        // need_ram brackets each access to board memory: 1 before reading, 0 after.
        DriverCall(m_pDriver->sorel_need_ram, 1);
        const int32_t t = DriverCall(m_pDriver->sorel_trigger_address);
        m_nTriggerAddress = t;
        // The trigger address's remainder mod 4 is added: pretrigger 512 with address 1002 gives
        // 514. C++ % keeps the sign, so a negative address subtracts.
        m_nCapturedPretrigger =
            static_cast<int>(std::clamp<int64_t>(int64_t(m_nPretrigger) + t % 4, INT_MIN + 1, INT_MAX));
        const int p = m_nCapturedPretrigger;
        if (m_nViewPos < -p)
            m_nViewPos = -p;
        // The page at the view position is loaded at once, so the view's next read finds it in the
        // cache.
        const int64_t k = int64_t(m_nViewPos) + p;
        if (k >= 0 && k <= INT_MAX && LoadPage(static_cast<int>(k)))
            m_pCache->MarkValid(static_cast<uint32_t>(k * m_nBytes));
        DriverCall(m_pDriver->sorel_need_ram, 0);
    }
    if (!PerBoard())
        if (auto* next = static_cast<CInputBoard*>(m_pNext))
            next->ReadTrigger();
}

bool CInputBoard::LoadPage(int k)
{
    if (!HasRecords())
        return false;
    // The busy state asked is this board's (asking before selecting would ask whichever board was selected last).
    Select();
    if (DriverBusy())
        return false;
    // The page must lie inside the board memory the cache was made for.
    const int64_t offset = int64_t(k) * m_nBytes;
    // k counts samples from the start of the capture; offset is the same position in bytes inside
    // the cache.
    if (k < 0 || offset >= m_nMemory)
        return false;
    DriverCall(m_pDriver->sorel_need_ram, 1);
    uint8_t* page = m_pCache->GetPageForWrite(static_cast<uint32_t>(offset));
    if (page) {
        // k0 is the first sample of the page that holds offset: offset is rounded down to a page
        // boundary and divided by the sample size. Adding it to the capture's start address in
        // board memory gives the address to read.
        const int64_t k0 = offset / CDmbBuffer::PageSize * CDmbBuffer::PageSize / m_nBytes;
        FillPage(int64_t(m_nTriggerAddress) - m_nCapturedPretrigger + k0, page);
    }
    DriverCall(m_pDriver->sorel_need_ram, 0);
    return page != nullptr;
}

void CInputBoard::FillPage(int64_t address, uint8_t* page)
{
    const int n = CDmbBuffer::PageSize / m_nBytes;
    // If the n + 8 samples starting at the address would leave int32 range, a zero page is written
    // instead of calling the driver.
    if (address < INT32_MIN || address + n + 8 > INT32_MAX) {
        std::memset(page, 0, CDmbBuffer::PageSize);
        return;
    }
    const int32_t a = static_cast<int32_t>(address);
    switch (m_nTransfer) {
    // Mode 0 reads one sample per call: width code 3 ORs channel B, shifted up 16, onto channel A;
    // code 1 keeps only the low byte.
    case 0: {
        const int widthCode = m_pInfo->GetI16(RecWidthCode);
        for (int i = 0; i < n; ++i) {
            uint32_t v;
            if (widthCode == 3)
                v = DriverCall(m_pDriver->sorel_mem_read_chan_a, a + i) |
                    uint32_t(DriverCall(m_pDriver->sorel_mem_read_chan_b, a + i)) << 16;
            else if (widthCode == 2)
                v = DriverCall(m_pDriver->sorel_mem_read_single, a + i);
            else
                v = DriverCall(m_pDriver->sorel_mem_read_single, a + i) & 0xFFu;
            // Stored with the sample size the cache is laid out by.
            SampleFormat::Store(page + i * m_nBytes, m_nBytes, v);
        }
        break;
    }
    case 2: {
        // Mode 2 asks for n + 8 samples into the bounce buffer and copies one page from the offset
        // the driver returns.
        const int32_t j = DriverCall(m_pDriver->sorel_transfer_buffer_3, a, 1, m_pBounce.data(), n + 8);
        // The driver chooses the offset; one outside the buffer is refused.
        if (j >= 0 && j <= SOREL_BOUNCE_SIZE - CDmbBuffer::PageSize)
            std::memcpy(page, m_pBounce.data() + j, CDmbBuffer::PageSize);
        else
            std::memset(page, 0, CDmbBuffer::PageSize);
        break;
    }
    default:
        // 1 block transfer; 3 (real time, only from a setup file) is read the same way.
        DriverCall(m_pDriver->sorel_transfer_buffer, a, 1, page, n);
        break;
    }
}

void CInputBoard::ReadCapture(int64_t first, int count, uint8_t* dst)
{
    Select();
    DriverCall(m_pDriver->sorel_need_ram, 1);
    const int64_t start = int64_t(m_nTriggerAddress) - m_nCapturedPretrigger + first;
    // At most one cache block is read, and whole pages are filled, so dst must hold the count
    // rounded up to whole pages.
    const int64_t bytes = std::min<int64_t>(int64_t(count) * m_nBytes, CDmbBuffer::BlockSize);
    for (int64_t offset = 0; offset < bytes; offset += CDmbBuffer::PageSize)
        FillPage(start + offset / m_nBytes, dst + offset);
    DriverCall(m_pDriver->sorel_need_ram, 0);
}

uint8_t* CInputBoard::GetSamples(int start, int* count)
{
    const int p = m_nCapturedPretrigger;
    const int d = Depth();
    if (!HasRecords() || !count || start >= d || start < -p)
        return nullptr;
    // The view position follows every read, so ReadTrigger can reload that page after the next
    // capture.
    m_nViewPos = start;
    const int64_t k = int64_t(start) + p;
    const int64_t offset = k * m_nBytes;
    if (offset >= m_nMemory)
        return nullptr;
    const uint32_t off = static_cast<uint32_t>(offset);
    if (!m_pCache->IsValid(off)) {
        // While a capture runs (state nonzero, without the complete or saving bit), no page is
        // loaded and the run comes back empty.
        const bool running = m_nState != 0 && !(m_nState & (StatusComplete | StatusSaving));
        if (running || !LoadPage(static_cast<int>(k)))
            return nullptr;
        m_pCache->MarkValid(off);
    }
    // Never more than the capture holds from start.
    const int64_t wanted = std::clamp<int64_t>(*count, 0, int64_t(d) - start) * m_nBytes;
    int bytes = static_cast<int>(std::min<int64_t>(wanted, INT_MAX));
    uint8_t* data = m_pCache->GetReadPtr(off, &bytes);
    *count = data ? bytes / m_nBytes : 0;
    return data;
}

uint32_t CInputBoard::GetSample(int index, bool* ok)
{
    bool dummy;
    if (!ok)
        ok = &dummy;
    m_nViewPos = index;
    const int p = m_nCapturedPretrigger;
    const int64_t k = int64_t(index) + p;
    const int64_t offset = k * m_nBytes;
    if (!HasRecords() || index < -p || index >= Depth() || offset >= m_nMemory) {
        *ok = false;
        return 0;
    }
    const uint32_t off = static_cast<uint32_t>(offset);
    if (!m_pCache->IsValid(off)) {
        // While a capture runs, a missing page is not loaded and the read fails.
        if ((m_nState != 0 && !(m_nState & StatusComplete)) || !LoadPage(static_cast<int>(k))) {
            *ok = false;
            return 0;
        }
        m_pCache->MarkValid(off);
    }
    int bytes = m_nBytes;
    const uint8_t* data = m_pCache->GetReadPtr(off, &bytes);
    if (!data || bytes < m_nBytes) {
        *ok = false;
        return 0;
    }
    // Only the sample's own bytes are read (never past the end of its page).
    *ok = true;
    // Masking to m_nBits means a 12-bit sample stored in 2 bytes loses its top 4 bits.
    return SampleFormat::Load(data, m_nBytes) & SampleFormat::Mask(m_nBits);
}

// --- saving ----------------------------------------------------------------

void CInputBoard::FillHeader(CSignalHeader& header) const
{
    const CDriverRecord& r = *m_pInfo;
    const int n = CaptureLength();
    header.nRateIndex = static_cast<int16_t>(m_nClock);
    header.nChannelMode = 2;
    header.nBoardType = static_cast<int16_t>(m_nType);
    header.SetSampleFormat(m_nBits);
    header.nSampleCount = n;
    // The trigger address is the trigger sample's index within the saved data, and the end address
    // is the last index: 514 + 2048 = 2562 samples end at 2561.
    header.nTriggerAddress = m_nCapturedPretrigger;
    header.nEndAddress = n - 1;
    header.nPostTrigger = Depth();
    header.SetTrigger(r.GetI16(RecTrigSlope), r.GetI16(RecTrigSource), r.GetI16(RecTrigLevel), r.GetI16(RecTrig3));
    header.nReserved329 = 1;
    header.bMultipleRecord = r.GetI32(RecRecordCount) >= 2 ? 1 : 0;
    const float rate = r.GetF32(RecExtRate);
    header.fExtClockRate = rate;
    // The period is guarded against a zero rate.
    header.fExtClockPeriod = rate != 0.0f ? 1.0f / rate : 0.0f;
    header.nInputParam1 = r.GetI16(RecRangeFlag);
    header.nInputParam2 = r.GetI16(RecHeader84);
    header.nInputParam3 = r.GetI16(RecHeader90);
    header.nInputParam4 = r.GetI32(RecFlags);
}

bool CInputBoard::SaveSignal(CSignalFile& file)
{
    const int64_t n = CaptureLength();
    const uint64_t dataBytes = uint64_t(n) * m_nBytes;
    // Disk space for the raw sample bytes is checked before anything is written.
    if (!file.EnsureDiskSpace(dataBytes))
        return false;
    FillHeader(file.m_header);
    // The saving state makes Poll return at once while the save runs.
    m_nState = StatusSaving;
    bool ok = file.WriteHeader();
    int size = 0;
    // The cache's whole block serves as scratch; chunk is the number of samples it holds, read
    // each pass by ReadCapture.
    uint8_t* block = m_pCache->TakeAll(&size);
    const int chunk = size / m_nBytes;
    // Progress counts the data rounded up to whole pages plus the header.
    const uint64_t padded = (dataBytes + CDmbBuffer::PageSize - 1) / CDmbBuffer::PageSize * CDmbBuffer::PageSize;
    CSaveProgress progress(padded + CSignalHeader::Size);
    for (int64_t w = 0; ok && w < n;) {
        const int count = static_cast<int>(std::min<int64_t>(chunk, n - w));
        ReadCapture(w, count, block);
        ok = file.WriteSamples(block, -1, uint64_t(count) * m_nBytes);
        w += count;
        if (ok && w < n)
            progress.Step(w, n, uint64_t(w) * m_nBytes);
    }
    ok = ok && file.PadToPage(dataBytes);
    if (ok)
        progress.Finish();
    else
        progress.Abandon();
    // The state returns to ready whether or not the save succeeded; FinishSave receives the
    // outcome.
    m_nState = StatusReady;
    return file.FinishSave(ok);
}

bool CInputBoard::SaveText(CSignalFile& file, CSignalSaveInfo& info)
{
    // The capture is read page by page through the cache, as a view reads
    // it; the view keeps its position.
    const int viewPos = m_nViewPos;
    const bool ok = CTextSaver::Save(file, info, CBoardPods(this), 0);
    m_nViewPos = viewPos;
    return ok;
}

} // namespace varnel
