// Compare and run benchmarks: the compare engine over two 10M-sample 32-bit
// signal files (positions per second), the same comparison through
// varnel-cli and `cmp` of the same bytes beside it, and `varnel-cli run` of
// a 1M-sample cycle on the simulated boards (cycles per second).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchSignalFile.h"
#include "app/CCompareEngine.h"
#include "data/CPodFileIO.h"
#include "data/IPodSource.h"
#include "support/CQuietPlatform.h"

extern char** environ;

using namespace varnel;

namespace {

constexpr int64_t kSamples = 10'000'000;

// Two files of kSamples 32-bit samples that differ at every 100000th sample.
struct CFilePair {
    std::string a = bench::BenchPath("compare-a.sig");
    std::string b = bench::BenchPath("compare-b.sig");
    bool ok = false;
    CFilePair()
    {
        CQuietPlatform platform;
        CPlatformScope scope(platform);
        auto fill = [](bool changed) {
            return [changed](uint32_t* buf, int64_t first, int64_t n) {
                for (int64_t i = 0; i < n; ++i) {
                    const int64_t k = first + i;
                    buf[i] = uint32_t(k * 2654435761u) ^ (changed && k % 100000 == 7 ? 1u : 0u);
                }
            };
        };
        ok = bench::WriteSignalFile(a, kSamples, fill(false)) && bench::WriteSignalFile(b, kSamples, fill(true));
    }
    ~CFilePair()
    {
        std::remove(a.c_str());
        std::remove(b.c_str());
    }
};

CFilePair& Files()
{
    static CFilePair files;
    return files;
}

// Runs a program with standard error discarded and standard output into
// the file out (a real file: some programs do less when their output is
// /dev/null); its exit status, or -1.
int Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {},
          const std::string& out = "/dev/null")
{
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

void BM_CompareEngineFiles(benchmark::State& state)
{
    CQuietPlatform platform;
    CPlatformScope scope(platform);
    if (!Files().ok) {
        state.SkipWithError("could not write the files");
        return;
    }
    std::string error;
    auto a = CPodFileIO::Open(Files().a, error);
    auto b = CPodFileIO::Open(Files().b, error);
    if (!a || !b) {
        state.SkipWithError(error.c_str());
        return;
    }
    CCompareEngine engine;
    engine.Attach(a.get(), b.get());
    int differing = 0;
    for (auto _ : state) {
        engine.EndCompareMarking();
        engine.Settings().m_nWidth = 32;
        engine.ResetCompareLength();
        differing = engine.Compare(0, 0);
    }
    if (differing != kSamples / 100000)
        state.SkipWithError("wrong number of differences");
    state.counters["positions/s"] =
        benchmark::Counter(double(kSamples) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CompareEngineFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs a program over the two files per iteration; it must exit with 1
// (differences found).
void SpawnOverFiles(benchmark::State& state, const std::vector<std::string>& program)
{
    if (!Files().ok) {
        state.SkipWithError("could not write the files");
        return;
    }
    std::vector<std::string> args = program;
    args.push_back(Files().a);
    args.push_back(Files().b);
    const std::string out = bench::BenchPath("compare-out.txt");
    for (auto _ : state)
        if (Spawn(args, {}, out) != 1)
            state.SkipWithError("the program did not report the differences");
    std::remove(out.c_str());
    state.counters["positions/s"] =
        benchmark::Counter(double(kSamples) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_CliCompareFiles(benchmark::State& state)
{
    SpawnOverFiles(state, {VARNEL_CLI_PATH, "compare"});
}
BENCHMARK(BM_CliCompareFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: cmp of the same bytes (header included), for the ratio. It
// lists every differing byte (-l) into a file, so it reads both files to
// the end as compare does; with its output on /dev/null (or -s) GNU cmp
// stops at the first difference. The differences lie every 100000 samples
// through the whole file.
void BM_CmpSameFiles(benchmark::State& state)
{
    SpawnOverFiles(state, {"cmp", "-l"});
}
BENCHMARK(BM_CmpSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// varnel-cli run of a 1M-sample counter: the whole capture memory of the
// shipped input board, compared with the pattern; ten cycles per process.
void BM_CliRunCycle1M(benchmark::State& state)
{
    constexpr int kCycles = 10;
    const std::vector<std::string> args{
        VARNEL_CLI_PATH, "run",          "--synth", "counter",  "--synth-length",
        "1048576",       "--pretrigger", "0",       "--repeat", std::to_string(kCycles)};
    const std::vector<std::string> env{"VARNEL_SIM_CONFIG_DIR=" VARNEL_DRIVER_OUTPUT_DIR};
    for (auto _ : state)
        if (Spawn(args, env) != 0)
            state.SkipWithError("varnel-cli run did not pass");
    state.counters["cycles/s"] =
        benchmark::Counter(double(kCycles) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CliRunCycle1M)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
