/*
 * Installs a write script on the fake platform for one scope: the constructor swaps the new script
 * in and keeps the one SetWriteScript hands back, the destructor swaps that one back, and each
 * static helper builds a script with a single setting.
 */
#include "support/CScriptedWrites.h"

namespace varnel::test {

CScriptedWrites::CScriptedWrites(CFakePlatform& platform, CFakePlatform::CWriteScript script)
    : m_platform(platform), m_previous(platform.SetWriteScript(std::move(script)))
{
}

CScriptedWrites::~CScriptedWrites()
{
    m_platform.SetWriteScript(std::move(m_previous));
}

CFakePlatform::CWriteScript CScriptedWrites::DiskFullAfter(int64_t bytes, int error)
{
    CFakePlatform::CWriteScript script;
    script.nBytesLeft = bytes;
    script.nError = error;
    return script;
}

CFakePlatform::CWriteScript CScriptedWrites::NoUnnamedFiles()
{
    CFakePlatform::CWriteScript script;
    script.bNoUnnamedFiles = true;
    return script;
}

CFakePlatform::CWriteScript CScriptedWrites::BeforeEveryWrite(std::function<void()> watch)
{
    CFakePlatform::CWriteScript script;
    script.fnBeforeWrite = std::move(watch);
    return script;
}

} // namespace varnel::test
