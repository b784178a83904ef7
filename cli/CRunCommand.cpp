/*
 * Implements the run command, which drives one test cycle on an output board and an input board
 * and compares each capture with the expected data. Run calls its steps in order: parse options,
 * find boards, load patterns into the output board and build the pass, apply settings, open the
 * expected data, then the cycles. It stops at the first status that is not ExitOk. The parsed
 * arguments (m_pArgs), the pass (m_pPass) and the expected source are members because later steps
 * read what earlier steps built. Exit status 0 means no differences, ExitFailed means differences
 * were found, and Trouble covers board, time-out and file problems.
 */
#include "CRunCommand.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <set>

#include "CBoardRun.h"
#include "CCliArguments.h"
#include "CCliPodFile.h"
#include "PatternKinds.h"
#include "boards/CBoardDiscovery.h"
#include "boards/CBoardPods.h"
#include "boards/CInputBoardSetup.h"
#include "boards/COutputBoardSetup.h"
#include "data/CPatternItem.h"
#include "data/CSetupFile.h"
#include "data/SampleFormat.h"
#include "patterns/CPatternPods.h"
#include "platform/ReadRegularFile.h"

namespace varnel {

namespace {

// Copies pod 0 of a source into a pattern of the given width.
bool CopyPod(const IPodSource& from, CPatternItem& to)
{
    // Pod 0 is read from its first index for as many samples as the pattern was created to hold,
    // and each sample is stored at the pattern's byte width.
    const int first = from.GetFirstIndex(0);
    for (int i = 0; i < to.m_nLength; ++i)
        SampleFormat::Store(to.m_pData + size_t(i) * size_t(to.m_nBytes), to.m_nBytes, from.GetSample(0, first + i));
    return true;
}

std::vector<std::string> RunValueOptions()
{
    std::vector<std::string> v{"synth",  "synth-length", "setup",           "out-clock",       "in-clock",
                               "depth",  "pretrigger",   "trigger-timeout", "capture-timeout", "order",
                               "repeat", "capture",      "expect",          "trigger-source"};
    // The comparison's value options are appended so that one CCliArguments parses both sets of
    // options.
    for (const auto& o : CComparison::ValueOptions())
        v.push_back(o);
    return v;
}

} // namespace

CRunCommand::CRunCommand() = default;
CRunCommand::~CRunCommand() = default;

const char* CRunCommand::Help() const
{
    // The text is built once and kept in a static string, so the returned pointer stays valid
    // after Help returns.
    static const std::string help =
        std::string("Usage: varnel-cli run [PATTERN...] [options]\n"
                    "\n"
                    "Runs the test cycle on the boards (the simulated boards by default;\n"
                    "VARNEL_DRIVER_DIR names another driver folder): loads the pattern files\n"
                    "(or --synth) into the output board, Generate and Capture, saves the\n"
                    "capture, and compares it with the expected data as compare does. No\n"
                    "question is asked: each gets its cautious answer, said on standard error.\n"
                    "\n"
                    "  --synth KIND          generate a synthesised pattern: counter, sine, triangle,\n"
                    "                        square, ttl or empty\n"
                    "  --synth-length N      samples of the synthesised pattern (default 2048)\n"
                    "  --setup FILE          set the boards from a setup file (Varnel.set)\n"
                    "  --out-clock N         clock index of the output board\n"
                    "  --in-clock N          clock index of the input board\n"
                    "  --depth N             samples captured after the trigger (default: one pass)\n"
                    "  --pretrigger N        samples captured before the trigger\n"
                    "  --trigger-source N    trigger source code of the input board (as in a setup\n"
                    "                        file; the default 4 is the output's pass pulse)\n"
                    "  --trigger-timeout MS  force the trigger after MS milliseconds (default 0:\n"
                    "                        wait for it until the capture time-out)\n"
                    "  --capture-timeout MS  fail when an acquisition has not completed after MS\n"
                    "                        milliseconds (default: 5 s plus twice the time a pass\n"
                    "                        and a capture take)\n"
                    "  --order ORDER         generate-first (default) or capture-first\n"
                    "  --repeat N            run the cycle N times and report each (default 1)\n"
                    "  --capture FILE        save the capture (of the last cycle) to FILE\n"
                    "  --expect FILE         compare with FILE (default: the generated pattern)\n") +
        CComparison::Help() +
        "  --help                show this help\n"
        "\n"
        "Positions count from the trigger sample. Exit status: 0 no differences,\n"
        "1 differences found, 2 trouble (no boards, a time-out, a bad file).\n";
    return help.c_str();
}

int CRunCommand::ParseOptions(const std::vector<std::string>& args)
{
    const auto values = RunValueOptions();
    auto flags = CComparison::Flags();
    // The parsed arguments are kept because ApplySettings and ApplyOptions read more options after
    // the boards are found.
    m_pArgs = std::make_unique<CCliArguments>(std::set<std::string>(values.begin(), values.end()), flags);
    CCliArguments& a = *m_pArgs;
    std::string error;
    // The synthesised length is capped at INT_MAX / 4, the same limit LoadPatterns puts on a whole
    // pass.
    if (!a.Parse(args) || !a.Number("synth-length", 1, INT_MAX / 4, &m_nSynthLength) ||
        !a.Number("repeat", 1, 1000000, &m_nRepeat) || !a.Number("capture-timeout", 1, INT_MAX, &m_nCaptureTimeout))
        return UsageError(a.Error());
    if (!m_comparison.Parse(a, error))
        return UsageError(error);
    m_aPatternFiles = a.Positional();
    m_strSynth = a.Value("synth").value_or("");
    // Exactly one source of patterns is allowed: the test is true both when neither is given and
    // when both are given.
    if (m_strSynth.empty() == m_aPatternFiles.empty())
        return UsageError("give pattern files or --synth KIND (one of the two)");
    if (!m_strSynth.empty() && PatternKindOf(m_strSynth) < 0)
        return UsageError("unknown kind '" + m_strSynth + "'");
    const std::string order = a.Value("order").value_or("generate-first");
    if (order != "generate-first" && order != "capture-first")
        return UsageError("--order must be generate-first or capture-first, not '" + order + "'");
    m_bGenerateFirst = order == "generate-first";
    m_strCapture = a.Value("capture").value_or("");
    m_strExpect = a.Value("expect").value_or("");
    return ExitOk;
}

int CRunCommand::FindBoards()
{
    m_pBoards = std::make_unique<CBoardDiscovery>();
    m_pBoards->Run(0, 0);
    if (m_pBoards->Output() && m_pBoards->Input())
        return ExitOk;
    // The message names the missing board. Demonstration mode takes precedence, and otherwise the
    // output board's presence tells which of the two is absent.
    const char* missing = m_pBoards->IsDemonstration() ? "no board was found (demonstration mode)"
                          : m_pBoards->Output()        ? "no input board was found"
                                                       : "no output board was found";
    return Trouble("run needs an output board and an input board: " + std::string(missing) +
                   ". Boards are needed; VARNEL_DRIVER_DIR names the driver folder.");
}

std::unique_ptr<CPatternItem> CRunCommand::ReadPattern(const std::string& path, int bits, std::string& error) const
{
    auto item = std::make_unique<CPatternItem>();
    // An empty path stands for the synthesised pattern, built in the kind --synth named.
    if (path.empty()) {
        if (!item->Create(m_nSynthLength, bits, PatternKindOf(m_strSynth))) {
            error = "not enough memory for a pattern of " + std::to_string(m_nSynthLength) + " samples";
            return nullptr;
        }
        item->m_szName = m_strSynth;
        return item;
    }
    auto pods = CCliPodFile::Open(path, error);
    if (!pods)
        return nullptr;
    const int length = pods->GetLength(0);
    // Only pod 0 of the file is used, converted to the board's width. An empty file is refused,
    // because a pattern needs at least one sample.
    if (length < 1 || !item->Create(length, bits, CPatternItem::KindEmpty)) {
        error = path + (length < 1 ? ": the file holds no samples" : ": not enough memory for its samples");
        return nullptr;
    }
    CopyPod(*pods, *item);
    item->m_nKind = CPatternItem::KindFile;
    item->m_szName = path;
    return item;
}

int CRunCommand::LoadPatterns(COutputBoard& out)
{
    std::vector<std::string> sources = m_aPatternFiles;
    // Without pattern files, a single empty path makes ReadPattern synthesise the pattern.
    if (sources.empty())
        sources.push_back(""); // the synthesised pattern
    out.m_aPatterns.Clear();
    int64_t total = 0;
    for (const std::string& path : sources) {
        std::string error;
        auto item = ReadPattern(path, out.m_nBits, error);
        if (!item)
            return Trouble(error);
        total += item->m_nLength;
        out.m_aPatterns.Append(std::move(item));
    }
    // The total is summed in 64 bits, so the check itself cannot overflow before the limit is
    // applied.
    if (total > INT_MAX / 4)
        return Trouble("the patterns are too long for one pass");
    out.m_aPatterns.SetCurrent(0);
    out.m_nPattern = 0;
    // One pass is every pattern in order: the data the capture should show.
    m_pPass = std::make_unique<CPatternItem>();
    if (!m_pPass->Create(static_cast<int>(total), out.m_nBits, CPatternItem::KindEmpty))
        return Trouble("not enough memory for the expected data");
    // The patterns are laid out back to back in bytes. Example: patterns of 1000 and 48 samples at
    // 2 bytes each give a pass of 1048 samples, with the second pattern copied from byte 2000.
    // Every pattern shares the board's width, so their byte sizes match the pass.
    size_t at = 0;
    for (int i = 0; i < out.m_aPatterns.GetCount(); ++i) {
        const CPatternItem* p = out.m_aPatterns.GetAt(i);
        const size_t n = size_t(p->m_nLength) * size_t(p->m_nBytes);
        std::copy(p->m_pData, p->m_pData + n, m_pPass->m_pData + at);
        at += n;
    }
    return ExitOk;
}

int CRunCommand::ApplySettings(COutputBoard& out, CInputBoard& in)
{
    CInputBoardSetup input(in);
    COutputBoardSetup output(out);
    // Without a time-out of its own the run waits for a real trigger; the
    // capture time-out ends a wait that lasts too long.
    input.SetTriggerTimeout(0);
    if (auto setup = m_pArgs->Value("setup")) {
        std::string text;
        if (!ReadRegularFile(*setup, CSetupFile::MaxFileBytes, &text))
            return Trouble(*setup + ": the setup file could not be read");
        CSetupParticipants to;
        to.pOutputBoard = &output;
        to.pInputBoard = &input;
        if (CSetupFile::Apply(text, to) != CSetupFile::LoadOk)
            return Trouble(*setup + ": not a setup file");
    }
    // Command-line options are applied after the setup file, so they override its values.
    return ApplyOptions(out, in);
}

int CRunCommand::ApplyOptions(COutputBoard& out, CInputBoard& in)
{
    // These setup objects are new, so every change made through them lands on the boards
    // themselves.
    CInputBoardSetup input(in);
    COutputBoardSetup output(out);
    CCliArguments& a = *m_pArgs;
    struct CSetting {
        const char* name;
        std::function<bool(int)> set;
    };
    const CSetting settings[] = {
        {"out-clock", [&](int v) { return output.SetClockIndex(v); }},
        {"in-clock", [&](int v) { return input.SetClockIndex(v); }},
        {"pretrigger", [&](int v) { return input.SetPretrigger(v); }},
        {"depth", [&](int v) { return input.SetTriggerDepth(v); }},
        {"trigger-timeout", [&](int v) { return input.SetTriggerTimeout(v); }},
        {"trigger-source", [&](int v) { return input.SetTriggerSource(v); }},
    };
    for (const CSetting& s : settings) {
        int v = 0;
        if (!a.Value(s.name))
            continue;
        // A value is accepted only when given and in the range 0 to INT_MAX; a setter that rejects
        // it turns into a usage error naming the option and the value.
        if (!a.Number(s.name, 0, INT_MAX, &v))
            return UsageError(a.Error());
        if (!s.set(v))
            return UsageError("--" + std::string(s.name) + " " + std::to_string(v) + " is not a setting the board has");
    }
    // Without a depth the capture holds one pass, as far as the memory goes.
    if (!a.Value("depth") && !a.Value("setup")) {
        // Example: with room for 65536 samples, a pretrigger of 1000 and a pass of 100000 samples,
        // the depth becomes 64536. A negative pretrigger counts as 0, and the room never drops
        // below 1.
        const int room = std::max(input.MaxSamples() - std::max(input.GetPretrigger(), 0), 1);
        input.SetTriggerDepth(std::min(m_pPass->m_nLength, room));
    }
    return ExitOk;
}

int CRunCommand::OpenExpected()
{
    if (m_strExpect.empty()) {
        // The expected data defaults to the concatenated pass, viewed as pods.
        m_pExpected = std::make_unique<CPatternPods>(*m_pPass);
        return ExitOk;
    }
    std::string error;
    m_pExpected = CCliPodFile::Open(m_strExpect, error);
    return m_pExpected ? ExitOk : Trouble(error);
}

int CRunCommand::Cycles(COutputBoard& out, CInputBoard& in)
{
    CBoardRun run(out, in);
    run.SetGenerateFirst(m_bGenerateFirst);
    run.SetCaptureTimeout(m_nCaptureTimeout);
    run.SetPassLength(m_pPass->m_nLength);
    CBoardPods captured(&in);
    const std::string expectedName = m_strExpect.empty() ? "generated pattern" : m_strExpect;
    const std::string capturedName = m_strCapture.empty() ? "capture" : m_strCapture;
    bool different = false;
    std::string json;
    for (int cycle = 1; cycle <= m_nRepeat; ++cycle) {
        // The argument is true only on the first cycle.
        const CBoardRun::CResult r = run.Cycle(cycle == 1);
        if (!r.bOk)
            return Trouble("cycle " + std::to_string(cycle) + ": " + r.strError);
        if (r.nStatus == CInputBoard::StatusAuto)
            std::fprintf(stderr,
                         "varnel-cli: cycle %d: the trigger did not come within the trigger time-out (%d ms); the "
                         "capture was forced (Auto)\n",
                         cycle, in.m_nTriggerTimeout);
        std::string error;
        // The capture file is overwritten on each cycle, so it ends up holding the last one.
        if (!m_strCapture.empty() && !CCliPodFile::Save(m_strCapture, captured, error))
            return Trouble(error);
        auto report = m_comparison.Run(*m_pExpected, captured, expectedName, capturedName);
        different = different || report->Total() != 0;
        if (m_comparison.Json()) {
            const std::string one = report->Json();
            // The cycle number is placed in front of the report's JSON text minus its first
            // character, so a report {...} becomes {"cycle":N,...}. Cycles are joined with commas
            // and printed as a single array after the loop.
            json += (cycle > 1 ? "," : "") + ("{\"cycle\":" + std::to_string(cycle) + "," + one.substr(1));
        } else {
            if (m_nRepeat > 1)
                std::printf("Cycle %d of %d\n", cycle, m_nRepeat);
            report->PrintText(stdout);
        }
    }
    run.Stop();
    if (m_comparison.Json())
        std::printf("{\"cycles\":[%s]}\n", json.c_str());
    // A difference in any cycle makes the whole run fail, even if later cycles match.
    return different ? ExitFailed : ExitOk;
}

int CRunCommand::Run(const std::vector<std::string>& args)
{
    if (PrintHelpIfAsked(args))
        return ExitOk;
    int status = ParseOptions(args);
    if (status == ExitOk)
        status = FindBoards();
    if (status != ExitOk)
        return status;
    COutputBoard& out = *m_pBoards->Output();
    CInputBoard& in = *m_pBoards->Input();
    status = LoadPatterns(out);
    if (status == ExitOk)
        status = ApplySettings(out, in);
    if (status == ExitOk)
        status = OpenExpected();
    if (status == ExitOk)
        status = Cycles(out, in);
    return status;
}

} // namespace varnel
