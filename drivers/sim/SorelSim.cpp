// The simulated input board driver library, libsorel_drv.so.
// See README.md for the wiring, the timing model and the configuration keys.
// Built twice: the second build (SIM_MISSING_EXPORTS) leaves out the three
// operations that may be missing, for the binding's tests.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "SimBench.h"
#include "data/SampleFormat.h"
#include "boards/SorelDrv.h"

// Each entry of SOREL_OPERATIONS becomes an extern "C" declaration with default visibility, so the
// definitions below are exported under their C names.
#define SOREL_DECLARE_EXPORT(result, name, params) extern "C" __attribute__((visibility("default"))) result name params;
SOREL_OPERATIONS(SOREL_DECLARE_EXPORT)
SOREL_DECLARE_EXPORT(int16_t, sorel_get_error_code, (void))
SOREL_DECLARE_EXPORT(int16_t, sorel_get_boards_found, (void))
#undef SOREL_DECLARE_EXPORT

using simbench::Bench;

namespace {

// Per-board state. Configuration fields are set by sorel_driver_initialize; settings by
// sorel_capture_mode, sorel_trigger_control and sorel_delay_trigger_32; and the acquisition by
// Arm, Update and Force.
struct CSimBoard {
    // From the configuration.
    int nType = 512;
    int nBits = 8; // physical inputs
    int nGranularity = 16;
    int nMultipleRecord = 0;
    int nFlags = 0;
    int nTriggerOffset = 0;
    // Byte size of the info record; sorel_get_driver_info writes only within it.
    int nInfoSize = SOREL_INFO_SIZE;
    int nIoIndex = 0x300;
    int nSegment = 0xD000;
    int64_t nMemorySamples = 1048576;
    // Settings in force.
    int nWidthCode = 1;
    double dRate = 40e6;
    // Rate used when sorel_capture_mode gets a unit outside 1..4; sorel_set_ext_clock_variables
    // replaces it with any positive value.
    double dExternalRate = 50e6;
    // With source 4, Update waits for NextTriggerPulse on the wired output board. Any other source
    // triggers only by auto-trigger or a forced capture.
    int nSource = 4;
    // Samples captured after the trigger; Busy stays true until they have elapsed.
    int32_t nDepth = 2048;
    int32_t nPretrigger = 512;
    // The acquisition.
    bool bArmed = false;
    bool bAuto = false;
    // Simulated time of arming, from which the trigger pulse search starts.
    double dArm = 0;
    bool bTriggered = false;
    double dTrigger = 0;
    std::shared_ptr<const simbench::CPlayback> pRun; // run at the trigger
    double dPosition = 0;                            // output-sample position of the trigger in pRun
    bool bExact = false;                             // dPosition is exact (external trigger pulse)
    // Board address where the trigger sample lands: nPretrigger + nTriggerOffset, computed at
    // arming.
    int32_t nTriggerAddress = 512;
};

struct CSimDriver {
    simbench::CIni ini;
    bool bConfig = false;
    bool bIndependent = false;
    // From the Faults section: the first keeps master and independent boards waiting forever, and
    // the second keeps Busy true once triggered.
    bool bTriggerNeverComes = false;
    bool bCaptureNeverEnds = false;
    int nCurrent = 1;
    std::vector<CSimBoard> aBoards;
};

CSimDriver& Drv()
{
    static CSimDriver driver;
    return driver;
}

// 1-based; a number out of range gives null.
CSimBoard* Board(int b)
{
    auto& boards = Drv().aBoards;
    return b >= 1 && b <= static_cast<int>(boards.size()) ? &boards[static_cast<size_t>(b - 1)] : nullptr;
}

CSimBoard* Current()
{
    return Board(Drv().nCurrent);
}

// Writes past size are skipped, so a small InfoSize drops later fields; e.g. InfoSize 40 drops
// everything from offset 50 on.
void Put16(uint8_t* p, int size, int off, int v)
{
    if (off + 2 <= size)
        varnel::SampleFormat::Store16(p + off, static_cast<uint16_t>(v));
}

void Put32(uint8_t* p, int size, int off, int64_t v)
{
    if (off + 4 <= size)
        varnel::SampleFormat::Store32(p + off, static_cast<uint32_t>(v));
}

// Brings the trigger state of board b up to simulated time now.
void Update(int b, double now)
{
    CSimBoard* board = Board(b);
    CSimDriver& d = Drv();
    if (!board || !board->bArmed || board->bTriggered)
        return;
    // Board 1 is the chain's master, and a slave only ever copies the master's trigger.
    if (b > 1 && !d.bIndependent) {
        // A slave of the chain triggers with its master.
        Update(1, now);
        const CSimBoard& master = d.aBoards[0];
        if (master.bArmed && master.bTriggered) {
            // Same trigger instant; the data come from the slave's own wire.
            board->bTriggered = true;
            board->dTrigger = master.dTrigger;
            board->pRun = simbench::WiredRunAt(b, master.dTrigger);
            const auto& own = board->pRun;
            const auto& theirs = master.pRun;
            // When both wires play runs with the same start and rate, the master's exact position
            // carries over. Otherwise the position is recomputed from the trigger time.
            if (own && theirs && own->dStart == theirs->dStart && own->dRate == theirs->dRate) {
                board->dPosition = master.dPosition;
                board->bExact = master.bExact;
            } else {
                board->dPosition = own ? (master.dTrigger - own->dStart) * own->dRate : 0;
                board->bExact = false;
            }
        }
        return;
    }
    // Blocks auto and pulse triggers only; Force still triggers.
    if (d.bTriggerNeverComes)
        return;
    // Auto-trigger fires at the arm time itself, so the capture begins immediately.
    if (board->bAuto) {
        board->bTriggered = true;
        board->dTrigger = board->dArm;
        board->pRun = simbench::WiredRunAt(b, board->dArm);
        board->dPosition = board->pRun ? (board->dArm - board->pRun->dStart) * board->pRun->dRate : 0;
        board->bExact = false;
        return;
    }
    if (board->nSource == 4) {
        double when = 0, position = 0;
        std::shared_ptr<const simbench::CPlayback> run;
        // Searches from arming up to now; e.g. armed at 1.0 s with a run that started at 0.9995 s
        // and passes 1 ms long, the first pulse is at 1.0005 s.
        if (simbench::NextTriggerPulse(b, board->dArm, now, &when, &run, &position)) {
            board->bTriggered = true;
            board->dTrigger = when;
            board->pRun = run;
            board->dPosition = position;
            board->bExact = true;
        }
    }
}

// Busy while armed and waiting, then until depth samples have elapsed; e.g. 2048 samples at 40 MHz
// keep it busy for 51.2 µs after the trigger.
bool Busy(int b)
{
    const double now = simbench::Now();
    Update(b, now);
    const CSimBoard* board = Board(b);
    if (!board || !board->bArmed)
        return false;
    if (!board->bTriggered)
        return true; // armed, waiting for its trigger
    if (Drv().bCaptureNeverEnds)
        return true;
    return now < board->dTrigger + static_cast<double>(board->nDepth) / board->dRate;
}

// Resets the trigger and fixes the trigger address from the current pretrigger, so
// sorel_delay_trigger_32 must precede arming to take effect.
void Arm(int b, int autoTrigger)
{
    if (CSimBoard* board = Board(b)) {
        board->bArmed = true;
        board->bAuto = autoTrigger != 0;
        board->dArm = simbench::Now();
        board->bTriggered = false;
        board->pRun.reset();
        board->nTriggerAddress = board->nPretrigger + board->nTriggerOffset;
    }
}

// Update runs first, so a trigger that already occurred before now is kept instead of being
// replaced by a forced one.
void Force(int b)
{
    const double now = simbench::Now();
    Update(b, now);
    CSimBoard* board = Board(b);
    if (!board || !board->bArmed || board->bTriggered)
        return;
    board->bTriggered = true;
    board->dTrigger = now;
    board->pRun = simbench::WiredRunAt(b, now);
    board->dPosition = board->pRun ? (now - board->pRun->dStart) * board->pRun->dRate : 0;
    board->bExact = false;
}

// Update first records any trigger that came before the abort. Sample does not check bArmed, so
// captured data stay readable.
void Abort(int b)
{
    if (CSimBoard* board = Board(b)) {
        // The memory keeps what was captured; the board stops.
        Update(b, simbench::Now());
        board->bArmed = false;
    }
}

// Width code 1 gives 8 bits, 2 gives 16 and 3 gives 32, limited by the physical inputs; e.g. code
// 3 on an 8-bit board gives 8.
uint32_t WidthMask(const CSimBoard& board)
{
    const int code = board.nWidthCode;
    const int width = std::min(code == 3 ? 32 : code == 2 ? 16 : 8, board.nBits);
    return varnel::SampleFormat::Mask(width);
}

// The captured word at board address a of board b.
uint32_t Sample(int b, int64_t a)
{
    const CSimBoard* board = Board(b);
    // Reads 0 before a trigger and outside the memory.
    if (!board || a < 0 || a >= board->nMemorySamples || !board->bTriggered)
        return 0;
    const int64_t k = a - board->nTriggerAddress; // relative to the trigger sample
    uint32_t mask = WidthMask(*board);
    std::shared_ptr<const simbench::CPlayback> run;
    double x = 0;
    // In exact mode, positions scale by the rate ratio; e.g. with input at 40 MHz and output at 10
    // MHz, k = 8 gives dPosition + 2. Otherwise each sample's time picks its own run, so
    // pretrigger samples can come from an earlier run.
    if (board->bExact && board->pRun) {
        run = board->pRun;
        x = board->dPosition + static_cast<double>(k) * (run->dRate / board->dRate);
    } else {
        const double t = board->dTrigger + static_cast<double>(k) / board->dRate;
        run = simbench::WiredRunAt(b, t);
        if (run)
            x = (t - run->dStart) * run->dRate;
    }
    // The wire carries only the narrower of the two boards' widths.
    if (run)
        mask &= run->nMask;
    return simbench::WireValue(run.get(), x, mask);
}

#ifndef SIM_MISSING_EXPORTS
// Transfer width follows the width code, not the physical bit count.
int BytesPerSample(const CSimBoard& board)
{
    return board.nWidthCode == 3 ? 4 : board.nWidthCode == 2 ? 2 : 1;
}

void Store(const CSimBoard& board, uint8_t* p, uint32_t v)
{
    varnel::SampleFormat::Store(p, BytesPerSample(board), v);
}
#endif

// Unit 4 is GHz; any other unit outside 1..4 uses the external rate.
double RateHz(int rate, int unit, double external)
{
    switch (unit) {
    case 1:
        return rate;
    case 2:
        return rate * 1e3;
    case 3:
        return rate * 1e6;
    case 4:
        return rate * 1e9;
    default:
        return external;
    }
}

} // namespace

extern "C" {

int16_t sorel_get_config_filename(char* buffer)
{
    if (!buffer)
        return -1;
    const std::string dir = simbench::ConfigDirectory(reinterpret_cast<const void*>(&sorel_get_config_filename));
    std::snprintf(buffer, SOREL_CONFIG_NAME_SIZE, "%s/SORELSCP.INC", dir.c_str());
    return 0;
}

// Returns 1 on success and 0 on failure. On success, table's first word gets the unclamped board
// count.
int16_t sorel_read_config_file(const char* name, uint8_t* table)
{
    CSimDriver& d = Drv();
    d.bConfig = name && d.ini.Read(name);
    if (!d.bConfig)
        return 0;
    if (table)
        Put16(table, SOREL_BOARD_TABLE_SIZE, 0, static_cast<int>(d.ini.Int("Driver", "Boards", 1)));
    return 1;
}

// Records share the board table at 4 bytes each starting at byte 2; a null table or an
// out-of-range record writes nothing.
int16_t sorel_set_records(uint8_t* table, int16_t record, uint16_t segment, uint16_t index, int16_t, int16_t)
{
    if (table && record >= 0 && 4 + record * 4 + 2 <= SOREL_BOARD_TABLE_SIZE) {
        Put16(table, SOREL_BOARD_TABLE_SIZE, 2 + record * 4, segment);
        Put16(table, SOREL_BOARD_TABLE_SIZE, 4 + record * 4, index);
    }
    return 0;
}

int16_t sorel_set_independant_operation(int16_t on)
{
    Drv().bIndependent = on != 0;
    return 0;
}

// The Faults and Wire keys are read whether or not bConfig is set, so they take their defaults
// from an ini with no entries. Boards are rebuilt with fresh acquisition state.
int16_t sorel_driver_initialize(uint8_t*, int16_t)
{
    CSimDriver& d = Drv();
    const simbench::CIni& ini = d.ini;
    const int boards = d.bConfig ? static_cast<int>(std::clamp<int64_t>(ini.Int("Driver", "Boards", 1), 0, 16)) : 1;
    if (d.bConfig && ini.Has("Driver", "TimeScale"))
        simbench::SetTimeScale(ini.Real("Driver", "TimeScale", 1));
    d.bTriggerNeverComes = ini.Int("Faults", "TriggerNeverComes", 0) != 0;
    d.bCaptureNeverEnds = ini.Int("Faults", "CaptureNeverEnds", 0) != 0;
    simbench::CWireFaults& f = Bench().faults;
    f.nStuck0 = static_cast<uint32_t>(ini.Int("Wire", "Stuck0", 0));
    f.nStuck1 = static_cast<uint32_t>(ini.Int("Wire", "Stuck1", 0));
    f.nInvert = static_cast<uint32_t>(ini.Int("Wire", "Invert", 0));
    f.nDelay = ini.Int("Wire", "Delay", 0);
    // ErrorPpm is clamped to 0..1000000, so 1000000 flips one bit in every sample.
    f.nErrorPpm = static_cast<uint32_t>(std::clamp<int64_t>(ini.Int("Wire", "ErrorPpm", 0), 0, 1000000));
    f.nErrorSeed = static_cast<uint64_t>(ini.Int("Wire", "ErrorSeed", 1));
    d.nCurrent = 1;
    d.aBoards.assign(static_cast<size_t>(boards), CSimBoard{});
    for (int b = 1; b <= boards; ++b) {
        CSimBoard& board = d.aBoards[static_cast<size_t>(b - 1)];
        const std::string s = "Board" + std::to_string(b);
        board.nType = static_cast<int>(ini.Int(s, "Type", 512));
        board.nBits = static_cast<int>(std::clamp<int64_t>(ini.Int(s, "SampleBits", 8), 1, 32));
        board.nMemorySamples = std::clamp<int64_t>(ini.Int(s, "MemorySamples", 1048576), 0, int64_t(1) << 28);
        board.nGranularity = static_cast<int>(ini.Int(s, "Granularity", 16));
        board.nMultipleRecord = static_cast<int>(ini.Int(s, "MultipleRecord", 0));
        board.nFlags = static_cast<int>(ini.Int(s, "Flags", 0));
        board.nTriggerOffset = static_cast<int>(ini.Int(s, "TriggerAddressOffset", 0));
        board.nInfoSize = static_cast<int>(std::clamp<int64_t>(ini.Int(s, "InfoSize", SOREL_INFO_SIZE), 0, 4096));
        // IoIndex and Segment keep only their low 16 bits, the width of the info record's fields.
        board.nIoIndex = static_cast<int>(ini.Int(s, "IoIndex", 0x300) & 0xFFFF);
        board.nSegment = static_cast<int>(ini.Int(s, "Segment", 0xD000) & 0xFFFF);
    }
    // Publishes the input board count in the shared bench.
    Bench().nInputBoards = boards;
    return static_cast<int16_t>(boards);
}

int16_t sorel_select_board(int16_t board)
{
    if (!Board(board))
        return -1;
    Drv().nCurrent = board;
    return 0;
}

// All four pointers come back null. size reports the selected board's nInfoSize, or
// SOREL_INFO_SIZE when none is selected.
int16_t sorel_get_driver_info_structure(void** p1, void** p2, void** p3, void** p4, int32_t* size)
{
    for (void** p : {p1, p2, p3, p4})
        if (p)
            *p = nullptr;
    const CSimBoard* board = Current();
    if (size)
        *size = board ? board->nInfoSize : SOREL_INFO_SIZE;
    return 0;
}

int16_t sorel_get_driver_info(uint8_t* record)
{
    const CSimBoard* board = Current();
    if (!record || !board)
        return -1;
    // record must hold nInfoSize bytes; it is zeroed first, and fields past that size are skipped.
    const int n = board->nInfoSize;
    std::memset(record, 0, static_cast<size_t>(n));
    Put16(record, n, 0, board->nIoIndex);
    Put16(record, n, 2, board->nSegment);
    Put16(record, n, 4, board->nType);
    Put32(record, n, 12, board->nMemorySamples);
    Put16(record, n, 18, 1);
    Put16(record, n, 50, board->nGranularity);
    Put16(record, n, 58, board->nBits);
    Put16(record, n, 84, 1);
    Put16(record, n, 90, 2);
    Put32(record, n, 92, board->nFlags);
    Put32(record, n, 100, 0x534F5245); // bytes the application carries along untouched
    return 0;
}

int16_t sorel_detect_multiple_record(void)
{
    const CSimBoard* board = Current();
    return static_cast<int16_t>(board ? board->nMultipleRecord : 0);
}

int16_t sorel_initialize_start_capture(int16_t)
{
    return 0;
}
int16_t sorel_power_control(int16_t)
{
    return 0;
}
int16_t sorel_multiple_record(int16_t)
{
    return 0;
}
#ifndef SIM_MISSING_EXPORTS
int16_t sorel_multiple_record_acquisitions(uint16_t)
{
    return 0;
}
#endif

int16_t sorel_set_ext_clock_variables(int16_t, int16_t, float rate)
{
    if (CSimBoard* board = Current())
        if (rate > 0)
            board->dExternalRate = rate;
    return 0;
}

int16_t sorel_capture_mode(int16_t mode, int16_t rate, int16_t unit)
{
    CSimBoard* board = Current();
    if (!board)
        return -1;
    // The low 7 bits choose the width code; values outside 1..3 fall back to 1 (8 bits).
    const int code = mode & 0x7F;
    board->nWidthCode = code >= 1 && code <= 3 ? code : 1;
    board->dRate = RateHz(rate, unit, board->dExternalRate);
    if (!(board->dRate > 0))
        board->dRate = 1;
    return 0;
}

int16_t sorel_input_control(int16_t, int16_t, int16_t, int16_t)
{
    return 0;
}

int16_t sorel_delay_trigger_32(int16_t, const int32_t* pretrigger, int32_t* result)
{
    CSimBoard* board = Current();
    if (!board || !pretrigger)
        return -1;
    // Clamped to 0..nMemorySamples, and the clamped value is reported back through result.
    board->nPretrigger = static_cast<int32_t>(std::clamp<int64_t>(*pretrigger, 0, board->nMemorySamples));
    if (result)
        *result = board->nPretrigger;
    return 0;
}

int16_t sorel_trigger_control(int16_t source, int16_t, int16_t, int16_t, int16_t, int32_t depth)
{
    CSimBoard* board = Current();
    if (!board)
        return -1;
    board->nSource = source;
    // A depth of zero or less becomes 1 sample.
    board->nDepth = depth > 0 ? depth : 1;
    return 0;
}

// Arms every board in turn; each takes its own Now(), so arm times differ slightly.
int16_t sorel_start_capture(int16_t autoTrigger)
{
    for (int b = 1; b <= static_cast<int>(Drv().aBoards.size()); ++b)
        Arm(b, autoTrigger);
    return 0;
}

int16_t sorel_board_start_capture(int16_t board, int16_t autoTrigger)
{
    Arm(board, autoTrigger);
    return 0;
}

// Reports only the selected board, bringing its trigger state up to date first.
int32_t sorel_triggered(void)
{
    const int b = Drv().nCurrent;
    Update(b, simbench::Now());
    const CSimBoard* board = Board(b);
    return board && board->bArmed && board->bTriggered ? 1 : 0;
}

int32_t sorel_busy(void)
{
    return Busy(Drv().nCurrent) ? 1 : 0;
}

int16_t sorel_force_capture(int16_t)
{
    for (int b = 1; b <= static_cast<int>(Drv().aBoards.size()); ++b)
        Force(b);
    return 0;
}

int16_t sorel_board_force_capture(int16_t board)
{
    Force(board);
    return 0;
}

int16_t sorel_abort_capture(int16_t)
{
    for (int b = 1; b <= static_cast<int>(Drv().aBoards.size()); ++b)
        Abort(b);
    return 0;
}

int16_t sorel_board_abort_capture(int16_t board)
{
    Abort(board);
    return 0;
}

int32_t sorel_trigger_address(void)
{
    const CSimBoard* board = Current();
    return board ? board->nTriggerAddress : 0;
}

int16_t sorel_need_ram(int16_t)
{
    return 0;
}

uint16_t sorel_mem_read_single(int32_t address)
{
    // Returns the low 16 bits of the captured word.
    const uint32_t v = Sample(Drv().nCurrent, address);
    return static_cast<uint16_t>(v);
}

uint16_t sorel_mem_read_chan_a(int32_t address)
{
    return static_cast<uint16_t>(Sample(Drv().nCurrent, address));
}

uint16_t sorel_mem_read_chan_b(int32_t address)
{
    // Returns the upper 16 bits, which are zero unless the width is above 16 bits.
    return static_cast<uint16_t>(Sample(Drv().nCurrent, address) >> 16);
}

#ifndef SIM_MISSING_EXPORTS
// Copies count samples starting at address in the width code's size; returns -1 without a board or
// buffer, or when count is negative.
int16_t sorel_transfer_buffer(int32_t address, int16_t, void* buffer, int32_t count)
{
    const CSimBoard* board = Current();
    if (!board || !buffer || count < 0)
        return -1;
    auto* p = static_cast<uint8_t*>(buffer);
    const int bytes = BytesPerSample(*board);
    for (int32_t i = 0; i < count; ++i)
        Store(*board, p + int64_t(i) * bytes, Sample(Drv().nCurrent, int64_t(address) + i));
    return 0;
}

int32_t sorel_transfer_buffer_3(int32_t address, int16_t, void* buffer, int32_t count)
{
    // Bus mastering: the data land at an offset of the driver's choosing,
    // ((address / 4096 + 3) mod 8) samples into the buffer; count - 8 samples
    // are written so that the buffer of count samples is never overrun.
    const CSimBoard* board = Current();
    if (!board || !buffer || count < 8)
        return 0;
    const int bytes = BytesPerSample(*board);
    // For example, address 8192 gives (2 + 3) & 7 = 5 samples, i.e. 5 × bytes. The return value is
    // this byte offset, or 0 when count < 8 or no board is selected.
    const int32_t offset = static_cast<int32_t>(((address / 4096 + 3) & 7) * bytes);
    auto* p = static_cast<uint8_t*>(buffer) + offset;
    for (int32_t i = 0; i < count - 8; ++i)
        Store(*board, p + int64_t(i) * bytes, Sample(Drv().nCurrent, int64_t(address) + i));
    return offset;
}
#endif

// No error is recorded, so this is always 0.
int16_t sorel_get_error_code(void)
{
    return 0;
}
int16_t sorel_get_boards_found(void)
{
    return static_cast<int16_t>(Drv().aBoards.size());
}

} // extern "C"
