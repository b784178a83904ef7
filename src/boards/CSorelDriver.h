#pragma once
#include <memory>

#include "boards/CDriverLibrary.h"
#include "boards/SorelDrv.h"

namespace varnel {

// The binding of the input board driver library: every operation
// looked up by name; a missing name leaves its entry empty. Callers go
// through DriverCall, which skips an empty entry with a zero result, so that
// sorel_transfer_buffer and sorel_multiple_record_acquisitions are skipped
// and sorel_transfer_buffer_3 yields 0 as the callers require (and any other
// missing operation is skipped instead of crashing).
class CSorelDriver {
public:
    static constexpr const char* FileName = "libsorel_drv.so";

    // Loads the library from the driver folder; nullptr when it does not load.
    static std::unique_ptr<CSorelDriver> Load();

    // Reads the configuration (or sets the default record), switches to
    // independent operation when a board was selected on the command line,
    // and initialises the driver. Returns the number of boards found (the
    // magnitude of a negative result), at most MaxBoards.
    int Initialize(int selectedBoard);

    static constexpr int MaxBoards = 16;

#define SOREL_DECLARE_ENTRY(result, name, params) name##_fn name = nullptr;
    SOREL_OPERATIONS(SOREL_DECLARE_ENTRY)
    SOREL_UNUSED_OPERATIONS(SOREL_DECLARE_ENTRY)
    SOREL_OPTIONAL_OPERATIONS(SOREL_DECLARE_ENTRY)
#undef SOREL_DECLARE_ENTRY

    const CDriverLibrary& Library() const
    {
        return m_library;
    }

private:
    CSorelDriver() = default;
    CDriverLibrary m_library;
};

} // namespace varnel
