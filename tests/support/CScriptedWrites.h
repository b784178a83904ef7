#pragma once
#include "support/CFakePlatform.h"

namespace varnel::test {

// Scripts the file writes of the fake platform (a full disk, a file system
// without unnamed files, a look at the state before every write) for the
// lifetime of the scope, and puts back the script before it on leaving.
class CScriptedWrites {
public:
    CScriptedWrites(CFakePlatform& platform, CFakePlatform::CWriteScript script);
    ~CScriptedWrites();
    CScriptedWrites(const CScriptedWrites&) = delete;
    CScriptedWrites& operator=(const CScriptedWrites&) = delete;

    // The disk takes bytes more bytes, then is full (error).
    static CFakePlatform::CWriteScript DiskFullAfter(int64_t bytes, int error = ENOSPC);
    // The file systems have no unnamed files.
    static CFakePlatform::CWriteScript NoUnnamedFiles();
    // watch is called before every write.
    static CFakePlatform::CWriteScript BeforeEveryWrite(std::function<void()> watch);

private:
    CFakePlatform& m_platform;
    CFakePlatform::CWriteScript m_previous;
};

} // namespace varnel::test
