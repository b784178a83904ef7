#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/CRunSequencer.h"
#include "app/IRunHost.h"

namespace varnel::test {

// The controller's side of a run, recorded in order. The poll timer is
// driven by the test: Tick runs the poll step while the timer is on.
class CRunLog : public IRunHost {
public:
    void StartPollTimer() override
    {
        bTimer = true;
        Log("timer on");
    }
    void StopPollTimer() override
    {
        bTimer = false;
        Log("timer off");
    }
    bool TakeOutputModified() override
    {
        Log("take modified");
        return bModified;
    }
    void RedrawInputView() override
    {
        Log("redraw");
        if (fnOnRedraw)
            fnOnRedraw();
    }
    void ReloadInputPane() override { Log("reload"); }
    void EndCompareMarking() override { Log("end compare"); }
    void ShowBoardStatus(int code) override { aStatus.push_back(code); }
    void ShowDeviceFailed() override { Log("device failed"); }
    void SetGenerateState(bool b) override { Log(b ? "generate: Stop" : "generate: Generate"); }
    void SetCaptureState(bool b) override { Log(b ? "capture: Stop" : "capture: Capture"); }
    void SetGenCapState(bool b) override { Log(b ? "gencap: Stop" : "gencap: Generate and Capture"); }

    void Log(const std::string& what) { aEvents.push_back(what); }
    bool Saw(const std::string& what) const { return std::find(aEvents.begin(), aEvents.end(), what) != aEvents.end(); }
    // Ticks the poll until the timer stops or done() holds; false after 5 s.
    bool TickUntil(CRunSequencer& runs, const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            if (bTimer)
                runs.PollStep();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return false;
    }

    bool bTimer = false;
    bool bModified = true; // what the Output pane says of its data
    std::vector<std::string> aEvents;
    std::vector<int> aStatus;
    std::function<void()> fnOnRedraw;
};

} // namespace varnel::test
