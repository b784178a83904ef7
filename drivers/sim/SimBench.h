// The bench of the simulated boards: the state the two simulated driver
// libraries share (the loopback wire), the simulated clock and the
// configuration-file reader. Built as its own small shared library that both
// libsorel_drv.so and libptxwin.so link, so that one process holds one bench.
//
// Not part of the application's driver ABI: only the simulator uses it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#define SIMBENCH_API __attribute__((visibility("default")))

namespace simbench {

// One INI file: section -> key -> text (section and key names lower-cased).
class SIMBENCH_API CIni {
public:
    // Configuration files hold a few hundred bytes; larger ones are refused.
    static constexpr size_t MaxFileBytes = 1024 * 1024;

    // FALSE when the file cannot be read or is not a regular file of at
    // most MaxFileBytes.
    bool Read(const std::string& path);
    bool Has(const std::string& section, const std::string& key) const;
    std::string Text(const std::string& section, const std::string& key, const std::string& def) const;
    // Integers accept decimal and 0x hexadecimal; a malformed value gives def.
    int64_t Int(const std::string& section, const std::string& key, int64_t def) const;
    double Real(const std::string& section, const std::string& key, double def) const;

private:
    std::map<std::string, std::map<std::string, std::string>> m_aSections;
};

// The folder the configuration files are read from: $VARNEL_SIM_CONFIG_DIR
// when set and not empty, else the folder of the library that holds address.
SIMBENCH_API std::string ConfigDirectory(const void* address);

// One generation run of an output board: immutable once started, except for
// its stop time, so that a capture taken during it reads back the same data
// however late the input memory is read.
struct CPlayback {
    std::shared_ptr<const std::vector<uint32_t>> pMemory; // loaded samples
    struct CPiece {
        int64_t nStart;  // first sample in pMemory
        int64_t nCount;  // samples
        int64_t nRepeat; // plays of the piece in a row (pattern iterations)
        int64_t nEnd;    // cumulative end of this piece in a pass, in samples
    };
    std::vector<CPiece> aPieces;
    int64_t nPassLength = 0;     // samples in one pass through the loaded memory
    int nLoop = 0;               // passes; 0 endless
    double dRate = 1e6;          // samples per simulated second
    double dStart = 0;           // simulated time of the first sample
    double dStop = 1e300;        // simulated time output stopped (ptx_abort)
    uint32_t nMask = 0xFFFFFFFF; // the board's outputs

    // The output word at output sample n since the start (0 outside the run).
    uint32_t Value(int64_t n) const;
    // Simulated time at which the run ends by itself (loop count), or 1e300.
    double End() const;
};

// An output board of the bench.
struct CSimOutputBoard {
    int nType = 4096;
    int nBits = 32;
    int64_t nMemorySamples = 0;
    int nBytes = 4;
    // Memory being loaded (ptx_load_pattern appends) and the pieces so far.
    std::shared_ptr<std::vector<uint32_t>> pLoading;
    std::vector<CPlayback::CPiece> aPieces;
    bool bFreshLoad = true; // the next load starts the memory afresh
    // Settings in force on the board.
    double dRate = 40e6;
    int nTriggerSource = 1;
    int nLoop = 0;
    bool bArmed = false;
    // Runs, oldest first (a few are kept for captures still to be read).
    std::vector<std::shared_ptr<CPlayback>> aRuns;

    // The run that drives the outputs at simulated time t, or null.
    const CPlayback* RunAt(double t) const;
};

// The wire's faults, applied to what the input boards see.
struct CWireFaults {
    uint32_t nStuck0 = 0;    // bits forced to 0
    uint32_t nStuck1 = 0;    // bits forced to 1
    uint32_t nInvert = 0;    // bits inverted
    int64_t nDelay = 0;      // output samples the wire lags by
    uint32_t nErrorPpm = 0;  // random bit errors per million output samples
    uint64_t nErrorSeed = 1; // seed of the bit errors
};

struct CBench {
    std::vector<CSimOutputBoard> aOutputs;
    CWireFaults faults;
    int nInputBoards = 0;
};

SIMBENCH_API CBench& Bench();

// Simulated seconds since the bench was loaded: real CLOCK_MONOTONIC time
// multiplied by the time scale.
SIMBENCH_API double Now();
// Changes the time scale from now on (the simulated clock stays continuous).
SIMBENCH_API void SetTimeScale(double scale);
SIMBENCH_API double TimeScale();

// The word input board `board` (1-based) sees on its data inputs at the
// output-sample position x of the run `run` (null: idle), faults applied,
// masked to `mask` (the narrower board).
SIMBENCH_API uint32_t WireValue(const CPlayback* run, double x, uint32_t mask);
// The output board that input board `board` (1-based) is wired to (0-based
// index into aOutputs), or -1 when there is none.
SIMBENCH_API int WiredOutput(int inputBoard);
// The first external-trigger pulse for input board `board` at or after
// simulated time t and not after `until`: playback passing the first sample
// of the loaded memory. Returns FALSE when there is none; else the time, the
// run and the exact output-sample position of the pulse.
SIMBENCH_API bool NextTriggerPulse(int inputBoard, double t, double until, double* when,
                                   std::shared_ptr<const CPlayback>* run, double* position);
// The run of the wired output board at simulated time t (null when idle).
SIMBENCH_API std::shared_ptr<const CPlayback> WiredRunAt(int inputBoard, double t);
// The bit-error decision of the README: splitmix64(seed + n).
SIMBENCH_API uint64_t Mix(uint64_t x);

} // namespace simbench
