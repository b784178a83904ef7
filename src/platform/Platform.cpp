/*
 * The installed platform is one pointer. Until SetPlatform installs one, Platform() falls back to
 * a function-local static console platform.
 */
#include "platform/CConsolePlatform.h"

namespace varnel {

namespace {
IPlatform* g_pPlatform = nullptr;
}

IPlatform& Platform()
{
    if (!g_pPlatform) {
        static CConsolePlatform console;
        g_pPlatform = &console;
    }
    return *g_pPlatform;
}

IPlatform* SetPlatform(IPlatform* platform)
{
    IPlatform* previous = g_pPlatform;
    g_pPlatform = platform;
    return previous;
}

} // namespace varnel
