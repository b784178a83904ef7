// Fuzzes the simulated drivers' configuration reader: the input (an
// in-memory file) is read as SORELSCP.INC and as PATTRIX.INC through the
// drivers' own calls, each driver is initialised from it and every board it
// then reports is selected and described. The drivers and their bench are
// compiled into this target (see CMakeLists.txt).
#include <cstdint>
#include <vector>

#include "CMemoryFile.h"
#include "boards/PtxDrv.h"
#include "boards/SorelDrv.h"

#define FUZZ_DECLARE(result, name, params) extern "C" result name params;
SOREL_OPERATIONS(FUZZ_DECLARE)
PTX_OPERATIONS(FUZZ_DECLARE)
#undef FUZZ_DECLARE

using namespace varnel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CMemoryFile input("varnel-fuzz-inc");
    if (!input.Write(data, size))
        return 0;
    const char* path = input.Path().c_str();
    // Tables and records exactly as large as the application passes them.
    std::vector<uint8_t> sorelTable(SOREL_BOARD_TABLE_SIZE), ptxTable(PTX_BOARD_TABLE_SIZE);
    std::vector<uint8_t> settings(PTX_SETTINGS_SIZE);

    sorel_read_config_file(path, sorelTable.data());
    const int inputs = sorel_driver_initialize(sorelTable.data(), 0);
    for (int b = 1; b <= inputs; ++b) {
        if (sorel_select_board(static_cast<int16_t>(b)) != 0)
            continue;
        void* p[4] = {};
        int32_t infoSize = 0;
        sorel_get_driver_info_structure(&p[0], &p[1], &p[2], &p[3], &infoSize);
        if (infoSize <= 0)
            continue;
        std::vector<uint8_t> record(static_cast<size_t>(infoSize));
        sorel_get_driver_info(record.data());
    }

    ptx_read_config_file(path, ptxTable.data());
    const int outputs = ptx_driver_initialize(ptxTable.data(), 0);
    for (int b = 1; b <= outputs; ++b)
        if (ptx_select_board(static_cast<int16_t>(b)) == 0)
            ptx_get_driver_info(settings.data());
    return 0;
}
