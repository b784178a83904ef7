#pragma once

namespace varnel {

class CInputBoard;
class COutputBoard;
class IRunHost;

// The three runs of the controller and the order of their steps: Generate,
// Capture and Generate and Capture (Generate First or Capture First), the
// Manual Trigger, and the poll step that arms the input board, counts the
// acquisitions down and ends a run. The flags are independent: Generate and
// Capture may run side by side; Generate and Capture stops both first.
// Everything runs on the user-interface thread; a poll step that arrives
// while one is still running is dropped.
class CRunSequencer {
public:
    enum : int { TriggerSourceManual = 0x1001, StatusReady = 0, CaptureFirstDelayMs = 100 };
    // How long a stop waits for the trigger an acquisition in flight was armed for.
    enum : int { StopTriggerWaitMs = 500 };

    explicit CRunSequencer(IRunHost& host) : m_host(host) {}

    // The first board of each chain; null when that kind is absent.
    void SetBoards(COutputBoard* pOutput, CInputBoard* pInput);

    // 40020: starts or stops a Generate run.
    void Generate();
    // 40021: starts or stops a Capture run.
    void Capture();
    // 40023: starts or stops a Generate-and-Capture run.
    void GenerateAndCapture();
    // 40022: triggers what runs.
    void ManualTrigger();
    // 40044 / 40045: the order taken at the next start of Generate and Capture.
    void SetGenerateFirst(bool bOn) { m_bGenerateFirst = bOn; }
    bool IsGenerateFirst() const { return m_bGenerateFirst; }

    // One tick of the poll timer.
    void PollStep();

    // Compare stops a Generate-and-Capture run and a Capture run; Generate goes on.
    void StopCaptureRuns();
    // Move Input to Output stops Generate and Capture, Generate and Capture.
    void StopAllRuns();
    // Setup Input confirmed: the Input pane is reloaded after the first
    // acquisition completed with the new settings.
    void InputSetupConfirmed() { m_bInputSetupChanged = true; }
    // Setup Output confirmed: a running output restarts with the new settings.
    void OutputSetupConfirmed();
    // The application closes: every run ends and the boards stop.
    void Shutdown();

    bool IsGenerating() const { return m_bGenerating; }
    bool IsCapturing() const { return m_bCapturing; }
    bool IsGenCap() const { return m_bGenCap; }
    bool IsPolling() const { return m_bCapturing || m_bGenCap; }
    int GetCapturesLeft() const { return m_nCapturesLeft; }

private:
    void EndCompletedRun();
    // The device failed: the run ends (the output of Generate and Capture
    // stops too) and the host says so.
    void EndFailedRun();
    // Whether the next start loads the patterns into the output board.
    bool LoadPatterns();

    IRunHost& m_host;
    COutputBoard* m_pOutput = nullptr;
    CInputBoard* m_pInput = nullptr;
    bool m_bGenerating = false;
    bool m_bCapturing = false;
    bool m_bGenCap = false;
    bool m_bGenerateFirst = true;
    bool m_bInPoll = false;
    bool m_bInputSetupChanged = false;
    bool m_bPatternsLoaded = false;
    int m_nCapturesLeft = 0;
};

} // namespace varnel
