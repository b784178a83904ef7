/*
 * Loads the output board driver library and binds each listed export by name. It then reads the
 * driver's configuration, or writes a default board table, before initialising the driver and
 * counting the boards it found.
 */
#include "boards/CPtxDriver.h"

#include <cstdlib>

namespace varnel {

std::unique_ptr<CPtxDriver> CPtxDriver::Load()
{
    std::unique_ptr<CPtxDriver> driver(new CPtxDriver);
    if (!driver->m_library.Open(FileName))
        return nullptr;
// Each list entry expands to one assignment: the export is found by its own name and cast to its
// typedef. Both lists are bound, including the operations that are never called.
#define PTX_BIND_ENTRY(result, name, params) driver->name = reinterpret_cast<name##_fn>(driver->m_library.Find(#name));
    PTX_OPERATIONS(PTX_BIND_ENTRY)
    PTX_UNUSED_OPERATIONS(PTX_BIND_ENTRY)
#undef PTX_BIND_ENTRY
    return driver;
}

int CPtxDriver::Initialize(int selectedBoard)
{
    uint8_t table[PTX_BOARD_TABLE_SIZE] = {};
    char name[PTX_CONFIG_NAME_SIZE] = {};
    DriverCall(ptx_get_config_filename, name);
    // Forces a terminator whatever the driver wrote into the buffer.
    name[sizeof name - 1] = '\0';
    // The result is read as a signed 16-bit value, so a negative return selects the default
    // records.
    if (static_cast<int16_t>(DriverCall(ptx_read_config_file, name, table)) < 0) {
        // No configuration file: record 0 at (0xD200, 0x300), the others empty.
        DriverCall(ptx_set_records, table, 0, 0xD200, 0x300, 0);
        // Records 1 to PTX_RECORD_COUNT - 1 are cleared to zero segment and index.
        for (int record = 1; record < PTX_RECORD_COUNT; ++record)
            DriverCall(ptx_set_records, table, record, 0, 0, 0);
    }
    if (selectedBoard != 0)
        DriverCall(ptx_set_independent_operation, 1);
    int found = DriverCall(ptx_driver_initialize, table, 0);
    found = std::abs(found);
    return found > MaxBoards ? MaxBoards : found;
}

} // namespace varnel
