// Fuzzes the setup-file loader as a whole: Load reads the input (an
// in-memory file) as Open Setup does and Apply hands every key to the
// controller, both panes and the first output and input board (the simulated
// boards, through their setup participants); and the key lookup with a name
// taken from the input.
#include <cstdint>
#include <string>

#include "CMemoryFile.h"
#include "boards/CBoardDiscovery.h"
#include "boards/CInputBoardSetup.h"
#include "boards/COutputBoardSetup.h"
#include "data/CSetupFile.h"
#include "data/CSetupReader.h"
#include "support/CQuietPlatform.h"
#include "support/SetupFileFixtures.h"

using namespace varnel;

namespace {

// The open dialog answers with the input file; the boards are the simulated
// ones of this build.
class CFuzzPlatform : public CQuietPlatform {
public:
    std::optional<CFileDialogResult> AskFileName(const CFileDialogRequest&) override
    {
        return CFileDialogResult{m_strPath, 0, false};
    }
    std::string DriverDirectory() override { return VARNEL_DRIVER_OUTPUT_DIR; }
    std::string m_strPath;
};

// Everything a setup file reaches. The controller and panes start afresh
// for each input; the boards keep what earlier inputs set (resetting them
// would cost a second Apply per input), which only ever leaves them with
// settings inside their ranges.
struct CSystem {
    CFuzzPlatform platform;
    CPlatformScope scope{platform};
    CMemoryFile input{"varnel-fuzz-set"};
    CBoardDiscovery discovery;
    std::unique_ptr<COutputBoardSetup> pOutput;
    std::unique_ptr<CInputBoardSetup> pInput;

    CSystem()
    {
        platform.m_strPath = input.Path();
        discovery.Run(0, 0);
        if (discovery.Output())
            pOutput = std::make_unique<COutputBoardSetup>(*discovery.Output());
        if (discovery.Input())
            pInput = std::make_unique<CInputBoardSetup>(*discovery.Input());
    }
};

// Names from the input itself: its first line as section and key (Load and
// Apply look up every name the application reads).
void LookUpInputNames(const std::string& text)
{
    CSetupReader reader(text);
    if (!reader.IsValid())
        return;
    int value = 0;
    const std::string line = text.substr(0, text.find('\n'));
    reader.Find(line, line, &value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CSystem s;
    const std::string text(reinterpret_cast<const char*>(data), size);
    LookUpInputNames(text);
    if (!s.input.Write(data, size))
        return 0;
    test::CSetupSystem system;
    std::string path;
    CSetupFile::Load(path, system.With(s.pOutput.get(), s.pInput.get()));
    return 0;
}
