// libzip, loaded when a sigrok session (.sr) is first read or written.
//
// Loading libzip at start-up costs varnel-cli more than a compare of ten
// million samples (the dynamic loader relocates libzip and the crypto
// library it brings in for every run), and most commands never touch a
// session file. The functions the session reader and writer call are
// defined here instead: the first call opens the library and each function
// calls the library's own. The program is linked --as-needed, so that libzip
// is no longer loaded with it.
#include <dlfcn.h>
#include <zip.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

void* Library()
{
    static void* const handle = [] {
        void* h = dlopen(VARNEL_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            std::fprintf(stderr, "varnel-cli: sigrok session files need %s: %s\n", VARNEL_LIBZIP_SONAME, dlerror());
            std::exit(2);
        }
        return h;
    }();
    return handle;
}

// Calls the library's function name (of the type of Fn, its declaration in
// zip.h) with the arguments.
template <auto Fn, class... Args> auto Call(const char* name, Args... args)
{
    static const auto real = [name] {
        void* symbol = dlsym(Library(), name);
        if (!symbol) {
            std::fprintf(stderr, "varnel-cli: %s has no %s\n", VARNEL_LIBZIP_SONAME, name);
            std::exit(2);
        }
        return reinterpret_cast<decltype(Fn)>(symbol);
    }();
    return real(args...);
}

} // namespace

extern "C" {

int zip_close(zip_t* a)
{
    return Call<&zip_close>("zip_close", a);
}
void zip_discard(zip_t* a)
{
    Call<&zip_discard>("zip_discard", a);
}
void zip_error_fini(zip_error_t* a)
{
    Call<&zip_error_fini>("zip_error_fini", a);
}
void zip_error_init(zip_error_t* a)
{
    Call<&zip_error_init>("zip_error_init", a);
}
void zip_error_init_with_code(zip_error_t* a, int b)
{
    Call<&zip_error_init_with_code>("zip_error_init_with_code", a, b);
}
void zip_error_set(zip_error_t* a, int b, int c)
{
    Call<&zip_error_set>("zip_error_set", a, b, c);
}
const char* zip_error_strerror(zip_error_t* a)
{
    return Call<&zip_error_strerror>("zip_error_strerror", a);
}
zip_int64_t zip_error_to_data(const zip_error_t* a, void* b, zip_uint64_t c)
{
    return Call<&zip_error_to_data>("zip_error_to_data", a, b, c);
}
int zip_fclose(zip_file_t* a)
{
    return Call<&zip_fclose>("zip_fclose", a);
}
zip_int64_t zip_file_add(zip_t* a, const char* b, zip_source_t* c, zip_flags_t d)
{
    return Call<&zip_file_add>("zip_file_add", a, b, c, d);
}
const char* zip_file_strerror(zip_file_t* a)
{
    return Call<&zip_file_strerror>("zip_file_strerror", a);
}
zip_file_t* zip_fopen_index(zip_t* a, zip_uint64_t b, zip_flags_t c)
{
    return Call<&zip_fopen_index>("zip_fopen_index", a, b, c);
}
zip_int64_t zip_fread(zip_file_t* a, void* b, zip_uint64_t c)
{
    return Call<&zip_fread>("zip_fread", a, b, c);
}
zip_error_t* zip_get_error(zip_t* a)
{
    return Call<&zip_get_error>("zip_get_error", a);
}
zip_int64_t zip_name_locate(zip_t* a, const char* b, zip_flags_t c)
{
    return Call<&zip_name_locate>("zip_name_locate", a, b, c);
}
zip_t* zip_open(const char* a, int b, int* c)
{
    return Call<&zip_open>("zip_open", a, b, c);
}
zip_t* zip_open_from_source(zip_source_t* a, int b, zip_error_t* c)
{
    return Call<&zip_open_from_source>("zip_open_from_source", a, b, c);
}
int zip_set_file_compression(zip_t* a, zip_uint64_t b, zip_int32_t c, zip_uint32_t d)
{
    return Call<&zip_set_file_compression>("zip_set_file_compression", a, b, c, d);
}
zip_source_t* zip_source_buffer(zip_t* a, const void* b, zip_uint64_t c, int d)
{
    return Call<&zip_source_buffer>("zip_source_buffer", a, b, c, d);
}
void zip_source_free(zip_source_t* a)
{
    Call<&zip_source_free>("zip_source_free", a);
}
zip_source_t* zip_source_function(zip_t* a, zip_source_callback b, void* c)
{
    return Call<&zip_source_function>("zip_source_function", a, b, c);
}
zip_source_t* zip_source_function_create(zip_source_callback a, void* b, zip_error_t* c)
{
    return Call<&zip_source_function_create>("zip_source_function_create", a, b, c);
}
zip_int64_t zip_source_seek_compute_offset(zip_uint64_t a, zip_uint64_t b, void* c, zip_uint64_t d, zip_error_t* e)
{
    return Call<&zip_source_seek_compute_offset>("zip_source_seek_compute_offset", a, b, c, d, e);
}
int zip_stat_index(zip_t* a, zip_uint64_t b, zip_flags_t c, zip_stat_t* d)
{
    return Call<&zip_stat_index>("zip_stat_index", a, b, c, d);
}
void zip_stat_init(zip_stat_t* a)
{
    Call<&zip_stat_init>("zip_stat_init", a);
}
const char* zip_strerror(zip_t* a)
{
    return Call<&zip_strerror>("zip_strerror", a);
}

// Variadic: made here as the library makes it, a bit for each command up to
// the -1 that ends the list.
zip_int64_t zip_source_make_command_bitmap(zip_source_cmd_t first, ...)
{
    zip_int64_t bitmap = ZIP_SOURCE_MAKE_COMMAND_BITMASK(first);
    va_list commands;
    va_start(commands, first);
    for (int cmd = va_arg(commands, int); cmd >= 0; cmd = va_arg(commands, int))
        bitmap |= ZIP_SOURCE_MAKE_COMMAND_BITMASK(cmd);
    va_end(commands);
    return bitmap;
}

} // extern "C"
