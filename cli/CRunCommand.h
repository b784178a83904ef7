#pragma once
#include <memory>
#include <string>
#include <vector>

#include "CCliCommand.h"
#include "CComparison.h"

namespace varnel {

class CCliArguments;
class CBoardDiscovery;
class CPatternItem;
class COutputBoard;
class CInputBoard;
class IPodSource;

// varnel-cli run: the application's test cycle without a window. Loads the
// patterns into the output board, sets the boards from a setup file and the
// options, runs Generate and Capture, saves the capture, compares it with
// the expected data and reports as compare does (exit 0, 1 or 2).
class CRunCommand : public CCliCommand {
public:
    CRunCommand();
    ~CRunCommand() override;
    const char* Name() const override { return "run"; }
    const char* Summary() const override { return "generate and capture on the boards, then compare"; }
    const char* Help() const override;
    int Run(const std::vector<std::string>& args) override;
    // The first step: reads the options, touching no board; ExitOk, or the
    // usage error's status once it is said.
    int ParseOptions(const std::vector<std::string>& args);

private:
    // Each step returns ExitOk to go on, or the exit status to end with.
    int FindBoards();
    int LoadPatterns(COutputBoard& out);
    int ApplySettings(COutputBoard& out, CInputBoard& in);
    int ApplyOptions(COutputBoard& out, CInputBoard& in);
    int OpenExpected();
    int Cycles(COutputBoard& out, CInputBoard& in);
    // The pattern a file (or --synth) gives at the output board's width.
    std::unique_ptr<CPatternItem> ReadPattern(const std::string& path, int bits, std::string& error) const;

    std::unique_ptr<CCliArguments> m_pArgs;
    std::unique_ptr<CBoardDiscovery> m_pBoards;
    CComparison m_comparison;
    std::vector<std::string> m_aPatternFiles;
    std::string m_strSynth;
    int m_nSynthLength = 2048;
    int m_nRepeat = 1;
    int m_nCaptureTimeout = 0;
    bool m_bGenerateFirst = true;
    std::string m_strCapture;
    std::string m_strExpect;
    // The generated stream of one pass (every pattern in order), the
    // default expected data.
    std::unique_ptr<CPatternItem> m_pPass;
    std::unique_ptr<IPodSource> m_pExpected;
};

} // namespace varnel
