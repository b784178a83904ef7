/*
 * Keeps the log file name and the last error line in one function-local static guarded by a mutex.
 * StartLog installs a libsigrok message callback so that libsigrok's messages pass through LogLine
 * with a "libsigrok: " prefix. StopLog puts back libsigrok's default handler and silences it.
 */
#include "SigrokLog.h"

#include <libsigrok/libsigrok.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace sorelsigrok {

namespace {

struct CLog {
    std::mutex mutex;
    std::string strFile;
    std::string strLastError;
};

CLog& Log()
{
    static CLog log;
    return log;
}

int OnSigrokMessage(void*, int level, const char* format, va_list args)
{
    // vsnprintf truncates longer messages to 1023 characters and always terminates the buffer.
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    LogLine(level, std::string("libsigrok: ") + text);
    return SR_OK;
}

} // namespace

void StartLog(const std::string& file, int level)
{
    {
        std::lock_guard<std::mutex> lock(Log().mutex);
        Log().strFile = file;
    }
    sr_log_loglevel_set(level);
    sr_log_callback_set(OnSigrokMessage, nullptr);
}

void StopLog()
{
    sr_log_callback_set_default();
    sr_log_loglevel_set(SR_LOG_NONE);
}

void LogLine(int level, const std::string& text)
{
    std::lock_guard<std::mutex> lock(Log().mutex);
    if (level == SR_LOG_ERR)
        Log().strLastError = text;
    if (Log().strFile.empty())
        return;
    // The file is opened and closed for each line while the mutex is held, so lines from different
    // threads never interleave. The "e" flag, a glibc extension, opens it close-on-exec.
    if (FILE* f = std::fopen(Log().strFile.c_str(), "ae")) {
        std::fprintf(f, "%s\n", text.c_str());
        std::fclose(f);
    }
}

std::string LastError()
{
    std::lock_guard<std::mutex> lock(Log().mutex);
    return Log().strLastError;
}

void ClearLastError()
{
    std::lock_guard<std::mutex> lock(Log().mutex);
    Log().strLastError.clear();
}

} // namespace sorelsigrok
