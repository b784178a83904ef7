#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/IProgress.h"

namespace varnel {

// Message box styles and answers, with the values the application's dialogs use.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_TYPEMASK = 0xF,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// What an open or save file dialog is asked to show.
struct CFileDialogRequest {
    bool bSave = false;
    std::string strTitle;
    // Filters as "Description|*.ext;*.ext2" entries, in order.
    std::vector<std::string> aFilters;
    int nFilterIndex = 0;       // 0-based filter selected at the start
    std::string strDefaultExt;  // without the dot
    std::string strInitialPath; // proposed file name, with or without folder
    // Save dialogs: offer the "Time Column" check box while the filter whose
    // index is nTimeColumnFilter is selected (-1: never).
    int nTimeColumnFilter = -1;
    bool bTimeColumn = false; // the check box's initial state
};

// What the user chose in a file dialog.
struct CFileDialogResult {
    std::string strPath;
    int nFilterIndex = 0;
    bool bTimeColumn = false;
};

// What the File Format dialog shows when a signal file of another width is
// opened: the file's name and header figures and the read option in force.
struct CFileFormatRequest {
    std::string strTitle; // file name without folder
    int nSampleBits = 32;
    int nPostTrigger = 0;
    int nTriggerAddress = 0;
    int nSampleCount = 0;
    int nReadOption = 2; // 1 multiplexed, 2 straight sign extended, 3 straight zero filled
};

// The user's choice in the File Format dialog.
struct CFileFormatChoice {
    int nStart = 0; // first stored sample read
    int nEnd = 0;   // one past the last stored sample read
    int nStartBit = 0;
    int nWidth = 32;
    int nReadOption = 2;
};

// The services the core asks of its surroundings: questions to the user and
// the operating-system facilities that tests must be able to replace. The GUI
// installs a Qt-backed implementation, the command-line front end a console
// one and the tests a scripted fake. Core code reaches it through Platform().
class IPlatform {
public:
    virtual ~IPlatform() = default;

    // --- questions and notices to the user --------------------------------
    virtual int MessageBox(const std::string& text, unsigned style = MB_OK) = 0;
    virtual std::optional<CFileDialogResult> AskFileName(const CFileDialogRequest& request) = 0;
    // The File Format dialog; nullopt when cancelled.
    virtual std::optional<CFileFormatChoice> AskFileFormat(const CFileFormatRequest& request) = 0;
    virtual std::unique_ptr<IProgress> CreateProgress(bool bShowClose) = 0;
    virtual void Beep() = 0;
    // Context help: shows the help topic (0: the contents of the manual).
    virtual void ShowHelpTopic(int topic) = 0;

    // --- time --------------------------------------------------------------
    virtual uint32_t GetTickCount() = 0; // milliseconds, wraps
    virtual void Sleep(uint32_t ms) = 0;

    // --- per-user profile (integers and texts by section and key) ---------
    virtual int GetProfileInt(const std::string& section, const std::string& key, int nDefault) = 0;
    virtual void WriteProfileInt(const std::string& section, const std::string& key, int value) = 0;
    virtual std::string GetProfileString(const std::string& section, const std::string& key) = 0;
    virtual void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) = 0;

    // --- the clipboard: a private block and the same data as text --------
    // Empties the clipboard and puts the block on it under format, with
    // text (UTF-8) beside it for other programs when it is not empty.
    virtual void SetClipboardBlock(const std::string& format, const std::vector<uint8_t>& data,
                                   const std::string& text) = 0;
    virtual std::optional<std::vector<uint8_t>> GetClipboardBlock(const std::string& format) = 0;
    // The clipboard's plain text, whoever put it there.
    virtual std::optional<std::string> GetClipboardText() = 0;
    // Whether the clipboard holds a block of format, or (kClipboardText) text,
    // without fetching it.
    virtual bool HasClipboardData(const std::string& format) = 0;
    static constexpr const char* kClipboardText = "text/plain";

    // --- run-time libraries -------------------------------------------------
    // The folder the driver libraries are loaded from: $VARNEL_DRIVER_DIR when
    // set (an empty value means "no drivers"), else the driver folder the
    // profile names (CDriverFolders) in drivers/ beside the program.
    virtual std::string DriverDirectory() = 0;
    // Loads a library by full path; nullptr when it does not load.
    virtual void* LoadLibrary(const std::string& path) = 0;
    virtual void* GetProcAddress(void* library, const char* name) = 0;
    virtual void FreeLibrary(void* library) = 0;

    // --- files ---------------------------------------------------------------
    // Creates a new, empty file only the user may read and write, in the
    // temporary folder, named prefix + unique part. Returns its path, or an
    // empty string on failure.
    virtual std::string CreateTempFile(const std::string& prefix) = 0;
    // Free bytes on the volume that holds path (or its folder); max on error.
    virtual uint64_t FreeDiskSpace(const std::string& path) = 0;
    // The root of the volume that holds path (or would hold it): the mount
    // point of its file system. The name messages about free space show.
    virtual std::string VolumeRoot(const std::string& path) = 0;
    virtual bool OpenDocument(const std::string& path) = 0;
    // The system's text for an error number (errno).
    virtual std::string ErrorText(int error) = 0;
    // The folder that holds the running program.
    virtual std::string ApplicationDirectory() = 0;

    // --- file writes (every save writes through these) ---------------------
    // Opens a new file without a name in the folder dir for reading and
    // writing, only the user's (O_TMPFILE); it vanishes when closed unless it
    // was linked into the folder. -1 with errno set on failure; EOPNOTSUPP,
    // EISDIR or EINVAL when the folder's file system has no such files.
    virtual int CreateUnnamedFile(const std::string& dir) = 0;
    // Writes up to n bytes at offset of the open file fd (pwrite(2)). The
    // bytes written, or -1 with errno set.
    virtual int64_t WriteFile(int fd, const void* data, size_t n, int64_t offset) = 0;
};

// The installed platform. Before anything is installed this is a console
// platform that prints messages to standard error.
IPlatform& Platform();
// Installs a platform and returns the previous one (not owned).
IPlatform* SetPlatform(IPlatform* platform);

// Installs a platform for the lifetime of the scope.
class CPlatformScope {
public:
    explicit CPlatformScope(IPlatform& platform) : m_pPrevious(SetPlatform(&platform)) {}
    ~CPlatformScope() { SetPlatform(m_pPrevious); }
    CPlatformScope(const CPlatformScope&) = delete;
    CPlatformScope& operator=(const CPlatformScope&) = delete;

private:
    IPlatform* m_pPrevious;
};

} // namespace varnel
