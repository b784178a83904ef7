// A large signal file in a timing view: the time from opening it to the
// first painted frame with the process's peak memory, and scrolling it end
// to end.
//
// Opening: a file of 64 MB (VARNEL_BENCH_FULL=1: 1 GB) of 32-bit samples is
// opened in a fresh process per way of opening, so that nothing measured
// before inflates the peak. The ways are those a user meets:
//   pane                a board-less pane's Open (CPaneDlg::OpenFile), which
//                       reads the file in place; edits would go to an
//                       unnamed overlay in the temporary folder
//   pane, no temp folder the same with no temporary file to be had: the
//                       file is read in place and stays read-only
//   streaming pods      the file read through CFilePods into a frame
// Each prints the milliseconds from the open to the painted window and the
// peak resident memory (VmHWM) before and after.
//
// Scrolling: a timing view over CFilePods on a file of 16M samples
// (VARNEL_BENCH_FULL=1: 100M samples) pages from end to end at 100 samples
// per cell. Prints pages per second.
//
// The files live in the temporary folder only while the benchmark runs.
#include <benchmark/benchmark.h>

#include "BenchPods.h"
#include "BenchSignalFile.h"
#include "BenchViewRig.h"
#include "data/CFilePods.h"
#include "data/CSignalFile.h"
#include "support/CQuietPlatform.h"
#include "support/CTestPaneHost.h"
#include "views/gui/CDrawFrame.h"
#include "views/gui/CPaneDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

using namespace varnel;

namespace {

constexpr const char* kChildSwitch = "--open-child";

// The peak resident memory of this process so far, in KB.
long PeakRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

bool WritePatternFile(const std::string& path, int64_t samples)
{
    return bench::WriteSignalFile(path, samples,
                                  [](uint32_t* buf, int64_t, int64_t count) { bench::FillPattern(buf, count); });
}

void ShowAt1080p(QWidget& w)
{
    w.resize(1920, 1080);
    w.show();
    QApplication::processEvents();
}

// Whether the view's last painted image shows its current state: the window
// was painted after the file was opened.
bool ShowsCurrentState(CTimingWnd& view)
{
    const QImage& shown = view.GetBitmap();
    QImage now(shown.size(), shown.format());
    now.setDevicePixelRatio(shown.devicePixelRatio());
    view.RenderTo(now);
    return !shown.isNull() && now == shown;
}

// What one opening reports.
struct OpenResult {
    bool bOk = false;
    double dMs = 0;
    int nSamples = 0;
    long nPeakKb = 0; // before the check's own image
};

// A board-less pane opens the file as the user's Open does.
OpenResult OpenInPane(const char* path, long* idleKb)
{
    test::CTestPaneHost host;
    CPaneDlg pane(host);
    pane.Attach(nullptr, false);
    ShowAt1080p(pane);
    *idleKb = PeakRssKb();
    QElapsedTimer timer;
    timer.start();
    OpenResult r;
    r.bOk = pane.OpenFile(path);
    pane.repaint();
    r.dMs = double(timer.nsecsElapsed()) / 1e6;
    r.nPeakKb = PeakRssKb();
    r.nSamples = pane.Source().Pods().GetLength(0);
    r.bOk = r.bOk && ShowsCurrentState(*pane.Frame()->GetTimingView());
    return r;
}

// A frame shows the file through streaming pods.
OpenResult OpenInFrame(const char* path, long* idleKb)
{
    CDrawFrame frame;
    ShowAt1080p(frame);
    *idleKb = PeakRssKb();
    QElapsedTimer timer;
    timer.start();
    OpenResult r;
    CSignalFile file;
    r.bOk = file.Open(path, 32, false, false) == CSignalFile::OpenOk;
    CFilePods pods(file);
    frame.SetPods(&pods);
    frame.RebuildChannels();
    frame.repaint();
    r.dMs = double(timer.nsecsElapsed()) / 1e6;
    r.nPeakKb = PeakRssKb();
    r.nSamples = pods.GetLength(0);
    r.bOk = r.bOk && ShowsCurrentState(*frame.GetTimingView());
    frame.SetPods(nullptr);
    return r;
}

// The child process: argv[2] is the way of opening, argv[3] the file. Prints
// "ok ms samples idle_kb peak_kb".
int RunOpenChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    const std::string way = argv[2];
    CQuietPlatform platform;
    platform.m_bNoTempFiles = way == "in-place";
    CPlatformScope scope(platform);
    long idleKb = 0;
    const OpenResult r = way == "pods" ? OpenInFrame(argv[3], &idleKb) : OpenInPane(argv[3], &idleKb);
    std::printf("%d %.1f %d %ld %ld\n", r.bOk ? 1 : 0, r.dMs, r.nSamples, idleKb, r.nPeakKb);
    return 0;
}

void ReportOpenToFirstFrame()
{
    const int64_t bytes = bench::Full() ? (int64_t(1) << 30) : (int64_t(64) << 20);
    const std::string path = bench::BenchPath("open.sig");
    if (!WritePatternFile(path, bytes / 4)) {
        std::printf("open to first frame: could not write %s\n", path.c_str());
        std::filesystem::remove(path);
        return;
    }
    std::printf("Open a %lld MB signal file to the first painted 1920x1080 window (fresh process each):\n",
                static_cast<long long>(bytes >> 20));
    std::printf("  %-22s %10s %12s %12s %12s\n", "way", "ms", "samples", "idle MB", "peak MB");
    const struct {
        const char* way;
        const char* title;
    } ways[] = {{"pane", "pane"}, {"in-place", "pane, no temp folder"}, {"pods", "streaming pods"}};
    for (const auto& w : ways) {
        QProcess child;
        child.start(QApplication::applicationFilePath(), {kChildSwitch, w.way, QString::fromStdString(path)});
        child.waitForFinished(-1);
        int ok = 0, samples = 0;
        double ms = 0;
        long idleKb = 0, peakKb = 0;
        const QByteArray out = child.readAllStandardOutput();
        if (std::sscanf(out.constData(), "%d %lf %d %ld %ld", &ok, &ms, &samples, &idleKb, &peakKb) != 5 || !ok)
            std::printf("  %-22s failed\n", w.title);
        else
            std::printf("  %-22s %10.1f %12d %12.1f %12.1f\n", w.title, ms, samples, idleKb / 1024.0, peakKb / 1024.0);
    }
    std::filesystem::remove(path);
}

// Pages through a file of samples read by CFilePods at 100 samples per cell.
void BM_ScrollEndToEndFilePods(benchmark::State& state)
{
    CQuietPlatform platform;
    CPlatformScope scope(platform);
    const int64_t samples = state.range(0);
    const std::string path = bench::BenchPath("scroll.sig");
    CSignalFile file;
    if (!WritePatternFile(path, samples) || file.Open(path.c_str(), 32, false, false) != CSignalFile::OpenOk) {
        std::filesystem::remove(path);
        state.SkipWithError("could not write the file");
        return;
    }
    CFilePods pods(file);
    bench::ViewRig rig(&pods);
    rig.SetSamplesPerCell(100);
    int64_t pages = 0;
    for (auto _ : state)
        pages += rig.ScrollEndToEnd();
    std::filesystem::remove(path);
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    state.counters["pages"] = double(pages);
    state.counters["samples"] = double(samples);
}

} // namespace

BENCHMARK(BM_ScrollEndToEndFilePods)
    ->Arg(bench::Full() ? 100'000'000 : 16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], kChildSwitch) == 0)
        return RunOpenChild(argc, argv);
    QApplication app(argc, argv);
    ReportOpenToFirstFrame();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
