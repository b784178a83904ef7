/*
 * Drives the run sequencer against a simulated pair of boards and a log that records button
 * labels, timer changes, redraws and status codes. TickUntil plays timer ticks into PollStep until
 * a condition holds. The tests check the event order each command produces and how loop counts end
 * or re-arm acquisitions. They also cover re-entrant polls and what happens when no boards are
 * set.
 */
#include "app/CRunSequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/CRunLog.h"
#include "support/CSimRig.h"

namespace varnel {
namespace {

using test::CRunLog;
using test::CSimRig;

// The rig's boards must be discovered before they are handed to the sequencer, because Out() and
// In() are taken once, here.
struct CRunFixture {
    CSimRig rig;
    CRunLog log;
    CRunSequencer runs{log};
    CRunFixture()
    {
        rig.Discover();
        runs.SetBoards(rig.Out(), rig.In());
        rig.In()->m_nTriggerTimeout = 0;
    }
};

// With a loop count of 1 the input board takes one acquisition. Starting the output first puts
// pass pulses on the wire so the capture can trigger. After the run the timer is off, the button
// reads Capture again, the status is 0 and exactly one redraw happened.
TEST(CRunSequencer, OneShotCaptureEndsItselfAndShowsReady)
{
    CRunFixture f;
    f.rig.In()->SetLoop(1);
    ASSERT_TRUE(f.rig.Out()->Generate(true)); // the wire carries pass pulses
    f.runs.Capture();
    EXPECT_TRUE(f.runs.IsCapturing());
    EXPECT_EQ(f.log.aEvents, (std::vector<std::string>{"capture: Stop", "end compare", "timer on"}));
    ASSERT_TRUE(f.log.TickUntil(f.runs, [&] { return !f.runs.IsCapturing(); }));
    EXPECT_FALSE(f.log.bTimer);
    EXPECT_TRUE(f.log.Saw("capture: Capture"));
    EXPECT_EQ(f.log.aStatus.back(), 0);
    EXPECT_EQ(std::count(f.log.aEvents.begin(), f.log.aEvents.end(), "redraw"), 1);
    f.rig.Out()->Stop();
}

// A loop count of 0 re-arms after every acquisition. Each redraw marks one completed acquisition,
// so the test waits for three. Pressing Capture again stops the run: the timer goes off, the
// status returns to 0 and the board is left at state 0.
TEST(CRunSequencer, ContinuousCaptureRearmsUntilStopped)
{
    CRunFixture f;
    ASSERT_EQ(f.rig.In()->GetLoop(), 0);
    ASSERT_TRUE(f.rig.Out()->Generate(true));
    f.runs.Capture();
    int completed = 0;
    f.log.fnOnRedraw = [&] { ++completed; };
    ASSERT_TRUE(f.log.TickUntil(f.runs, [&] { return completed == 3; }));
    // Still running: every acquisition re-arms the board.
    EXPECT_TRUE(f.runs.IsCapturing());
    EXPECT_TRUE(f.log.bTimer);
    EXPECT_EQ(f.runs.GetCapturesLeft(), 0);
    // Between acquisitions the status is the code each one completed with.
    EXPECT_NE(std::find(f.log.aStatus.begin(), f.log.aStatus.end(), CInputBoard::StatusTriggered), f.log.aStatus.end());
    f.runs.Capture();
    EXPECT_FALSE(f.runs.IsCapturing());
    EXPECT_FALSE(f.log.bTimer);
    EXPECT_EQ(f.log.aStatus.back(), 0);
    EXPECT_EQ(f.rig.In()->m_nState, 0);
    f.rig.Out()->Stop();
}

// With loop count 3 and trigger source 1 the output plays its loops and the button returns to
// Generate at once. A loop count of 0 or the other trigger source keeps it running. Each start
// first takes the edited patterns from the pane.
TEST(CRunSequencer, GenerateButtonFollowsLoopCountAndTriggerSource)
{
    struct CCase {
        int nLoop;
        int nTriggerSource;
        bool bRunning; // the button shows "Stop" after the start
    };
    for (const CCase c : {CCase{3, 1, false}, CCase{0, 1, true}, CCase{3, 0x1001, true}}) {
        CRunFixture f;
        f.rig.Out()->SetLoop(c.nLoop);
        f.rig.Out()->SetTriggerSource(c.nTriggerSource);
        f.runs.Generate();
        EXPECT_EQ(f.runs.IsGenerating(), c.bRunning) << c.nLoop << " " << c.nTriggerSource;
        EXPECT_EQ(f.log.aEvents.back(), c.bRunning ? "generate: Stop" : "generate: Generate");
        EXPECT_EQ(f.log.aEvents.front(), "take modified");
        if (c.bRunning) {
            // Manual Trigger resets the button; a second press is no stop.
            f.runs.ManualTrigger();
            EXPECT_FALSE(f.runs.IsGenerating());
            EXPECT_EQ(f.log.aEvents.back(), "generate: Generate");
        }
        f.rig.Out()->Stop();
    }
}

// Starting Generate and Capture first stops the separate generate and capture runs: their buttons
// reset and one redraw follows. Only then does it take the patterns and start the timer once.
TEST(CRunSequencer, GenerateAndCaptureStopsTheSeparateRunsAndStartsOnce)
{
    CRunFixture f;
    f.runs.Generate();
    f.runs.Capture();
    ASSERT_TRUE(f.runs.IsGenerating());
    ASSERT_TRUE(f.runs.IsCapturing());
    f.log.aEvents.clear();
    f.runs.GenerateAndCapture();
    EXPECT_FALSE(f.runs.IsGenerating());
    EXPECT_FALSE(f.runs.IsCapturing());
    EXPECT_TRUE(f.runs.IsGenCap());
    EXPECT_EQ(f.log.aEvents,
              (std::vector<std::string>{"generate: Generate", "capture: Capture", "end compare", "timer off", "redraw",
                                        "end compare", "gencap: Stop", "take modified", "timer on"}));
    // Stopping it: one more poll, the output stops, "Ready".
    f.log.aEvents.clear();
    // A second press makes one last poll, restores the button label, stops the timer and redraws.
    f.runs.GenerateAndCapture();
    EXPECT_FALSE(f.runs.IsGenCap());
    EXPECT_EQ(f.log.aEvents,
              (std::vector<std::string>{"end compare", "gencap: Generate and Capture", "timer off", "redraw"}));
    EXPECT_EQ(f.log.aStatus.back(), 0);
    // The last poll either found the acquisition complete or Finish ended it:
    // the board is not left armed.
    const int state = f.rig.In()->m_nState;
    EXPECT_TRUE(state == 0 || (state & CInputBoard::StatusComplete) != 0) << state;
}

// Both orders must end after two acquisitions. Under the manual clock, Capture First reads 100 ms
// later (1100 against 1000), because it waits that long before starting the output.
TEST(CRunSequencer, GenerateAndCaptureWithLoopCountEndsAfterThatManyAcquisitions)
{
    for (bool bGenerateFirst : {true, false}) {
        CRunFixture f;
        f.rig.m_platform.UseManualClock();
        f.rig.In()->SetLoop(2);
        f.runs.SetGenerateFirst(bGenerateFirst);
        f.runs.GenerateAndCapture();
        // Capture First waits 100 ms between the timer and the output.
        EXPECT_EQ(f.rig.m_platform.GetTickCount(), bGenerateFirst ? 1000u : 1100u);
        int completed = 0;
        f.log.fnOnRedraw = [&] { ++completed; };
        ASSERT_TRUE(f.log.TickUntil(f.runs, [&] { return !f.runs.IsGenCap(); })) << bGenerateFirst;
        EXPECT_EQ(completed, 2);
        EXPECT_FALSE(f.log.bTimer);
        EXPECT_EQ(f.log.aEvents.back(), "timer off");
        EXPECT_EQ(f.log.aStatus.back(), 0);
        f.rig.Out()->Stop();
    }
}

// The first run loads the patterns even when the pane reports no edits. Input sample 5 must equal
// the low byte of the output's sample 5.
TEST(CRunSequencer, TheFirstRunLoadsThePatternsEvenWhenThePaneWasNotEdited)
{
    CRunFixture f;
    f.log.bModified = false;
    f.rig.In()->SetLoop(1);
    f.runs.GenerateAndCapture();
    // An empty output memory would never send the pass pulse that triggers.
    ASSERT_TRUE(f.log.TickUntil(f.runs, [&] { return !f.runs.IsGenCap(); }));
    bool ok = false;
    EXPECT_EQ(f.rig.In()->GetSample(5, &ok), test::Played(*f.rig.Out(), 5) & 0xFF);
    EXPECT_TRUE(ok);
    f.rig.Out()->Stop();
}

// A PollStep called from inside the redraw of a running step must add no status. Once capture has
// ended, a PollStep adds no status at all.
TEST(CRunSequencer, APollStepInsideAPollStepIsDropped)
{
    CRunFixture f;
    f.rig.In()->SetLoop(1);
    ASSERT_TRUE(f.rig.Out()->Generate(true));
    f.runs.Capture();
    // The redraw of a completed acquisition lets a timer message through:
    // that inner step must neither poll nor show a status.
    int inner = 0;
    f.log.fnOnRedraw = [&] {
        const size_t shown = f.log.aStatus.size();
        f.runs.PollStep();
        inner += static_cast<int>(f.log.aStatus.size() - shown);
    };
    ASSERT_TRUE(f.log.TickUntil(f.runs, [&] { return !f.runs.IsCapturing(); }));
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(f.log.aStatus.back(), 0);
    EXPECT_EQ(f.runs.GetCapturesLeft(), 0);
    const size_t steps = f.log.aStatus.size();
    // No step at all once no capture runs.
    f.runs.PollStep();
    EXPECT_EQ(f.log.aStatus.size(), steps);
    f.rig.Out()->Stop();
}

// Confirming new input settings reloads the pane after the next acquisition only. The second
// capture adds no reload, so the count stays at 1.
TEST(CRunSequencer, NewInputSettingsReloadThePaneAfterTheFirstAcquisitionWithThem)
{
    CRunFixture f;
    f.rig.In()->SetLoop(1);
    ASSERT_TRUE(f.rig.Out()->Generate(true));
    f.runs.InputSetupConfirmed();
    f.runs.Capture();
    ASSERT_TRUE(f.log.TickUntil(f.runs, [&] { return !f.runs.IsCapturing(); }));
    EXPECT_EQ(std::count(f.log.aEvents.begin(), f.log.aEvents.end(), "reload"), 1);
    f.runs.Capture();
    ASSERT_TRUE(f.log.TickUntil(f.runs, [&] { return !f.runs.IsCapturing(); }));
    EXPECT_EQ(std::count(f.log.aEvents.begin(), f.log.aEvents.end(), "reload"), 1);
    f.rig.Out()->Stop();
}

// Without SetBoards every command, poll and shutdown does nothing and logs no event.
TEST(CRunSequencer, WithoutBoardsNothingRuns)
{
    CRunLog log;
    CRunSequencer runs(log);
    runs.Generate();
    runs.Capture();
    runs.GenerateAndCapture();
    runs.ManualTrigger();
    runs.PollStep();
    runs.Shutdown();
    EXPECT_FALSE(runs.IsGenerating() || runs.IsCapturing() || runs.IsGenCap());
    EXPECT_TRUE(log.aEvents.empty());
}

} // namespace
} // namespace varnel
