// The sigrok input driver (drivers/sigrok) against libsigrok's demo device,
// driven through the board code as the application drives it. The demo's
// "incremental" pattern counts bytes: byte j of sample k is (s + k*u + j)
// mod 256 for a device of u bytes a sample, which makes every capture
// checkable bit for bit.
#include <gtest/gtest.h>
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "app/CRunSequencer.h"
#include "boards/CBoardDiscovery.h"
#include "support/CFakePlatform.h"
#include "support/CRunLog.h"
#include "support/ProgramRun.h"
#include "support/TestPaths.h"

namespace varnel::test {

namespace {

// Empty when the sigrok driver is not built.
const std::string kSigrokDir = VARNEL_SIGROK_DRIVER_DIR;

std::string DemoIni(int channels, const std::string& pattern = "incremental", const std::string& extra = "")
{
    return "[Sigrok]\nDriver=demo\nScanOptions=logic_channels=" + std::to_string(channels) +
           ":analog_channels=0\nDeviceOptions=pattern=" + pattern + "\n" + extra;
}

constexpr int kSoftware = 5, kExternal = 4, kManual = 4101;

class CSigrokRig {
public:
    explicit CSigrokRig(const std::string& ini, bool library = true)
    {
        if (library)
            std::filesystem::create_symlink(kSigrokDir + "/libsorel_drv.so", m_dir.File("libsorel_drv.so"));
        std::ofstream(m_dir.File("SORELSCP.INC")) << ini;
        m_platform.SetDriverDirectory(m_dir.Path());
        m_discovery.Run(0, 0);
    }
    CInputBoard* In() const { return m_discovery.Input(); }
    CSorelDriver& Driver() const { return *m_discovery.InputDriver(); }

    // Sets up a capture of p + d samples; the clock is the board's default.
    void Set(int source, int p, int d, int widthCode = 1, int slope = 1)
    {
        CInputBoard* in = In();
        in->SetBoardMode(widthCode);
        in->m_pInfoSet->SetI16(CInputBoard::RecTrigSource, static_cast<int16_t>(source));
        in->m_pInfoSet->SetI16(CInputBoard::RecTrigSlope, static_cast<int16_t>(slope));
        in->SetPretrigger(p);
        in->SetDepth(static_cast<unsigned>(d));
        in->m_nTriggerTimeout = 0;
    }
    // Polls until the acquisition completes; the status, or -1.
    int Complete(int limitMs = 20000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (std::chrono::steady_clock::now() < end) {
            const int status = In()->Poll();
            if (status & CInputBoard::StatusComplete)
                return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -1;
    }
    // The capture, from -P to D-1.
    std::vector<uint32_t> Samples() const
    {
        std::vector<uint32_t> v;
        const int p = In()->m_nCapturedPretrigger, d = static_cast<int>(In()->GetDepth());
        int bad = 0;
        for (int i = -p; i < d; ++i) {
            bool ok = false;
            v.push_back(In()->GetSample(i, &ok));
            bad += ok ? 0 : 1;
        }
        EXPECT_EQ(bad, 0);
        return v;
    }

    CFakePlatform m_platform;
    CTempDir m_dir;
    CBoardDiscovery m_discovery;
};

// A capture without a trigger timeout that completed triggered: found
// complete at the first poll after the trigger (Triggered), or after polls
// that saw the device still storing (Busy), which a slow or loaded machine
// sees. A forced capture would carry Auto.
testing::AssertionResult CompletedTriggered(int status)
{
    if (status == (CInputBoard::StatusComplete | CInputBoard::StatusTriggered) ||
        status == (CInputBoard::StatusComplete | CInputBoard::StatusBusy))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "status " << status;
}

// The first k at which v breaks the demo's byte count for a device of
// `unit` bytes a sample (bytes above the device's read 0), or -1.
int FirstBreak(const std::vector<uint32_t>& v, int unit, int bytes)
{
    if (v.empty())
        return 0;
    const uint32_t s = v[0] & 0xFF;
    for (size_t k = 0; k < v.size(); ++k)
        for (int j = 0; j < bytes; ++j) {
            const uint32_t want = j < unit ? (s + k * unit + j) & 0xFF : 0;
            if ((v[k] >> (8 * j) & 0xFF) != want)
                return static_cast<int>(k);
        }
    return -1;
}

class SigrokInputBoard : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (kSigrokDir.empty() || !std::filesystem::exists(kSigrokDir + "/libsorel_drv.so"))
            GTEST_SKIP() << "the sigrok input driver is not built (libsigrok-dev missing)";
    }
};

} // namespace

TEST_F(SigrokInputBoard, FindsTheDemoDeviceUnderLibsigroksName)
{
    CSigrokRig rig(DemoIni(16));
    ASSERT_NE(rig.In(), nullptr);
    EXPECT_EQ(rig.m_discovery.InputBoardsFound(), 1);
    EXPECT_STREQ(rig.In()->m_szModel, "demo: Demo device");
    EXPECT_EQ(rig.In()->m_pInfo->GetI16(CInputBoard::RecSampleWidth), 16);
}

TEST_F(SigrokInputBoard, OffersOnlyTheDevicesRatesAndKeepsTheRateInForce)
{
    CSigrokRig rig(DemoIni(8));
    ASSERT_NE(rig.In(), nullptr);
    CInputBoard& in = *rig.In();
    EXPECT_TRUE(in.SupportsClock(0));   // 1 Hz
    EXPECT_TRUE(in.SupportsClock(41));  // 1 GHz
    EXPECT_FALSE(in.SupportsClock(42)); // 2 GHz: beyond the demo
    EXPECT_FALSE(in.SupportsClock(CInputBoard::ExternalClock));
    const std::string inForce = in.GetClockName(-1);
    rig.Set(kSoftware, 16, 256);
    in.m_nClockSet = 42; // as a setup file may ask
    EXPECT_NE(rig.Complete(), -1);
    EXPECT_EQ(in.GetClockName(-1), inForce);
}

TEST_F(SigrokInputBoard, CapturesTheCountBitExactInEveryWidth)
{
    struct Case {
        int nChannels, nWidthCode, nBytes;
    } cases[] = {{8, 1, 1}, {16, 2, 2}, {32, 3, 4}, {8, 2, 2}, {16, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nChannels << " channels, width code " << c.nWidthCode);
        CSigrokRig rig(DemoIni(c.nChannels));
        ASSERT_NE(rig.In(), nullptr);
        rig.Set(kSoftware, 64, 4096, c.nWidthCode);
        EXPECT_TRUE(CompletedTriggered(rig.Complete()));
        const auto v = rig.Samples();
        ASSERT_EQ(v.size(), 64u + 4096u);
        EXPECT_EQ(FirstBreak(v, c.nChannels / 8, c.nBytes), -1);
    }
}

TEST_F(SigrokInputBoard, EdgeTriggerPutsTheEdgeAtIndexZeroWithExactDepths)
{
    // Bit 7 of the 8-bit count rises at 0x80 and falls at 0x00.
    struct Case {
        int nSlope;
        uint32_t nAtTrigger;
    } cases[] = {{1, 0x80}, {2, 0x00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nSlope);
        CSigrokRig rig(DemoIni(8, "incremental", "TriggerBit=7\n"));
        ASSERT_NE(rig.In(), nullptr);
        rig.Set(kExternal, 64, 512, 1, c.nSlope);
        EXPECT_TRUE(CompletedTriggered(rig.Complete()));
        EXPECT_EQ(rig.In()->m_nCapturedPretrigger, 64);
        const auto v = rig.Samples();
        ASSERT_EQ(v.size(), 64u + 512u);
        EXPECT_EQ(v[64], c.nAtTrigger);
        EXPECT_EQ(v[0], (c.nAtTrigger - 64) & 0xFF);
        EXPECT_EQ(FirstBreak(v, 1, 1), -1);
    }
}

TEST_F(SigrokInputBoard, TriggerTimeoutCompletesTheCaptureForcedAndTheBoardCapturesAgain)
{
    CSigrokRig rig(DemoIni(8, "all-low", "TriggerBit=0\n"));
    ASSERT_NE(rig.In(), nullptr);
    rig.Set(kExternal, 16, 256);
    rig.In()->m_nTriggerTimeout = 50;
    // Forced (2), or still stopping when the force was checked (16).
    const int status = rig.Complete();
    EXPECT_TRUE(status == (CInputBoard::StatusComplete | CInputBoard::StatusAuto) ||
                status == (CInputBoard::StatusComplete | CInputBoard::StatusBusy))
        << status;
    for (uint32_t s : rig.Samples())
        ASSERT_EQ(s, 0u);
    rig.Set(kSoftware, 16, 256);
    EXPECT_TRUE(CompletedTriggered(rig.Complete()));
}

TEST_F(SigrokInputBoard, StopDuringAManualCaptureKeepsWhatArrived)
{
    CSigrokRig rig(DemoIni(8));
    ASSERT_NE(rig.In(), nullptr);
    rig.m_platform.UseManualClock(0); // Finish's wait for the end takes no time
    rig.Set(kManual, 32, 1 << 19);
    rig.In()->m_nClockSet = 9; // 1 KHz
    EXPECT_EQ(rig.In()->Poll(), CInputBoard::StatusWaiting);
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the pretrigger fills
    rig.In()->Finish();
    EXPECT_EQ(DriverCall(rig.Driver().sorel_busy), 0);
    const auto v = rig.Samples();
    // The samples before the stop are the count, unbroken; after them zeros.
    ASSERT_EQ(v.size(), 32u + (1u << 19));
    const int k = FirstBreak(v, 1, 1);
    ASSERT_GE(k, 32);
    for (size_t i = static_cast<size_t>(k); i < v.size(); ++i)
        ASSERT_EQ(v[i], 0u) << i;
}

TEST_F(SigrokInputBoard, DeviceGoneMidCaptureIsABoardErrorAndKeepsTheSamples)
{
    // 1 kHz: a capture of 512K samples would take nine minutes.
    CSigrokRig rig(DemoIni(8));
    ASSERT_NE(rig.In(), nullptr);
    rig.Set(kSoftware, 0, 1 << 19);
    rig.In()->m_nClockSet = 9; // 1 KHz
    EXPECT_EQ(rig.In()->Poll() & CInputBoard::StatusComplete, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto stop = reinterpret_cast<int16_t (*)()>(rig.Driver().Library().Find("sorel_stop_session"));
    ASSERT_NE(stop, nullptr);
    stop();
    EXPECT_NE(rig.Complete(), -1);
    EXPECT_TRUE(rig.In()->DeviceFailed());
    const auto v = rig.Samples();
    const int k = FirstBreak(v, 1, 1);
    EXPECT_GT(k, 1);
    // The board stays usable.
    rig.Set(kSoftware, 16, 256);
    rig.In()->m_nClockSet = 27;
    EXPECT_TRUE(CompletedTriggered(rig.Complete()));
    EXPECT_FALSE(rig.In()->DeviceFailed());
}

TEST_F(SigrokInputBoard, DeviceGoneDuringARunEndsTheRunWithTheErrorAndTheNextRunWorks)
{
    CSigrokRig rig(DemoIni(8));
    ASSERT_NE(rig.In(), nullptr);
    rig.Set(kSoftware, 0, 1 << 19);
    rig.In()->m_nClockSet = 9; // 1 KHz: the capture would take minutes
    rig.In()->SetLoop(0);      // continuous: only the failure ends the run
    CRunLog log;
    CRunSequencer runs{log};
    runs.SetBoards(nullptr, rig.In());
    runs.Capture();
    runs.PollStep(); // arms the board
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto stop = reinterpret_cast<int16_t (*)()>(rig.Driver().Library().Find("sorel_stop_session"));
    ASSERT_NE(stop, nullptr);
    stop();
    ASSERT_TRUE(log.TickUntil(runs, [&] { return !runs.IsCapturing(); }));
    EXPECT_FALSE(log.bTimer);
    EXPECT_TRUE(log.Saw("redraw"));
    EXPECT_EQ(log.aEvents.back(), "device failed"); // after "capture: Capture", so it stays shown
    EXPECT_EQ(log.aStatus.back(), CInputBoard::StatusReady);
    EXPECT_GT(FirstBreak(rig.Samples(), 1, 1), 1);

    // The application stays usable: the next run captures as before.
    log.aEvents.clear();
    rig.Set(kSoftware, 16, 256);
    rig.In()->m_nClockSet = 27;
    rig.In()->SetLoop(1);
    runs.Capture();
    ASSERT_TRUE(log.TickUntil(runs, [&] { return !runs.IsCapturing(); }));
    EXPECT_FALSE(log.Saw("device failed"));
    EXPECT_EQ(FirstBreak(rig.Samples(), 1, 1), -1);
}

TEST_F(SigrokInputBoard, HundredCapturesLeakNeitherMemoryNorDescriptors)
{
    CSigrokRig rig(DemoIni(8));
    ASSERT_NE(rig.In(), nullptr);
    rig.Set(kSoftware, 16, 1024);
    ASSERT_NE(rig.Complete(), -1); // the first capture allocates what stays
    const auto fds = [] { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); };
    const auto before = fds();
    const size_t heap = mallinfo2().uordblks;
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(CompletedTriggered(rig.Complete())) << i;
    EXPECT_EQ(fds(), before);
    EXPECT_LT(mallinfo2().uordblks, heap + 64 * 1024);
}

TEST_F(SigrokInputBoard, MissingDriverOrDeviceLeavesNoInputBoardWithTheReason)
{
    struct Case {
        std::string strIni;
        bool bLibrary;
        std::string strReason;
    } cases[] = {
        {"[Sigrok]\nDriver=no-such-driver\n", true, "unknown sigrok driver 'no-such-driver'"},
        {"[Sigrok]\nDriver=fx2lafw\nConn=255.255\n", true, "'fx2lafw'"},
        {DemoIni(8), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strIni);
        testing::internal::CaptureStderr();
        CSigrokRig rig(c.strIni, c.bLibrary);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rig.In(), nullptr);
        EXPECT_NE(said.find(c.strReason), std::string::npos) << said;
    }
}

TEST_F(SigrokInputBoard, CliRunComparesADemoCaptureWithTheExpectedCount)
{
    // The folder as installed: the sigrok input board and the simulated
    // output board. The 8-channel demo counts up from 0 at the start of an
    // acquisition; bit 7 first rises at 0x80.
    CTempDir drivers, work;
    for (const char* name : {"libsorel_drv.so", "libptxwin.so", "libvarnel_simbench.so.1", "PATTRIX.INC"})
        std::filesystem::create_symlink(kSigrokDir + "/" + name, drivers.File(name));
    std::ofstream(drivers.File("SORELSCP.INC")) << DemoIni(8, "incremental", "TriggerBit=7\n");
    const std::string expected = work.File("count.sig");
    ASSERT_EQ(
        RunProgram(VARNEL_CLI_PATH, {"synth", "--kind", "counter", "--bits", "16", "--length", "256", expected}, work)
            .status,
        0);
    struct Case {
        std::vector<std::string> aArgs;
        int nStatus;
    } cases[] = {
        {{"--trigger-source", "5"}, 0},
        {{"--trigger-source", "4"}, 1},
        {{"--trigger-source", "4", "--offsets", "128,0", "--length", "128"}, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"run", "--synth", "counter", "--synth-length", "256",   "--pretrigger",
                                      "0",   "--depth", "256",     "--expect",       expected};
        args.insert(args.end(), c.aArgs.begin(), c.aArgs.end());
        const CProgramRun run =
            RunProgram(VARNEL_CLI_PATH, args, work, CProgramStart{{"VARNEL_DRIVER_DIR=" + drivers.Path()}, ""});
        EXPECT_EQ(run.status, c.nStatus) << c.aArgs[1] << run.err << run.out;
    }
}

} // namespace varnel::test
