// The input board driver library (libsorel_drv.so) on libsigrok: every
// device the configured sigrok driver finds is an input board. See README.md
// for the configuration and how the board settings map onto the device.
#include <dlfcn.h>
#include <libsigrok/libsigrok.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CSigrokBoard.h"
#include "CSigrokConfig.h"
#include "SigrokLog.h"
#include "SigrokOptions.h"
#include "boards/SorelDrv.h"
#include "data/SampleFormat.h"

// Gives every operation in the SOREL_OPERATIONS lists, plus three extra entry points, C linkage
// and default visibility so they can be looked up by name.
#define SOREL_DECLARE_EXPORT(result, name, params) extern "C" __attribute__((visibility("default"))) result name params;
SOREL_OPERATIONS(SOREL_DECLARE_EXPORT)
SOREL_OPTIONAL_OPERATIONS(SOREL_DECLARE_EXPORT)
SOREL_DECLARE_EXPORT(int16_t, sorel_get_error_code, (void))
SOREL_DECLARE_EXPORT(int16_t, sorel_get_boards_found, (void))
// Stops the current board's acquisition as a vanishing device would (tests).
SOREL_DECLARE_EXPORT(int16_t, sorel_stop_session, (void))
#undef SOREL_DECLARE_EXPORT

using sorelsigrok::CSigrokBoard;
using sorelsigrok::CSigrokConfig;

namespace {

// FindBoards stops adding boards at this count; further devices from the scan are left without a
// report.
constexpr int MaxBoards = 16;
constexpr int TypeWide = 258;   // the board type that offers the 32-bit mode
constexpr int TypeNarrow = 512; // 8 and 16 bits

// Process-wide driver state: the configuration, the libsigrok context and the opened boards. Board
// number b is aBoards[b-1], and nCurrent is the 1-based board that the single-board operations act
// on.
struct CDriver {
    CSigrokConfig config;
    sr_context* pContext = nullptr;
    std::vector<std::unique_ptr<CSigrokBoard>> aBoards;
    int nCurrent = 1;

    ~CDriver() { Shutdown(); }
    void Shutdown()
    {
        // The boards are destroyed first, while the context they were built on still exists.
        aBoards.clear();
        if (pContext) {
            sr_exit(pContext);
            pContext = nullptr;
        }
        sorelsigrok::StopLog();
    }
};

// Constructed on first use; its destructor runs Shutdown when the process exits.
CDriver& Drv()
{
    static CDriver driver;
    return driver;
}

CSigrokBoard* Board(int b)
{
    auto& boards = Drv().aBoards;
    // Board numbers are 1-based. Zero, negative and too-large numbers give null, which each caller
    // turns into -1 or 0.
    return b >= 1 && b <= static_cast<int>(boards.size()) ? boards[static_cast<size_t>(b - 1)].get() : nullptr;
}

CSigrokBoard* Current()
{
    return Board(Drv().nCurrent);
}

// Why no board was found: in the log, and on standard error, where the
// application's user looks for it when the board is missing.
void Report(const std::string& reason)
{
    sorelsigrok::LogLine(SR_LOG_ERR, reason);
    std::fprintf(stderr, "sigrok input driver: %s\n", reason.c_str());
}

// Compares the name exactly against each entry of libsigrok's null-terminated driver list.
sr_dev_driver* FindDriver(sr_context* context, const std::string& name)
{
    for (sr_dev_driver** d = sr_driver_list(context); d && *d; ++d)
        if (name == (*d)->name)
            return *d;
    return nullptr;
}

// Each failure before the scan is reported and returns 0, leaving the context for Shutdown to free
// at the next initialize or at exit. Devices that fail Open are reported and skipped. error keeps
// the last Open failure, so "found no device" is reported only when no failure message was given.
int FindBoards()
{
    CDriver& d = Drv();
    const CSigrokConfig& c = d.config;
    if (sr_init(&d.pContext) != SR_OK) {
        Report("libsigrok does not start");
        return 0;
    }
    sr_dev_driver* driver = FindDriver(d.pContext, c.strDriver);
    if (!driver) {
        Report("unknown sigrok driver '" + c.strDriver + "'");
        return 0;
    }
    if (sr_driver_init(d.pContext, driver) != SR_OK) {
        Report("the sigrok driver '" + c.strDriver + "' does not start");
        return 0;
    }
    std::string error;
    GSList* options = nullptr;
    if (!sorelsigrok::ScanOptions(c.aScanOptions, &options, &error)) {
        Report(error);
        return 0;
    }
    GSList* devices = sr_driver_scan(driver, options);
    sorelsigrok::FreeScanOptions(options);
    for (GSList* l = devices; l && d.aBoards.size() < MaxBoards; l = l->next) {
        auto board = std::make_unique<CSigrokBoard>(d.pContext, static_cast<sr_dev_inst*>(l->data));
        if (board->Open(c, &error))
            d.aBoards.push_back(std::move(board));
        else
            Report(error);
    }
    // Frees only the list nodes; the device instances handed to the boards are not freed here.
    g_slist_free(devices);
    if (d.aBoards.empty() && error.empty())
        Report("the sigrok driver '" + c.strDriver + "' found no device");
    return static_cast<int>(d.aBoards.size());
}

void Put16(uint8_t* p, int off, int v)
{
    varnel::SampleFormat::Store16(p + off, static_cast<uint16_t>(v));
}

void Put32(uint8_t* p, int off, int64_t v)
{
    varnel::SampleFormat::Store32(p + off, static_cast<uint32_t>(v));
}

int BytesPerSample(const CSigrokBoard& board)
{
    // Width code 3 stores 4 bytes per sample, 2 stores 2, and any other code stores 1.
    return board.WidthCode() == 3 ? 4 : board.WidthCode() == 2 ? 2 : 1;
}

// count words from board address on, stored at the capture's sample size.
void Transfer(CSigrokBoard& board, int64_t address, uint8_t* p, int32_t count)
{
    // The buffer must hold count times bytes. For example, width code 2 with count 3 writes 6
    // bytes. Samples fetches all the words under one lock before they are stored.
    const int bytes = BytesPerSample(board);
    std::vector<uint32_t> words(static_cast<size_t>(count));
    board.Samples(address, count, words.data());
    for (int32_t i = 0; i < count; ++i)
        varnel::SampleFormat::Store(p + int64_t(i) * bytes, bytes, words[static_cast<size_t>(i)]);
}

double RateHz(int rate, int unit)
{
    // Unit codes 1 to 4 are Hz, kHz, MHz and GHz, so rate 25 with unit 3 gives 25e6. Any other
    // code yields 0, which SetMode receives as the rate.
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
        return 0; // external clock
    }
}

template <typename F> int16_t ForBoards(int board, F f)
{
    // Board 0 applies f to every board and returns 0 even when none exist. Any other number acts
    // only on that board, or returns -1 if it does not exist.
    if (board == 0) {
        for (auto& b : Drv().aBoards)
            f(*b);
        return 0;
    }
    CSigrokBoard* b = Board(board);
    if (!b)
        return -1;
    f(*b);
    return 0;
}

} // namespace

extern "C" {

int16_t sorel_get_config_filename(char* buffer)
{
    Dl_info info{};
    // Builds "<directory of this library>/SORELSCP.INC" from the path dladdr reports for this
    // function. A path without a slash gives "./SORELSCP.INC", and snprintf truncates at
    // SOREL_CONFIG_NAME_SIZE.
    if (!buffer || !dladdr(reinterpret_cast<const void*>(&sorel_get_config_filename), &info) || !info.dli_fname)
        return -1;
    std::string dir = info.dli_fname;
    dir = dir.substr(0, dir.find_last_of('/') == std::string::npos ? 0 : dir.find_last_of('/'));
    std::snprintf(buffer, SOREL_CONFIG_NAME_SIZE, "%s/SORELSCP.INC", dir.empty() ? "." : dir.c_str());
    return 0;
}

int16_t sorel_read_config_file(const char* name, uint8_t* table)
{
    CDriver& d = Drv();
    // Resetting to defaults first keeps keys missing from the new file from retaining earlier
    // values. A missing file leaves plain defaults, and the function then returns 0.
    d.config = CSigrokConfig{};
    const bool read = name && d.config.Read(name);
    // The table gets 1 in its first 16-bit field whether or not the file was read.
    if (table)
        Put16(table, 0, 1);
    return read ? 1 : 0;
}

int16_t sorel_set_records(uint8_t*, int16_t, uint16_t, uint16_t, int16_t, int16_t)
{
    return 0;
}

int16_t sorel_set_independant_operation(int16_t)
{
    return 0; // the boards run independently in any case
}

int16_t sorel_driver_initialize(uint8_t*, int16_t)
{
    CDriver& d = Drv();
    // Tears down the boards and context of any earlier call, then restarts logging from the
    // configuration now held. Because of this, a sorel_read_config_file issued after this call
    // does not change the log file or level until the next initialize. Returns the number of
    // boards found.
    d.Shutdown();
    sorelsigrok::ClearLastError();
    sorelsigrok::StartLog(d.config.strLogFile, d.config.nLogLevel);
    d.nCurrent = 1;
    return static_cast<int16_t>(FindBoards());
}

int16_t sorel_select_board(int16_t board)
{
    if (!Board(board))
        return -1;
    Drv().nCurrent = board;
    return 0;
}

int16_t sorel_get_driver_info_structure(void** p1, void** p2, void** p3, void** p4, int32_t* size)
{
    // Clears each pointer it is given and reports only the size of the info record.
    for (void** p : {p1, p2, p3, p4})
        if (p)
            *p = nullptr;
    if (size)
        *size = SOREL_INFO_SIZE;
    return 0;
}

int16_t sorel_get_driver_info(uint8_t* record)
{
    const CSigrokBoard* board = Current();
    if (!record || !board)
        return -1;
    std::memset(record, 0, SOREL_INFO_SIZE);
    // Boards with more than 16 sample bits report TypeWide (258); all others report TypeNarrow
    // (512).
    Put16(record, 4, board->SampleBits() > 16 ? TypeWide : TypeNarrow);
    Put32(record, 12, board->MemorySamples());
    Put16(record, 18, 1);
    Put16(record, 50, 2);
    Put16(record, 58, board->SampleBits());
    Put16(record, 84, 1);
    Put16(record, 90, 2);
    return 0;
}

int16_t sorel_detect_multiple_record(void)
{
    return 0;
}

int16_t sorel_initialize_start_capture(int16_t)
{
    return 0;
}

int16_t sorel_power_control(int16_t)
{
    return 0;
}

int16_t sorel_multiple_record(int16_t on)
{
    // Only single-record operation is offered. Switching multiple-record on, or asking for more
    // than one acquisition, is refused with -1.
    return on ? -1 : 0;
}

int16_t sorel_multiple_record_acquisitions(uint16_t count)
{
    return count > 1 ? -1 : 0;
}

int16_t sorel_set_ext_clock_variables(int16_t, int16_t, float)
{
    return -1; // no external clock input
}

int16_t sorel_capture_mode(int16_t mode, int16_t rate, int16_t unit)
{
    CSigrokBoard* board = Current();
    if (!board)
        return -1;
    // The rate is converted to whole Hz, dropping any fraction, and SetMode's code is passed back
    // unchanged.
    return static_cast<int16_t>(board->SetMode(mode, static_cast<uint64_t>(RateHz(rate, unit))));
}

int16_t sorel_input_control(int16_t, int16_t, int16_t, int16_t)
{
    return -1; // the input thresholds are the device's own
}

int16_t sorel_delay_trigger_32(int16_t, const int32_t* pretrigger, int32_t* result)
{
    CSigrokBoard* board = Current();
    if (!board || !pretrigger)
        return -1;
    const int rc = board->SetPretrigger(*pretrigger);
    // The trigger address is written even when SetPretrigger refused the value.
    if (result)
        *result = board->TriggerAddress();
    return static_cast<int16_t>(rc);
}

int16_t sorel_trigger_control(int16_t source, int16_t, int16_t, int16_t slope, int16_t, int32_t depth)
{
    CSigrokBoard* board = Current();
    return board ? static_cast<int16_t>(board->SetTrigger(source, slope, depth)) : -1;
}

int16_t sorel_start_capture(int16_t autoTrigger)
{
    int16_t rc = 0;
    // rc starts at 0 and keeps the minimum, so the most negative code of any board is returned,
    // and 0 when there are no boards. Every board is started even after one fails.
    ForBoards(0, [&](CSigrokBoard& b) { rc = std::min<int16_t>(rc, static_cast<int16_t>(b.Start(autoTrigger))); });
    return rc;
}

int16_t sorel_board_start_capture(int16_t board, int16_t autoTrigger)
{
    int16_t rc = -1;
    // rc stays -1 when the numbered board does not exist, or when board 0 is given and there are
    // no boards. For board 0 each start overwrites rc, so the last board's code is returned.
    ForBoards(board, [&](CSigrokBoard& b) { rc = static_cast<int16_t>(b.Start(autoTrigger)); });
    return rc;
}

int32_t sorel_triggered(void)
{
    CSigrokBoard* board = Current();
    return board && board->IsTriggered() ? 1 : 0;
}

int32_t sorel_busy(void)
{
    CSigrokBoard* board = Current();
    return board && board->IsBusy() ? 1 : 0;
}

int16_t sorel_force_capture(int16_t)
{
    return ForBoards(0, [](CSigrokBoard& b) { b.Force(); });
}

int16_t sorel_board_force_capture(int16_t board)
{
    return ForBoards(board, [](CSigrokBoard& b) { b.Force(); });
}

int16_t sorel_abort_capture(int16_t)
{
    return ForBoards(0, [](CSigrokBoard& b) { b.Abort(); });
}

int16_t sorel_board_abort_capture(int16_t board)
{
    return ForBoards(board, [](CSigrokBoard& b) { b.Abort(); });
}

int32_t sorel_trigger_address(void)
{
    CSigrokBoard* board = Current();
    return board ? board->TriggerAddress() : 0;
}

int16_t sorel_need_ram(int16_t)
{
    return 0;
}

uint16_t sorel_mem_read_single(int32_t address)
{
    CSigrokBoard* board = Current();
    // Returns the low 16 bits of the captured word; sorel_mem_read_chan_b returns bits 16 to 31 of
    // the same word.
    return board ? static_cast<uint16_t>(board->Sample(address)) : 0;
}

uint16_t sorel_mem_read_chan_a(int32_t address)
{
    return sorel_mem_read_single(address);
}

uint16_t sorel_mem_read_chan_b(int32_t address)
{
    CSigrokBoard* board = Current();
    return board ? static_cast<uint16_t>(board->Sample(address) >> 16) : 0;
}

int16_t sorel_transfer_buffer(int32_t address, int16_t, void* buffer, int32_t count)
{
    CSigrokBoard* board = Current();
    // A negative count is refused; a count of 0 writes nothing and returns 0.
    if (!board || !buffer || count < 0)
        return -1;
    Transfer(*board, address, static_cast<uint8_t*>(buffer), count);
    return 0;
}

int32_t sorel_transfer_buffer_3(int32_t address, int16_t, void* buffer, int32_t count)
{
    // The data land at the start of the buffer (offset 0).
    CSigrokBoard* board = Current();
    // Unlike sorel_transfer_buffer, returns 0 even without a board or buffer, and then nothing is
    // written.
    if (board && buffer && count > 0)
        Transfer(*board, address, static_cast<uint8_t*>(buffer), count);
    return 0;
}

int16_t sorel_get_error_code(void)
{
    CSigrokBoard* board = Current();
    // -3 matches DeviceFailed, the failure of the current board's last acquisition.
    return board && board->Failed() ? -3 : 0;
}

int16_t sorel_get_boards_found(void)
{
    return static_cast<int16_t>(Drv().aBoards.size());
}

int16_t sorel_get_board_name(char* buffer, int16_t size)
{
    const CSigrokBoard* board = Current();
    if (!board || !buffer || size <= 0)
        return -1;
    // snprintf cuts names longer than size-1 and always terminates the buffer.
    std::snprintf(buffer, static_cast<size_t>(size), "%s", board->Name().c_str());
    return 0;
}

int16_t sorel_supports_rate(double hz)
{
    const CSigrokBoard* board = Current();
    // Rates below 1 Hz, including 0 and negative values, are unsupported. Fractions are dropped
    // before the check, so 1000000.5 is checked as 1000000.
    return board && hz >= 1 && board->SupportsRate(static_cast<uint64_t>(hz)) ? 1 : 0;
}

int16_t sorel_supports_edge_trigger(void)
{
    const CSigrokBoard* board = Current();
    return board && board->CanTrigger() ? 1 : 0;
}

int16_t sorel_stop_session(void)
{
    CSigrokBoard* board = Current();
    if (!board)
        return -1;
    // Acts only on the current board, as selected by sorel_select_board.
    board->StopSession();
    return 0;
}

} // extern "C"
