#pragma once
#include <memory>

#include "boards/CDriverLibrary.h"
#include "boards/PtxDrv.h"

namespace varnel {

// The binding of the output board driver library: every operation
// looked up by name; a missing name leaves its entry empty. The application calls
// every operation as bound; callers go through DriverCall, which skips an
// empty entry with a zero result instead of crashing.
class CPtxDriver {
public:
    static constexpr const char* FileName = "libptxwin.so";

    // Loads the library from the driver folder; nullptr when it does not load.
    static std::unique_ptr<CPtxDriver> Load();

    // Reads the configuration (or sets the default record), switches to
    // independent operation when a board was selected on the command line,
    // and initialises the driver. Returns the number of boards found (the
    // magnitude of a negative result), at most MaxBoards.
    int Initialize(int selectedBoard);

    static constexpr int MaxBoards = 16;

#define PTX_DECLARE_ENTRY(result, name, params) name##_fn name = nullptr;
    PTX_OPERATIONS(PTX_DECLARE_ENTRY)
    PTX_UNUSED_OPERATIONS(PTX_DECLARE_ENTRY)
#undef PTX_DECLARE_ENTRY

    const CDriverLibrary& Library() const
    {
        return m_library;
    }

private:
    CPtxDriver() = default;
    CDriverLibrary m_library;
};

} // namespace varnel
