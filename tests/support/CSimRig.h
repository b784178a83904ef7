#pragma once
// The test rig of the board tests: a scripted platform whose driver folder
// is a temporary folder holding links to the simulated driver libraries as
// built (build/drivers) and the test's own SORELSCP.INC and PATTRIX.INC.
// The boards are then found exactly as the application finds them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "boards/CBoardDiscovery.h"
#include "support/CFakePlatform.h"
#include "support/TestPaths.h"

namespace varnel::test {

// The default configuration of the shipped .INC files, fast time scale.
inline std::string DefaultSorelIni(const std::string& extra = "", int boards = 1)
{
    return "[Driver]\nBoards=" + std::to_string(boards) + "\nTimeScale=1\n" + extra;
}
inline std::string DefaultPtxIni(const std::string& extra = "", int boards = 1)
{
    return "[Driver]\nBoards=" + std::to_string(boards) + "\nTimeScale=1\n" + extra;
}

// A rig whose output chain holds boards output boards of one type code.
inline std::string PtxChainIni(int boards, int type)
{
    std::string sections;
    for (int b = 1; b <= boards; ++b)
        sections += "[Board" + std::to_string(b) + "]\nType=" + std::to_string(type) + "\n";
    return DefaultPtxIni(sections, boards);
}

// The output sample n of the output board's current (single) pattern,
// generated endlessly.
inline uint32_t Played(COutputBoard& out, int64_t n)
{
    CPatternItem* item = out.m_aPatterns.GetAt(0);
    const int64_t length = item->m_nLength;
    return item->GetSample(static_cast<int>(((n % length) + length) % length));
}

class CSimRig {
public:
    struct COptions {
        std::string strSorelIni = DefaultSorelIni();
        std::string strPtxIni = DefaultPtxIni();
        bool bSorel = true;           // link libsorel_drv.so
        bool bPtx = true;             // link libptxwin.so
        bool bMissingExports = false; // the input driver without the optional exports
        bool bBrokenSorel = false;    // a libsorel_drv.so that does not load
        bool bWriteIni = true;        // write the two .INC files
    };

    CSimRig() : CSimRig(COptions{}) {}
    explicit CSimRig(const COptions& o)
    {
        namespace fs = std::filesystem;
        const fs::path built = DriverDir();
        fs::create_symlink(fs::canonical(built / "libvarnel_simbench.so.1"), m_dir.File("libvarnel_simbench.so.1"));
        if (o.bPtx)
            fs::create_symlink(fs::canonical(built / "libptxwin.so"), m_dir.File("libptxwin.so"));
        if (o.bBrokenSorel) {
            std::ofstream(m_dir.File("libsorel_drv.so")) << "this is not a shared object\n";
        } else if (o.bSorel) {
            const fs::path lib =
                o.bMissingExports ? built / "missing-exports" / "libsorel_drv.so" : built / "libsorel_drv.so";
            fs::create_symlink(fs::canonical(lib), m_dir.File("libsorel_drv.so"));
        }
        if (o.bWriteIni) {
            std::ofstream(m_dir.File("SORELSCP.INC")) << o.strSorelIni;
            std::ofstream(m_dir.File("PATTRIX.INC")) << o.strPtxIni;
        }
        // The simulators read their configuration from this test's folder only.
        if (const char* previous = std::getenv("VARNEL_SIM_CONFIG_DIR"))
            m_strPreviousConfigDir = previous;
        setenv("VARNEL_SIM_CONFIG_DIR", m_dir.Path().c_str(), 1);
        m_platform.SetDriverDirectory(m_dir.Path());
    }
    ~CSimRig()
    {
        m_discovery.Release();
        if (m_strPreviousConfigDir)
            setenv("VARNEL_SIM_CONFIG_DIR", m_strPreviousConfigDir->c_str(), 1);
        else
            unsetenv("VARNEL_SIM_CONFIG_DIR");
    }
    CSimRig(const CSimRig&) = delete;
    CSimRig& operator=(const CSimRig&) = delete;

    CBoardDiscovery& Discover(int selectedInput = 0, int selectedOutput = 0)
    {
        m_discovery.Run(selectedInput, selectedOutput);
        return m_discovery;
    }
    CInputBoard* In() const { return m_discovery.Input(); }
    COutputBoard* Out() const { return m_discovery.Output(); }

    // Polls until an acquisition completes (bit 0x1000); returns that status
    // or -1 after the wait limit. Every status seen is kept in m_aSeen.
    int PollUntilComplete(CInputBoard& board, int limitMs = 5000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (std::chrono::steady_clock::now() < end) {
            const int status = board.Poll();
            m_aSeen.push_back(status);
            if (status & CInputBoard::StatusComplete)
                return status;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return -1;
    }

    CFakePlatform m_platform;
    CTempDir m_dir;
    CBoardDiscovery m_discovery;
    std::vector<int> m_aSeen;

private:
    std::optional<std::string> m_strPreviousConfigDir;
};

// Captures p samples before and d after the trigger of the output board's
// pattern with the given transfer mode.
inline void Capture(CSimRig& rig, int transfer, int p, int d)
{
    CInputBoard* in = rig.In();
    in->m_nTransfer = transfer;
    in->m_nTriggerTimeout = 0;
    in->SetPretrigger(p);
    in->SetDepth(static_cast<unsigned>(d));
    ASSERT_TRUE(rig.Out()->Generate(true));
    ASSERT_NE(rig.PollUntilComplete(*in), -1);
    ASSERT_EQ(in->GetPatternLength(0), p + d);
}

} // namespace varnel::test
