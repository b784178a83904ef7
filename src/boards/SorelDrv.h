/* The input board driver library (libsorel_drv.so): its C ABI.
 *
 * Plain C, fixed-width types, no C++ across the boundary. Every operation is
 * listed once in SOREL_OPERATIONS(X) as X(result, name, parameters); the
 * list gives the function-pointer types the binding looks up by name and the
 * prototypes a driver (such as the simulated one in drivers/sim) exports.
 * a "w" argument is a 16-bit value: int16_t / uint16_t here. */
#ifndef VARNEL_SOREL_DRV_H
#define VARNEL_SOREL_DRV_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Tables laid out by hand: */
/* clang-format off */
#define SOREL_BOARD_TABLE_SIZE 128  /* board table passed to the configuration calls */
#define SOREL_CONFIG_NAME_SIZE 260  /* buffer of sorel_get_config_filename */
#define SOREL_INFO_SIZE 140         /* the information record */
#define SOREL_BOUNCE_SIZE 5120      /* the bus-mastering transfer buffer */

/* Operations the application calls. */
#define SOREL_OPERATIONS(X)                                                                          \
    X(int16_t, sorel_read_config_file, (const char* name, uint8_t* table))                          \
    X(int16_t, sorel_get_config_filename, (char* buffer))                                           \
    X(int16_t, sorel_set_records, (uint8_t * table, int16_t record, uint16_t segment, uint16_t index, \
                                   int16_t a, int16_t b))                                            \
    X(int16_t, sorel_set_independant_operation, (int16_t on))                                       \
    X(int16_t, sorel_driver_initialize, (uint8_t * table, int16_t option))                          \
    X(int16_t, sorel_select_board, (int16_t board))                                                 \
    X(int16_t, sorel_get_driver_info_structure, (void** p1, void** p2, void** p3, void** p4, int32_t* size)) \
    X(int16_t, sorel_get_driver_info, (uint8_t * record))                                           \
    X(int16_t, sorel_detect_multiple_record, (void))                                                \
    X(int16_t, sorel_initialize_start_capture, (int16_t mode))                                      \
    X(int16_t, sorel_power_control, (int16_t mode))                                                 \
    X(int16_t, sorel_multiple_record, (int16_t on))                                                 \
    X(int16_t, sorel_multiple_record_acquisitions, (uint16_t count))                                \
    X(int16_t, sorel_set_ext_clock_variables, (int16_t width, int16_t delay, float rate))           \
    X(int16_t, sorel_capture_mode, (int16_t mode, int16_t rate, int16_t unit))                      \
    X(int16_t, sorel_input_control, (int16_t a, int16_t b, int16_t c, int16_t range))               \
    X(int16_t, sorel_delay_trigger_32, (int16_t mode, const int32_t* pretrigger, int32_t* result))  \
    X(int16_t, sorel_trigger_control, (int16_t source, int16_t b, int16_t c, int16_t slope,         \
                                       int16_t level, int32_t depth))                                \
    X(int16_t, sorel_start_capture, (int16_t autoTrigger))                                          \
    X(int16_t, sorel_board_start_capture, (int16_t board, int16_t autoTrigger))                     \
    X(int32_t, sorel_triggered, (void))                                                             \
    X(int32_t, sorel_busy, (void))                                                                  \
    X(int16_t, sorel_force_capture, (int16_t source))                                               \
    X(int16_t, sorel_board_force_capture, (int16_t board))                                          \
    X(int16_t, sorel_abort_capture, (int16_t source))                                               \
    X(int16_t, sorel_board_abort_capture, (int16_t board))                                          \
    X(int32_t, sorel_trigger_address, (void))                                                       \
    X(int16_t, sorel_need_ram, (int16_t on))                                                        \
    X(uint16_t, sorel_mem_read_single, (int32_t address))                                           \
    X(uint16_t, sorel_mem_read_chan_a, (int32_t address))                                           \
    X(uint16_t, sorel_mem_read_chan_b, (int32_t address))                                           \
    X(int16_t, sorel_transfer_buffer, (int32_t address, int16_t mode, void* buffer, int32_t count)) \
    X(int32_t, sorel_transfer_buffer_3, (int32_t address, int16_t mode, void* buffer, int32_t count))

/* Exports that are looked up but never called (about 110 of
 * them; these are the ones this implementation binds). */
#define SOREL_UNUSED_OPERATIONS(X)                 \
    X(int16_t, sorel_get_error_code, (void))        \
    X(int16_t, sorel_get_boards_found, (void))      \
    X(int16_t, sorel_memory_test, (void))           \
    X(int16_t, dx190_set_channel_mode, (int16_t mode)) \
    X(int16_t, dx210_set_channel_mode, (int16_t mode)) \
    X(void*, get_board_kernel_buffer, (void))

/* Exports a driver may add; the application uses them when present: the
 * board's name, whether the board samples at hz (1) or not (0; 0 Hz is the
 * external clock), whether it has the external (edge) trigger (1) or not. */
#define SOREL_OPTIONAL_OPERATIONS(X)                                       \
    X(int16_t, sorel_get_board_name, (char* buffer, int16_t size))          \
    X(int16_t, sorel_supports_rate, (double hz))                            \
    X(int16_t, sorel_supports_edge_trigger, (void))

/* clang-format on */

#define SOREL_DECLARE_TYPE(result, name, params) typedef result(*name##_fn) params;
SOREL_OPERATIONS(SOREL_DECLARE_TYPE)
SOREL_UNUSED_OPERATIONS(SOREL_DECLARE_TYPE)
SOREL_OPTIONAL_OPERATIONS(SOREL_DECLARE_TYPE)
#undef SOREL_DECLARE_TYPE

#ifdef __cplusplus
}
#endif

#endif
