/*
 * Runs one output-and-capture cycle on the two boards. Cycle starts them in the chosen order, and
 * Wait then polls the input's status about every millisecond until it reports completion or
 * TimeoutMs passes. On a time-out, TimedOut ends the acquisition, stops the output and picks the
 * message. A completed cycle carries the low 12 bits of the status word.
 */
#include "CBoardRun.h"

#include <algorithm>

#include "boards/CInputBoard.h"
#include "boards/COutputBoard.h"
#include "platform/IPlatform.h"

namespace varnel {

namespace {

// Capture First leaves the input this long to arm before the output starts.
constexpr uint32_t CaptureFirstDelayMs = 100;
// Added to every computed time-out, so even a very short pattern and capture get a fixed margin.
constexpr uint32_t BaseTimeoutMs = 5000;

} // namespace

// An explicit time-out wins. Otherwise, for example, 1e6 pass samples at 10 ns plus 1e6 capture
// samples at 10 ns give 2 * 20e6 ns / 1e6 = 40 ms, so 5040 ms; the computed part is capped at one
// hour.
uint32_t CBoardRun::TimeoutMs() const
{
    if (m_nCaptureTimeout > 0)
        return static_cast<uint32_t>(m_nCaptureTimeout);
    // Periods in nanoseconds, in force once the cycle started.
    const double pass = double(m_nPassLength) * m_output.GetSamplePeriod();
    const double capture = (double(m_input.GetPretrigger()) + m_input.GetDepth()) * m_input.GetSamplePeriod();
    const double ms = 2 * (pass + capture) / 1e6;
    return BaseTimeoutMs + static_cast<uint32_t>(std::min(ms, 3600e3));
}

CBoardRun::CResult CBoardRun::Cycle(bool loadPatterns)
{
    if (m_bGenerateFirst) {
        if (!m_output.Generate(loadPatterns))
            return {false, 0, "the output board could not be started"};
        return Wait(Platform().GetTickCount());
    }
    // The time-out is counted from before the 100 ms delay, so the delay counts against it.
    const uint32_t start = Platform().GetTickCount();
    const int first = m_input.Poll();
    Platform().Sleep(CaptureFirstDelayMs);
    if (!m_output.Generate(loadPatterns))
        return {false, 0, "the output board could not be started"};
    // When the status polled before the output started already reports completion, it is returned
    // without entering Wait.
    if (first & CInputBoard::StatusComplete)
        return {true, first & 0xFFF, {}};
    return Wait(start);
}

CBoardRun::CResult CBoardRun::Wait(uint32_t start)
{
    int status = 0;
    for (;;) {
        status = m_input.Poll();
        // Completion from a failed device is a failure, so this test must come before the plain
        // completion test.
        if ((status & CInputBoard::StatusComplete) && m_input.DeviceFailed())
            return {false, status & 0xFFF, "the input device stopped during the capture"};
        if (status & CInputBoard::StatusComplete)
            return {true, status & 0xFFF, {}};
        // Unsigned subtraction keeps the elapsed time right when the tick count wraps around.
        const uint32_t waited = Platform().GetTickCount() - start;
        if (waited >= TimeoutMs())
            return TimedOut(status, waited);
        Platform().Sleep(1);
    }
}

// Ends the acquisition (Finish forces a waiting capture and aborts one that
// does not end) and says what did not happen.
CBoardRun::CResult CBoardRun::TimedOut(int status, uint32_t waited)
{
    m_input.Finish();
    Stop();
    const std::string after = " within " + std::to_string(waited) + " ms (the capture time-out)";
    // The message depends on whether the last status polled was still waiting for a trigger.
    if (status == CInputBoard::StatusWaiting)
        return {false, status, "the trigger did not come" + after};
    return {false, status, "the capture did not end" + after};
}

void CBoardRun::Stop()
{
    m_output.Stop();
}

} // namespace varnel
