#pragma once
#include <cstdint>
#include <string>

namespace varnel {

class CInputBoard;
class COutputBoard;

// One Generate and Capture on the boards, without a window, in the order the
// application keeps: Generate First starts the output, then arms the input;
// Capture First arms the input, waits 100 ms and starts the output. The
// capture is polled until it completes or the capture time-out passes; then
// it is ended (forced, or aborted when it does not end) and the cycle fails
// with a message that says which: it never hangs.
class CBoardRun {
public:
    struct CResult {
        bool bOk = false;
        int nStatus = 0; // the status the acquisition completed with: 2 Auto, 4 Triggered, 16 Busy
        std::string strError;
    };

    CBoardRun(COutputBoard& output, CInputBoard& input) : m_output(output), m_input(input) {}

    void SetGenerateFirst(bool on) { m_bGenerateFirst = on; }
    // Milliseconds a cycle may wait for its acquisition; 0: 5 s plus twice
    // the time one pass of the pattern and the capture take at their clocks.
    void SetCaptureTimeout(int ms) { m_nCaptureTimeout = ms; }
    // Samples of one pass of the output (for the default time-out).
    void SetPassLength(int64_t samples) { m_nPassLength = samples; }

    // loadPatterns: the output's data changed since the last cycle.
    CResult Cycle(bool loadPatterns);
    // Stops the output (a run that ends by itself is left alone).
    void Stop();

private:
    uint32_t TimeoutMs() const;
    CResult Wait(uint32_t start);
    CResult TimedOut(int status, uint32_t waited);

    COutputBoard& m_output;
    CInputBoard& m_input;
    bool m_bGenerateFirst = true;
    int m_nCaptureTimeout = 0;
    int64_t m_nPassLength = 0;
};

} // namespace varnel
