/*
 * Loads the input board driver library and binds the called, unused and optional exports by name.
 * Optional exports a driver lacks stay empty. It then initialises the driver from its
 * configuration file, or from one default record when the file gives nothing.
 */
#include "boards/CSorelDriver.h"

#include <cstdlib>
#include <cstring>

namespace varnel {

std::unique_ptr<CSorelDriver> CSorelDriver::Load()
{
    std::unique_ptr<CSorelDriver> driver(new CSorelDriver);
    if (!driver->m_library.Open(FileName))
        return nullptr;
#define SOREL_BIND_ENTRY(result, name, params)                                                                         \
    driver->name = reinterpret_cast<name##_fn>(driver->m_library.Find(#name));
    SOREL_OPERATIONS(SOREL_BIND_ENTRY)
    SOREL_UNUSED_OPERATIONS(SOREL_BIND_ENTRY)
    SOREL_OPTIONAL_OPERATIONS(SOREL_BIND_ENTRY)
#undef SOREL_BIND_ENTRY
    return driver;
}

int CSorelDriver::Initialize(int selectedBoard)
{
    uint8_t table[SOREL_BOARD_TABLE_SIZE] = {};
    char name[SOREL_CONFIG_NAME_SIZE] = {};
    DriverCall(sorel_get_config_filename, name);
    name[sizeof name - 1] = '\0'; // whatever the driver wrote, the name ends here
    // A result of zero or a negative 16-bit value both fall back to the default: record 1 at
    // segment 0xD200, index 0x200.
    if (static_cast<int16_t>(DriverCall(sorel_read_config_file, name, table)) <= 0)
        DriverCall(sorel_set_records, table, 1, 0xD200, 0x200, 0, 0);
    if (selectedBoard != 0)
        DriverCall(sorel_set_independant_operation, 1);
    // driver_initialize receives the table filled by whichever branch ran, after independent
    // operation has been requested.
    int found = DriverCall(sorel_driver_initialize, table, 0);
    found = std::abs(found);
    return found > MaxBoards ? MaxBoards : found;
}

} // namespace varnel
