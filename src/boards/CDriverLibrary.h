#pragma once
#include <string>

namespace varnel {

// Calls a bound driver operation; an empty entry (a name the library does
// not export) is skipped and yields a zero result.
template <typename R, typename... P, typename... A> inline R DriverCall(R (*fn)(P...), A... args)
{
    if (!fn)
        return R();
    return fn(static_cast<P>(args)...);
}

// A driver library loaded through the platform seam from the driver folder
// (Platform().DriverDirectory()) only, never from the working directory or
// the system's search path; freed at destruction.
class CDriverLibrary {
public:
    CDriverLibrary() = default;
    ~CDriverLibrary();
    CDriverLibrary(const CDriverLibrary&) = delete;
    CDriverLibrary& operator=(const CDriverLibrary&) = delete;

    // Loads fileName from the driver folder; FALSE when there is no folder
    // (demonstration mode), the folder is not absolute or the file does not
    // load.
    bool Open(const std::string& fileName);
    bool IsOpen() const { return m_hLibrary != nullptr; }
    // The exported function of that name, or nullptr.
    void* Find(const char* name) const;
    const std::string& Path() const { return m_strPath; }
    // The file version: the version suffix of the real file behind the
    // library's name (libptxwin.so -> libptxwin.so.2.10.0 gives "2.10.0"),
    // empty when there is none.
    std::string FileVersion() const;
    // The same for any library path.
    static std::string FileVersionOf(const std::string& path);

private:
    void* m_hLibrary = nullptr;
    std::string m_strPath;
};

} // namespace varnel
