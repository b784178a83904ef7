// The simulated output board driver library, libptxwin.so.
// See README.md for the timing model and the configuration keys.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "boards/PtxDrv.h"
#include "SimBench.h"
#include "data/SampleFormat.h"

// Each entry that PTX_OPERATIONS passes to this macro becomes an extern "C" declaration with
// default visibility. The matching definitions below are therefore exported from the library under
// their plain C names; the two extra declarations cover operations defined here that are outside
// that list.
#define PTX_DECLARE_EXPORT(result, name, params) extern "C" __attribute__((visibility("default"))) result name params;
PTX_OPERATIONS(PTX_DECLARE_EXPORT)
PTX_DECLARE_EXPORT(int16_t, ptx_get_error_code, (void))
PTX_DECLARE_EXPORT(int16_t, ptx_get_boards_found, (void))
#undef PTX_DECLARE_EXPORT

using simbench::Bench;

namespace {

// Driver-wide state, held in the one instance that Drv returns. ptx_read_config_file fills ini and
// bConfig, and ptx_driver_initialize turns them into the board count and clock settings. The read
// must therefore come first for the configuration to take effect.
struct CSimDriver {
    simbench::CIni ini;
    bool bConfig = false;
    bool bIndependent = false;
    int nBoards = 0;
    // 1-based number of the selected board, set by ptx_select_board; Current turns it into an
    // index into Bench().aOutputs.
    int nCurrent = 1;
    // Rate in Hz that ptx_generate_mode uses when its unit is anything other than 1, 2 or 3.
    double dExternalClock = 1e6;
    // Configured as ExternalTriggerMs and divided by 1000, so the default of 1 ms is stored as
    // 0.001.
    double dExternalTrigger = 0.001; // seconds from arming to the external trigger; < 0 never
};

// A function-local static is created on first use, and every exported call in this library shares
// it.
CSimDriver& Drv()
{
    static CSimDriver driver;
    return driver;
}

// Returns null when nCurrent is outside aOutputs, e.g. before ptx_driver_initialize has filled it
// or after it configured zero boards. Every caller treats null as an error or as nothing to do.
simbench::CSimOutputBoard* Current()
{
    auto& outputs = Bench().aOutputs;
    const int b = Drv().nCurrent;
    return b >= 1 && b <= static_cast<int>(outputs.size()) ? &outputs[static_cast<size_t>(b - 1)] : nullptr;
}

// Truncates v to 16 bits and stores it at byte offset off in SampleFormat's byte order. There is
// no bounds check, so callers must keep off + 2 within the buffer.
void Put16(uint8_t* p, int off, int v)
{
    varnel::SampleFormat::Store16(p + off, static_cast<uint16_t>(v));
}

void Put32(uint8_t* p, int off, int64_t v)
{
    varnel::SampleFormat::Store32(p + off, static_cast<uint32_t>(v));
}

// Ends the newest run at now but keeps it, so a capture can still read what was output before the
// stop. dStop only ever moves earlier, never later. Clearing bArmed and setting bFreshLoad makes
// the next ptx_load_pattern start new memory instead of appending to the memory the run holds.
void StopBoard(simbench::CSimOutputBoard& board, double now)
{
    if (!board.aRuns.empty()) {
        auto& run = *board.aRuns.back();
        if (run.dStop > now)
            run.dStop = now;
    }
    board.bArmed = false;
    board.bFreshLoad = true;
}

// Starts playback at simulated time `at` (which may lie a little ahead).
void StartBoard(simbench::CSimOutputBoard& board, double at)
{
    // A trigger on a board that ptx_dump_data has not armed is ignored; this is how
    // ptx_software_trigger passes over idle boards.
    if (!board.bArmed)
        return;
    // The run copies the pieces and settings, and shares the loading memory by pointer. Because
    // bFreshLoad is set below, later loads allocate a new vector and leave this run's samples
    // unchanged.
    auto run = std::make_shared<simbench::CPlayback>();
    run->pMemory = board.pLoading;
    run->aPieces = board.aPieces;
    // A pass is the cumulative end of the last piece, meaning every piece times its repeat count.
    // For example, pieces of 100×3 and 50×1 give 350 samples.
    run->nPassLength = board.aPieces.empty() ? 0 : board.aPieces.back().nEnd;
    run->nLoop = board.nLoop;
    run->dRate = board.dRate;
    run->dStart = at;
    run->nMask = varnel::SampleFormat::Mask(board.nBits);
    board.aRuns.push_back(std::move(run));
    // Keeps only the 8 newest runs on the board. A capture that holds a shared_ptr to an older run
    // keeps that run alive.
    if (board.aRuns.size() > 8)
        board.aRuns.erase(board.aRuns.begin());
    board.bArmed = false;
    // The run keeps the memory it plays; later loads start a new one.
    board.bFreshLoad = true;
}

} // namespace

extern "C" {

// Writes "<dir>/PATTRIX.INC", truncated to PTX_CONFIG_NAME_SIZE bytes. The directory is derived
// from this function's own address, so it is this library's folder unless the environment variable
// overrides it.
int16_t ptx_get_config_filename(char* buffer)
{
    if (!buffer)
        return -1;
    const std::string dir = simbench::ConfigDirectory(reinterpret_cast<const void*>(&ptx_get_config_filename));
    std::snprintf(buffer, PTX_CONFIG_NAME_SIZE, "%s/PATTRIX.INC", dir.c_str());
    return 0;
}

// Returns -1 for a null name or an unreadable file. On success, the first 16-bit word of table
// gets the configured board count (default 1) unclamped, whereas ptx_driver_initialize clamps it
// to 0..16.
int16_t ptx_read_config_file(const char* name, uint8_t* table)
{
    CSimDriver& d = Drv();
    d.bConfig = name && d.ini.Read(name);
    if (!d.bConfig)
        return -1;
    if (table)
        Put16(table, 0, static_cast<int>(d.ini.Int("Driver", "Boards", 1)));
    return 0;
}

// Each record owns a 4-byte slot starting at byte 2, holding segment then index; e.g. record 3
// writes bytes 14–15 and 16–17. A null table or a record out of range is skipped, and the call
// still returns 0.
int16_t ptx_set_records(uint8_t* table, int16_t record, uint16_t segment, uint16_t index, int16_t)
{
    if (table && record >= 0 && record < PTX_RECORD_COUNT && 2 + record * 4 + 4 <= PTX_BOARD_TABLE_SIZE) {
        Put16(table, 2 + record * 4, segment);
        Put16(table, 4 + record * 4, index);
    }
    return 0;
}

// When set, ptx_software_trigger starts only the selected board instead of every armed board.
int16_t ptx_set_independent_operation(int16_t on)
{
    Drv().bIndependent = on != 0;
    return 0;
}

// Rebuilds every output board from scratch, discarding earlier runs and loaded memory. Without a
// successful configuration read it creates one board with defaults. The returned count is also
// what ptx_get_boards_found reports.
int16_t ptx_driver_initialize(uint8_t*, int16_t)
{
    CSimDriver& d = Drv();
    const simbench::CIni& ini = d.ini;
    d.nBoards = d.bConfig ? static_cast<int>(std::clamp<int64_t>(ini.Int("Driver", "Boards", 1), 0, 16)) : 1;
    d.dExternalClock = d.bConfig ? ini.Real("Driver", "ExternalClockHz", 1e6) : 1e6;
    d.dExternalTrigger = (d.bConfig ? ini.Real("Driver", "ExternalTriggerMs", 1) : 1) / 1000.0;
    // Only a present key changes the scale; without it, the simulated clock keeps its current
    // scale.
    if (d.bConfig && ini.Has("Driver", "TimeScale"))
        simbench::SetTimeScale(ini.Real("Driver", "TimeScale", 1));
    d.nCurrent = 1;
    auto& outputs = Bench().aOutputs;
    outputs.assign(static_cast<size_t>(d.nBoards), simbench::CSimOutputBoard{});
    for (int b = 1; b <= d.nBoards; ++b) {
        auto& board = outputs[static_cast<size_t>(b - 1)];
        const std::string section = "Board" + std::to_string(b);
        board.nType = static_cast<int>(ini.Int(section, "Type", 4096));
        // The default sample width follows the type: 256 gives 8 bits, 1024 gives 12, and anything
        // else gives 32. SampleBits overrides this and is clamped to 1..32.
        const int bits = board.nType == 256 ? 8 : board.nType == 1024 ? 12 : 32;
        board.nBits = static_cast<int>(std::clamp<int64_t>(ini.Int(section, "SampleBits", bits), 1, 32));
        board.nBytes = varnel::SampleFormat::BytesForBits(board.nBits);
        // Capacity is clamped to 0..2^28 samples; with 0, ptx_load_pattern stores nothing.
        board.nMemorySamples = std::clamp<int64_t>(ini.Int(section, "MemorySamples", 4194304), 0, int64_t(1) << 28);
    }
    return static_cast<int16_t>(d.nBoards);
}

// A failed selection keeps the previously selected board.
int16_t ptx_select_board(int16_t board)
{
    if (board < 1 || board > Drv().nBoards)
        return -1;
    Drv().nCurrent = board;
    return 0;
}

// The caller's record must hold PTX_SETTINGS_SIZE bytes, since it is zeroed first and then filled
// at fixed offsets. The memory size is written as 32 bits, while the type and bit count are 16-bit
// words.
int16_t ptx_get_driver_info(uint8_t* record)
{
    simbench::CSimOutputBoard* board = Current();
    if (!record || !board)
        return -1;
    std::memset(record, 0, PTX_SETTINGS_SIZE);
    record[0] = 'P'; // bytes the application carries along untouched
    record[1] = 'X';
    Put16(record, 2, Drv().nCurrent);
    Put16(record, 12, 1); // output mode code
    Put32(record, 20, board->nMemorySamples);
    Put16(record, 24, board->nType);
    Put16(record, 26, 0);
    Put16(record, 28, 1);
    Put16(record, 32, 1);
    Put16(record, 50, board->nBits);
    Put16(record, 52, 0xA5A5);
    return 0;
}

// Converts to samples per second: unit 1 is Hz, 2 is kHz, 3 is MHz, and anything else uses the
// external clock; e.g. rate 40 with unit 3 gives 40e6. Only runs started afterwards use it,
// because StartBoard copies dRate.
int16_t ptx_generate_mode(int16_t, int16_t rate, int16_t unit)
{
    simbench::CSimOutputBoard* board = Current();
    if (!board)
        return -1;
    switch (unit) {
    case 1:
        board->dRate = rate;
        break;
    case 2:
        board->dRate = rate * 1e3;
        break;
    case 3:
        board->dRate = rate * 1e6;
        break;
    default:
        board->dRate = Drv().dExternalClock;
        break;
    }
    // A zero, negative or NaN rate becomes 1 Hz, so divisions by dRate in the bench stay finite.
    if (!(board->dRate > 0))
        board->dRate = 1;
    return 0;
}

int16_t ptx_output_control(int16_t, int16_t)
{
    return 0;
}

// Source 0 makes ptx_dump_data start the board on its own after dExternalTrigger. Any other source
// waits for ptx_software_trigger.
int16_t ptx_trigger_control(int16_t source, int16_t, int16_t, int16_t)
{
    if (simbench::CSimOutputBoard* board = Current())
        board->nTriggerSource = source;
    return 0;
}

int16_t ptx_ext_clock_ctrl_50ohm_on(int16_t)
{
    return 0;
}
int16_t ptx_ext_trig_ctrl_50ohm_on(int16_t)
{
    return 0;
}
int16_t ptx_set_sync_out(int16_t)
{
    return 0;
}

// 0 means endless. StartBoard copies the count into each run, so a run already playing keeps its
// own count.
int16_t ptx_set_outer_loop_counter(uint16_t count)
{
    if (simbench::CSimOutputBoard* board = Current())
        board->nLoop = count;
    return 0;
}

int16_t ptx_abort(void)
{
    if (simbench::CSimOutputBoard* board = Current())
        StopBoard(*board, simbench::Now());
    return 0;
}

// Appends bytes / nBytes whole samples as one piece played repeat times (0 or less counts as
// once); e.g. 10 bytes at 4 bytes per sample give 2 samples. Leftover bytes are dropped. Samples
// beyond nMemorySamples are cut off, and the call still returns 0.
int16_t ptx_load_pattern(const void* data, int32_t bytes, int32_t repeat, int16_t last)
{
    simbench::CSimOutputBoard* board = Current();
    if (!board || bytes < 0 || (bytes > 0 && !data))
        return -1;
    // New memory after a start, an abort or a last load, so a run holding the previous vector
    // never sees it change.
    if (board->bFreshLoad || !board->pLoading) {
        board->pLoading = std::make_shared<std::vector<uint32_t>>();
        board->aPieces.clear();
        board->bFreshLoad = false;
    }
    auto& memory = *board->pLoading;
    const int64_t room = board->nMemorySamples - static_cast<int64_t>(memory.size());
    // A full memory gives negative room, which is clamped to 0 so nothing is appended.
    const int64_t samples = std::min<int64_t>(bytes / board->nBytes, std::max<int64_t>(room, 0));
    if (samples > 0) {
        const auto* p = static_cast<const uint8_t*>(data);
        const size_t start = memory.size();
        memory.resize(start + static_cast<size_t>(samples));
        const uint32_t mask = varnel::SampleFormat::Mask(board->nBits);
        for (int64_t i = 0; i < samples; ++i)
            memory[start + static_cast<size_t>(i)] =
                varnel::SampleFormat::Load(p + i * board->nBytes, board->nBytes) & mask;
        const int64_t plays = repeat > 0 ? repeat : 1;
        // nEnd accumulates across pieces; e.g. a previous end of 350 plus 20 samples repeated 5
        // times gives 450.
        const int64_t end = (board->aPieces.empty() ? 0 : board->aPieces.back().nEnd) + samples * plays;
        board->aPieces.push_back({static_cast<int64_t>(start), samples, plays, end});
    }
    // Marks the pattern complete: the next load starts fresh memory, while the pieces loaded so
    // far stay for StartBoard.
    if (last)
        board->bFreshLoad = true;
    return 0;
}

// Arms the selected board. With trigger source 0 and a non-negative delay it starts at once, with
// a start time in the near future. Otherwise the board waits for ptx_software_trigger.
int16_t ptx_dump_data(void)
{
    simbench::CSimOutputBoard* board = Current();
    if (!board)
        return -1;
    board->bArmed = true;
    // The external trigger input fires a fixed time after arming.
    if (board->nTriggerSource == 0 && Drv().dExternalTrigger >= 0)
        StartBoard(*board, simbench::Now() + Drv().dExternalTrigger);
    return 0;
}

int16_t ptx_software_trigger(void)
{
    // One time value for every board gives chained boards identical dStart values, which the input
    // side compares to align exact trigger positions.
    const double now = simbench::Now();
    CSimDriver& d = Drv();
    auto& outputs = Bench().aOutputs;
    // A chain follows its master's trigger; an independent board only its own.
    for (int b = 1; b <= static_cast<int>(outputs.size()); ++b)
        if (b == d.nCurrent || !d.bIndependent)
            StartBoard(outputs[static_cast<size_t>(b - 1)], now);
    return 0;
}

// No error is ever recorded, so this is always 0.
int16_t ptx_get_error_code(void)
{
    return 0;
}
int16_t ptx_get_boards_found(void)
{
    return static_cast<int16_t>(Drv().nBoards);
}

} // extern "C"
