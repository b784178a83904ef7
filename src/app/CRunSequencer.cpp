#include "app/CRunSequencer.h"

#include "app/IRunHost.h"
#include "boards/CInputBoard.h"
#include "boards/COutputBoard.h"
#include "platform/IPlatform.h"

namespace varnel {

void CRunSequencer::SetBoards(COutputBoard* pOutput, CInputBoard* pInput)
{
    m_pOutput = pOutput;
    m_pInput = pInput;
}

bool CRunSequencer::LoadPatterns()
{
    // The pane's flag is taken in any case; the board's memory holds nothing
    // before the first run, so that one loads the patterns whatever it says.
    const bool bModified = m_host.TakeOutputModified();
    const bool bLoad = bModified || !m_bPatternsLoaded;
    m_bPatternsLoaded = true;
    return bLoad;
}

void CRunSequencer::Generate()
{
    if (m_pOutput == nullptr)
        return;
    m_bGenerating = !m_bGenerating;
    if (m_bGenerating)
        m_pOutput->Generate(LoadPatterns());
    else
        m_pOutput->Stop();
    // A finite run that needs no Manual Trigger ends on the board by itself:
    // the button never shows "Stop" for it.
    if (m_pOutput->GetLoop() != 0 && m_pOutput->GetTriggerSource() != TriggerSourceManual)
        m_bGenerating = false;
    m_host.SetGenerateState(m_bGenerating);
}

void CRunSequencer::Capture()
{
    if (m_pInput == nullptr)
        return;
    m_nCapturesLeft = m_pInput->GetLoop();
    m_bCapturing = !m_bCapturing;
    m_host.SetCaptureState(m_bCapturing);
    m_host.EndCompareMarking();
    if (m_bCapturing) {
        // The first poll arms the board.
        m_host.StartPollTimer();
        return;
    }
    m_host.StopPollTimer();
    m_pInput->StopRun(StopTriggerWaitMs);
    m_host.RedrawInputView();
    m_host.ShowBoardStatus(StatusReady);
}

void CRunSequencer::GenerateAndCapture()
{
    if (m_pInput == nullptr || m_pOutput == nullptr)
        return;
    if (m_bGenerating)
        Generate();
    if (m_bCapturing)
        Capture();
    m_host.EndCompareMarking();
    m_bGenCap = !m_bGenCap;
    m_host.SetGenCapState(m_bGenCap);
    m_nCapturesLeft = m_pInput->GetLoop();
    if (m_bGenCap) {
        const bool bModified = LoadPatterns();
        if (m_bGenerateFirst) {
            m_pOutput->Generate(bModified);
            m_host.StartPollTimer();
        } else {
            m_host.StartPollTimer();
            Platform().Sleep(CaptureFirstDelayMs);
            m_pOutput->Generate(bModified);
        }
        return;
    }
    m_host.StopPollTimer();
    // No poll here: it would arm the board again over an acquisition that
    // completed since the last tick. The output plays on until the input
    // has stopped, so an acquisition in flight meets its own trigger.
    m_pInput->StopRun(StopTriggerWaitMs);
    m_host.RedrawInputView();
    m_pOutput->Stop();
    m_host.ShowBoardStatus(StatusReady);
}

void CRunSequencer::ManualTrigger()
{
    if (m_bGenerating && m_pOutput != nullptr) {
        m_pOutput->Trigger();
        // The button returns to "Generate" even though an endless run goes on.
        m_bGenerating = false;
        m_host.SetGenerateState(false);
    }
    if (m_bCapturing && m_pInput != nullptr)
        m_pInput->Trigger();
    if (m_bGenCap && m_pOutput != nullptr && m_pInput != nullptr) {
        m_pOutput->Trigger();
        m_pInput->Trigger();
    }
}

void CRunSequencer::PollStep()
{
    if (m_bInPoll || !IsPolling() || m_pInput == nullptr)
        return;
    m_bInPoll = true;
    int status = m_pInput->Poll();
    if ((status & CInputBoard::StatusComplete) != 0) {
        status &= 0xFFF;
        --m_nCapturesLeft;
        if (m_bInputSetupChanged && m_pInput->m_bModified == 0) {
            m_bInputSetupChanged = false;
            m_host.ReloadInputPane();
        }
        m_host.RedrawInputView();
        if (m_pInput->DeviceFailed()) {
            // A device gone mid-capture ends the run: arming it again would
            // fail the same way, and the samples that arrived stay shown.
            EndFailedRun();
            m_bInPoll = false;
            return;
        }
        if (m_nCapturesLeft == 0) {
            EndCompletedRun();
            status = StatusReady;
        } else if (m_nCapturesLeft == -1) {
            // A continuous run (started with 0) never ends by itself.
            m_nCapturesLeft = 0;
        }
    }
    m_host.ShowBoardStatus(status);
    m_bInPoll = false;
}

void CRunSequencer::EndCompletedRun()
{
    if (m_bGenCap) {
        m_bGenCap = false;
        m_host.SetGenCapState(false);
    } else if (m_bCapturing) {
        m_bCapturing = false;
        m_host.SetCaptureState(false);
    }
    m_host.StopPollTimer();
}

void CRunSequencer::EndFailedRun()
{
    const bool bGenCap = m_bGenCap;
    EndCompletedRun();
    if (bGenCap && m_pOutput != nullptr)
        m_pOutput->Stop();
    m_host.ShowBoardStatus(StatusReady);
    m_host.ShowDeviceFailed();
}

void CRunSequencer::StopCaptureRuns()
{
    if (m_bGenCap)
        GenerateAndCapture();
    if (m_bCapturing)
        Capture();
}

void CRunSequencer::StopAllRuns()
{
    if (m_bGenCap)
        GenerateAndCapture();
    if (m_bGenerating)
        Generate();
    if (m_bCapturing)
        Capture();
}

void CRunSequencer::OutputSetupConfirmed()
{
    if ((m_bGenerating || m_bGenCap) && m_pOutput != nullptr)
        m_pOutput->Generate(LoadPatterns());
}

void CRunSequencer::Shutdown()
{
    if (IsPolling()) {
        m_host.StopPollTimer();
        if (m_pInput != nullptr)
            m_pInput->Finish();
    }
    // An output the controller no longer counts as running (a finite run,
    // one reset by Manual Trigger) may still play: stop it too.
    if (m_pOutput != nullptr)
        m_pOutput->Stop();
    m_bGenerating = m_bCapturing = m_bGenCap = false;
}

} // namespace varnel
