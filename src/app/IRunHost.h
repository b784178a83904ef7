#pragma once

namespace varnel {

// What the run sequencer asks of the controller around a run: the poll
// timer, the panes, the compare marking and the frame's run labels and
// status pane.
class IRunHost {
public:
    virtual ~IRunHost() = default;
    // The poll timer (period 200 ms); each tick calls CRunSequencer::PollStep.
    virtual void StartPollTimer() = 0;
    virtual void StopPollTimer() = 0;
    // The Output pane's TakeModified: its data changed since the last run.
    virtual bool TakeOutputModified() = 0;
    // The Input pane's current view redraws (Redraw(0)).
    virtual void RedrawInputView() = 0;
    // The Input pane re-reads its layout after new board settings (Reload(0)).
    virtual void ReloadInputPane() = 0;
    virtual void EndCompareMarking() = 0;
    // The board status code for the status bar.
    virtual void ShowBoardStatus(int code) = 0;
    // The input device failed during the acquisition just read: the run
    // has ended and the status bar says why.
    virtual void ShowDeviceFailed() = 0;
    // The run buttons' labels ("Stop" while running).
    virtual void SetGenerateState(bool bRunning) = 0;
    virtual void SetCaptureState(bool bRunning) = 0;
    virtual void SetGenCapState(bool bRunning) = 0;
};

} // namespace varnel
