/*
 * Checks how board discovery loads the output and input driver libraries from the driver folder,
 * counts the boards each reports and links the boards it keeps into one chain per kind. Most cases
 * build a simulated rig whose configuration text sets the board counts, call Discover with the
 * input and output selections, then walk the chains' links, board numbers and slave flags. The
 * other cases change the surroundings: an empty or relative driver folder, a library that is
 * missing or does not load, missing exports, an undersized information record, and configuration
 * files that are absent or must not be read.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "resources/CStringTable.h"
#include "support/CSimRig.h"
#include "support/ProgramRun.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// Rig options whose two configuration texts report the given numbers of output and input boards;
// the empty first argument adds no extra sections.
CSimRig::COptions Boards(int outputs, int inputs)
{
    CSimRig::COptions o;
    o.strPtxIni = DefaultPtxIni("", outputs);
    o.strSorelIni = DefaultSorelIni("", inputs);
    return o;
}

} // namespace

// One row of the discovery table. A selection of 0 keeps every board, so the chain length equals
// the reported count and the first board is number 1. A selection N keeps only board N, so the
// chain has one board numbered N, or no chain when N is beyond the count: SelectOutput4Of3 reports
// 3 outputs but expects no output chain and a first number of 0.
struct CDiscoveryCase {
    const char* szName;
    int nOutputs, nInputs;   // boards the drivers report
    int nSelOut, nSelIn;     // /indout=, /indin=
    int nOutChain, nInChain; // boards in each chain (0 = kind absent)
    int nFirstOut, nFirstIn; // board number of the first board
};

class CBoardDiscoveryTable : public ::testing::TestWithParam<CDiscoveryCase> {};

TEST_P(CBoardDiscoveryTable, BuildsTheChainsByBoardNumber)
{
    const CDiscoveryCase& c = GetParam();
    CSimRig rig(Boards(c.nOutputs, c.nInputs));
    // Discover takes the input selection first and the output selection second, the reverse of the
    // row's field order.
    CBoardDiscovery& d = rig.Discover(c.nSelIn, c.nSelOut);
    EXPECT_EQ(d.OutputBoardsFound(), c.nOutputs);
    EXPECT_EQ(d.InputBoardsFound(), c.nInputs);
    ASSERT_EQ(d.Output() != nullptr, c.nOutChain > 0);
    ASSERT_EQ(d.Input() != nullptr, c.nInChain > 0);
    // Demonstration mode is expected only when neither chain exists, as in NoBoards; OnlyOutputs,
    // with an output chain and no input chain, is not one.
    EXPECT_EQ(d.IsDemonstration(), c.nOutChain == 0 && c.nInChain == 0);
    if (CBoard* b = d.Output()) {
        EXPECT_EQ(b->ChainLength(), c.nOutChain);
        EXPECT_EQ(b->m_nBoard, c.nFirstOut);
        // Each first board keeps the selection it was found with, 0 when every board was kept.
        EXPECT_EQ(b->m_nSelectedBoard, c.nSelOut);
    }
    if (CBoard* b = d.Input()) {
        EXPECT_EQ(b->ChainLength(), c.nInChain);
        EXPECT_EQ(b->m_nBoard, c.nFirstIn);
        EXPECT_EQ(b->m_nSelectedBoard, c.nSelIn);
    }
    // A kind with no chain gives a null first board, so the inner loop runs zero times for it.
    for (CBoard* first : {static_cast<CBoard*>(d.Output()), static_cast<CBoard*>(d.Input())}) {
        int n = 0;
        for (CBoard* b = first; b; b = b->m_pNext, ++n) {
            // Link rules: the first board is the master, with m_bSlave 0 and no previous board;
            // each later board is a slave whose m_pPrev points at a board whose m_pNext is it.
            // Later boards are numbered by position, 2, 3 and so on, which only applies to
            // unselected chains because a selected chain has a single board.
            EXPECT_EQ(b->m_bSlave, n == 0 ? 0 : 1);
            EXPECT_EQ(b->m_pPrev == nullptr, n == 0);
            if (b->m_pPrev) {
                EXPECT_EQ(b->m_pPrev->m_pNext, b);
            }
            if (n > 0) {
                EXPECT_EQ(b->m_nBoard, n + 1);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Discovery, CBoardDiscoveryTable,
                         ::testing::Values(CDiscoveryCase{"NoBoards", 0, 0, 0, 0, 0, 0, 0, 0},
                                           CDiscoveryCase{"OneEach", 1, 1, 0, 0, 1, 1, 1, 1},
                                           CDiscoveryCase{"ThreeEach", 3, 3, 0, 0, 3, 3, 1, 1},
                                           CDiscoveryCase{"OnlyOutputs", 2, 0, 0, 0, 2, 0, 1, 0},
                                           CDiscoveryCase{"SelectInput2Of3", 3, 3, 0, 2, 3, 1, 1, 2},
                                           CDiscoveryCase{"SelectInput3Of2", 1, 2, 0, 3, 1, 0, 1, 0},
                                           CDiscoveryCase{"SelectOutput2Of3", 3, 1, 2, 0, 1, 1, 2, 1},
                                           CDiscoveryCase{"SelectOutput4Of3", 3, 1, 4, 0, 0, 1, 0, 1},
                                           CDiscoveryCase{"SelectBoth1", 2, 2, 1, 1, 1, 1, 1, 1}),
                         [](const ::testing::TestParamInfo<CDiscoveryCase>& info) {
                             // Each instance is named after szName, so a failure names its row,
                             // for example SelectInput2Of3.
                             return std::string(info.param.szName);
                         });

TEST(CBoardDiscovery, NoDriverFolderMeansDemonstrationMode)
{
    CFakePlatform platform;
    // An empty driver folder: nothing is loaded, both driver pointers stay null and no message is
    // recorded on the platform.
    platform.SetDriverDirectory("");
    CBoardDiscovery d;
    d.Run(0, 0);
    EXPECT_TRUE(d.IsDemonstration());
    EXPECT_EQ(d.OutputDriver(), nullptr);
    EXPECT_EQ(d.InputDriver(), nullptr);
    EXPECT_TRUE(platform.m_aMessages.empty());
}

TEST(CBoardDiscovery, ARelativeDriverFolderIsNeverUsed)
{
    CFakePlatform platform;
    // A relative folder name is expected to end in demonstration mode like an empty one.
    platform.SetDriverDirectory("drivers");
    CBoardDiscovery d;
    d.Run(0, 0);
    EXPECT_TRUE(d.IsDemonstration());
}

TEST(CBoardDiscovery, ALibraryThatDoesNotLoadLeavesItsKindAbsent)
{
    CSimRig::COptions o;
    // The input library is present but fails to load: only the input kind goes missing, output
    // discovery still builds its chain, and no message is recorded.
    o.bBrokenSorel = true;
    CSimRig rig(o);
    CBoardDiscovery& d = rig.Discover();
    EXPECT_EQ(d.InputDriver(), nullptr);
    EXPECT_EQ(d.Input(), nullptr);
    EXPECT_EQ(d.InputBoardsFound(), 0);
    ASSERT_NE(d.Output(), nullptr); // the other kind is unaffected
    EXPECT_TRUE(rig.m_platform.m_aMessages.empty());
}

TEST(CBoardDiscovery, AMissingLibraryLeavesItsKindAbsent)
{
    CSimRig::COptions o;
    // No output library at all: the output kind is absent while the input chain is still built.
    o.bPtx = false;
    CSimRig rig(o);
    CBoardDiscovery& d = rig.Discover();
    EXPECT_EQ(d.OutputDriver(), nullptr);
    EXPECT_EQ(d.Output(), nullptr);
    EXPECT_NE(d.Input(), nullptr);
}

TEST(CBoardDiscovery, BindsEveryOperationByName)
{
    CSimRig rig;
    CBoardDiscovery& d = rig.Discover();
    ASSERT_NE(d.InputDriver(), nullptr);
    ASSERT_NE(d.OutputDriver(), nullptr);
// The operation lists expand this macro once per entry, each entry giving a result type, a name
// and parameters; only the name is used, to check the member of that name is bound and to label a
// failure with it. It is redefined for the second list because that list belongs to the output
// driver.
#define EXPECT_BOUND(result, name, params) EXPECT_NE(d.InputDriver()->name, nullptr) << #name;
    SOREL_OPERATIONS(EXPECT_BOUND)
#undef EXPECT_BOUND
#define EXPECT_BOUND(result, name, params) EXPECT_NE(d.OutputDriver()->name, nullptr) << #name;
    PTX_OPERATIONS(EXPECT_BOUND)
#undef EXPECT_BOUND
    // Names the simulator does not export stay empty.
    EXPECT_EQ(d.OutputDriver()->ptx_memory_test, nullptr);
    // Binding by name leaves an unexported operation null without failing the rest:
    // ptx_memory_test stays empty while ptx_get_error_code is bound.
    EXPECT_NE(d.OutputDriver()->ptx_get_error_code, nullptr);
}

TEST(CBoardDiscovery, MissingExportsLeaveEmptyEntries)
{
    CSimRig::COptions o;
    o.bMissingExports = true;
    CSimRig rig(o);
    CBoardDiscovery& d = rig.Discover();
    ASSERT_NE(d.InputDriver(), nullptr);
    // Three input operations are missing, yet the input library stays usable and the input chain
    // is still built.
    EXPECT_EQ(d.InputDriver()->sorel_transfer_buffer, nullptr);
    EXPECT_EQ(d.InputDriver()->sorel_transfer_buffer_3, nullptr);
    EXPECT_EQ(d.InputDriver()->sorel_multiple_record_acquisitions, nullptr);
    EXPECT_NE(d.InputDriver()->sorel_mem_read_single, nullptr);
    ASSERT_NE(d.Input(), nullptr);
}

TEST(CBoardDiscovery, ATooSmallInformationRecordIsRefused)
{
    CSimRig::COptions o;
    // Board1 reports an information record of size 100: the driver still counts it, but discovery
    // refuses it, builds no input chain and records exactly one message, string 61276 of the
    // string table.
    o.strSorelIni = DefaultSorelIni("[Board1]\nInfoSize=100\n");
    CSimRig rig(o);
    CBoardDiscovery& d = rig.Discover();
    EXPECT_EQ(d.InputBoardsFound(), 1);
    EXPECT_EQ(d.Input(), nullptr);
    ASSERT_EQ(rig.m_platform.m_aMessages.size(), 1u);
    EXPECT_EQ(rig.m_platform.m_aMessages[0].strText, CStringTable::Load(61276));
}

TEST(CBoardDiscovery, WithoutConfigurationFilesEachDriverHasOneBoard)
{
    CSimRig::COptions o;
    // With no configuration files written, each driver falls back to reporting a single board.
    o.bWriteIni = false;
    CSimRig rig(o);
    CBoardDiscovery& d = rig.Discover();
    EXPECT_EQ(d.OutputBoardsFound(), 1);
    EXPECT_EQ(d.InputBoardsFound(), 1);
    ASSERT_NE(d.Output(), nullptr);
    ASSERT_NE(d.Input(), nullptr);
}

TEST(CBoardDiscovery, TheBuiltLibrariesCarryTheirVersionInTheFileName)
{
    // The shipped configuration files beside the libraries are read.
    std::optional<std::string> previous;
    // The variable is saved and unset so that the drivers read the configuration shipped beside
    // the libraries; it is put back at the end only if it was set before.
    if (const char* dir = std::getenv("VARNEL_SIM_CONFIG_DIR"))
        previous = dir;
    unsetenv("VARNEL_SIM_CONFIG_DIR");
    CFakePlatform platform;
    platform.SetDriverDirectory(DriverDir());
    CBoardDiscovery d;
    d.Run(0, 0);
    ASSERT_NE(d.OutputDriver(), nullptr);
    ASSERT_NE(d.InputDriver(), nullptr);
    // The expected versions are the ones the test name says are carried in each built library's
    // file name.
    EXPECT_EQ(d.OutputDriver()->Library().FileVersion(), "2.10.0");
    EXPECT_EQ(d.InputDriver()->Library().FileVersion(), "4.2.0");
    // The shipped configuration: one PX-40 and one DX-160.
    ASSERT_NE(d.Output(), nullptr);
    ASSERT_NE(d.Input(), nullptr);
    EXPECT_STREQ(d.Output()->m_szModel, "PX-40");
    EXPECT_STREQ(d.Input()->m_szModel, "DX-160");
    EXPECT_EQ(d.Output()->GetClockName(-1), "40 MHz");
    EXPECT_EQ(d.Input()->GetClockName(-1), "40 MHz");
    EXPECT_EQ(d.Input()->m_nMemory, 1048576);
    // Release comes before the environment is restored.
    d.Release();
    if (previous)
        setenv("VARNEL_SIM_CONFIG_DIR", previous->c_str(), 1);
}

TEST(CBoardDiscovery, ConfigurationFilesAreReadOnlyWhenRegularAndSmall)
{
    // Each driver ignores a configuration that is a FIFO (which would block
    // it), a device (which never ends) or larger than a configuration can be,
    // and has its one default board.
    struct Case {
        // Label used to identify a failing case in the results.
        const char* szName;
        // Creates the unusable file at the given path.
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0600); }},
        {"/dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"too large",
         [](const std::string& p) {
             // Past the 1 MiB a configuration file may hold.
             std::ofstream(p) << "[Driver]\nBoards=3\n" << std::string(1 << 20, ';');
         }},
    };
    for (const Case& c : cases) {
        CSimRig::COptions o;
        o.bWriteIni = false;
        CSimRig rig(o);
        // The same maker runs for both configuration names, so both drivers face the same kind of
        // file.
        c.make(rig.m_dir.File("PATTRIX.INC"));
        c.make(rig.m_dir.File("SORELSCP.INC"));
        // Discovery runs through RunInChild with the argument 10; the lambda's returned text is
        // the problem, and an empty text means success.
        const std::string problem = RunInChild(
            [&] {
                CBoardDiscovery& d = rig.Discover();
                // Any count other than one board per driver is reported as text. If the oversized
                // file were read, its Boards=3 would make this "boards 3 and 3".
                if (d.OutputBoardsFound() != 1 || d.InputBoardsFound() != 1)
                    return "boards " + std::to_string(d.OutputBoardsFound()) + " and " +
                           std::to_string(d.InputBoardsFound());
                return std::string();
            },
            10);
        EXPECT_EQ(problem, "") << c.szName;
    }
}
