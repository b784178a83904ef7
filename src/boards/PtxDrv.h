/* The output board driver library (libptxwin.so): its C ABI.
 *
 * Plain C, fixed-width types. PTX_OPERATIONS(X) lists each operation once as
 * X(result, name, parameters). a "w" argument is a 16-bit value. */
#ifndef VARNEL_PTX_DRV_H
#define VARNEL_PTX_DRV_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Tables laid out by hand: */
/* clang-format off */
#define PTX_BOARD_TABLE_SIZE 96   /* board table passed to the configuration calls */
/* Callers allocate this many chars and force the last one to '\0' after the call, because the
   driver's write carries no length. */
#define PTX_CONFIG_NAME_SIZE 260  /* buffer of ptx_get_config_filename */
/* Byte length of the settings record, which crosses the C boundary as a bare uint8_t pointer with
   no size. */
#define PTX_SETTINGS_SIZE 56      /* the settings record */
/* CPtxDriver::Initialize loops up to this count, clearing records 1 to 15 after setting record 0
   as the default. */
#define PTX_RECORD_COUNT 16       /* ptx_set_records numbers records 0 to 15 */

/* One X-macro list drives three expansions: the function-pointer typedefs below, CPtxDriver's
   member declarations, and its by-name binding. An operation added here is therefore typed,
   declared and looked up together. Each parameter list must stay parenthesised because it is
   pasted whole after the typedef name. Every line except the last needs its trailing backslash. */
#define PTX_OPERATIONS(X)                                                                            \
    X(int16_t, ptx_read_config_file, (const char* name, uint8_t* table))                            \
    X(int16_t, ptx_get_config_filename, (char* buffer))                                             \
    X(int16_t, ptx_set_records, (uint8_t * table, int16_t record, uint16_t segment, uint16_t index,  \
                                 int16_t zero))                                                      \
    X(int16_t, ptx_set_independent_operation, (int16_t on))                                         \
    X(int16_t, ptx_driver_initialize, (uint8_t * table, int16_t option))                            \
    X(int16_t, ptx_select_board, (int16_t board))                                                   \
    X(int16_t, ptx_get_driver_info, (uint8_t * record))                                             \
    X(int16_t, ptx_generate_mode, (int16_t mode, int16_t rate, int16_t unit))                       \
    X(int16_t, ptx_output_control, (int16_t a, int16_t b))                                          \
    X(int16_t, ptx_trigger_control, (int16_t source, int16_t slope, int16_t option, int16_t level)) \
    X(int16_t, ptx_ext_clock_ctrl_50ohm_on, (int16_t on))                                           \
    X(int16_t, ptx_ext_trig_ctrl_50ohm_on, (int16_t on))                                            \
    X(int16_t, ptx_set_sync_out, (int16_t choice))                                                  \
    X(int16_t, ptx_set_outer_loop_counter, (uint16_t count))                                        \
    X(int16_t, ptx_abort, (void))                                                                   \
    X(int16_t, ptx_load_pattern, (const void* data, int32_t bytes, int32_t repeat, int16_t last))   \
    X(int16_t, ptx_dump_data, (void))                                                               \
    X(int16_t, ptx_software_trigger, (void))

/* The fifteen exports that are looked up but never called. */
#define PTX_UNUSED_OPERATIONS(X)                          \
    X(int16_t, ptx_software_clock_pulse, (void))          \
    X(int16_t, ptx_get_boards_found, (void))              \
    X(int16_t, ptx_get_error_code, (void))                \
    X(int16_t, ptx_busy, (void))                          \
    X(int16_t, ptx_triggered, (void))                     \
    X(int16_t, ptx_set_range, (int16_t range))            \
    X(int16_t, ptx_set_filter_on, (int16_t on))           \
    X(int16_t, ptx_load_vram_from_buffer, (void))         \
    X(int16_t, ptx_gate_lc_ctrl_50ohm_on, (int16_t on))   \
    X(int16_t, ptx_internal_ctrl_50ohm_on, (int16_t on))  \
    X(int16_t, ptx_set_clock_level, (int16_t level))      \
    X(int16_t, ptx_generate_clock, (int16_t on))          \
    X(int16_t, ptx_force_pattern, (void))                 \
    X(int16_t, ptx_memory_test, (void))                   \
    X(int16_t, ptx_set_master_slave_mode, (int16_t mode))

/* clang-format on */

#define PTX_DECLARE_TYPE(result, name, params) typedef result(*name##_fn) params;
/* Each entry becomes typedef result (*name_fn) params, so ptx_abort_fn is int16_t (*)(void). The
   unused list is typed as well, so its exports can be bound like the rest. */
PTX_OPERATIONS(PTX_DECLARE_TYPE)
PTX_UNUSED_OPERATIONS(PTX_DECLARE_TYPE)
#undef PTX_DECLARE_TYPE

#ifdef __cplusplus
}
#endif

#endif
