/*
 * Wraps one driver shared library loaded through the platform layer. Open builds the path from the
 * absolute driver directory and loads the library once; Find looks symbols up in it; the
 * destructor frees it. FileVersion resolves the library's name through symbolic links and returns
 * the suffix that follows the name.
 */
#include "boards/CDriverLibrary.h"

#include <filesystem>

#include "platform/IPlatform.h"

namespace varnel {

CDriverLibrary::~CDriverLibrary()
{
    if (m_hLibrary)
        Platform().FreeLibrary(m_hLibrary);
}

bool CDriverLibrary::Open(const std::string& fileName)
{
    // A second Open, even with another file name, keeps the library already loaded.
    if (m_hLibrary)
        return true;
    const std::string dir = Platform().DriverDirectory();
    // No folder means demonstration mode; a relative one would depend on the
    // working directory, which drivers are never loaded from.
    if (dir.empty() || dir[0] != '/')
        return false;
    m_strPath = dir + "/" + fileName;
    m_hLibrary = Platform().LoadLibrary(m_strPath);
    return m_hLibrary != nullptr;
}

void* CDriverLibrary::Find(const char* name) const
{
    return m_hLibrary ? Platform().GetProcAddress(m_hLibrary, name) : nullptr;
}

std::string CDriverLibrary::FileVersion() const
{
    return FileVersionOf(m_strPath);
}

std::string CDriverLibrary::FileVersionOf(const std::string& path)
{
    std::error_code ec;
    // canonical follows every symbolic link; a missing file sets ec and gives an empty version.
    const std::filesystem::path real = std::filesystem::canonical(path, ec);
    if (ec)
        return {};
    const std::string name = real.filename().string();
    const std::string stem = std::filesystem::path(path).filename().string() + ".";
    // The resolved name must be longer than the given name plus a dot and start with it. For
    // example, libx.so resolving to libx.so.3.1 gives "3.1", while a name resolving to itself
    // gives an empty version.
    if (name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0)
        return {};
    return name.substr(stem.size());
}

} // namespace varnel
