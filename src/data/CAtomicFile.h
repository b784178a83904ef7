#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/CFileDescriptor.h"

namespace varnel {

// Replaces a file only when its new contents are complete, so a failed or
// interrupted save, or a full disk, never loses the user's file.
//
// A target reached through symbolic links is resolved first: the file the
// links lead to is replaced and the links stay links. The data goes to a new
// file in that file's folder (so the final rename cannot cross a volume):
// - an unnamed file (O_TMPFILE) where the file system has them, given a name
//   only in Commit, so a save that is killed leaves nothing behind;
// - else a hidden file ".varnel-XXXXXX" beside the target, removed when the
//   save fails (a killed save leaves it). Both names are short, so a target
//   name of any allowed length can be saved.
// Commit gives the new file the replaced file's owner and group (when the
// process may) and permissions, or the user's default ones for a new
// target, flushes it and renames it over the target.
//
// A writable file in a folder that takes no new file is written in place: the
// data is kept in the temporary folder until Commit, which checks that the
// volume has room for the growth and only then copies it over the file. That
// copy is not atomic (a crash during it leaves old and new bytes mixed), so
// Open warns through the platform's message before anything is written.
class CAtomicFile {
public:
    explicit CAtomicFile(std::string target);
    ~CAtomicFile();
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // Starts the new file. FALSE (Error() set) when the target is
    // write-protected or nothing can be written for it.
    bool Open();
    bool IsOpen() const { return m_fd.IsOpen(); }

    // Writes n bytes at the offset. Any failed write makes Commit fail.
    bool WriteAt(const void* data, size_t n, int64_t offset);
    // Writes n bytes at the end of what was written so far.
    bool Append(const void* data, size_t n);
    // Starts writing what is written so far to the disk without waiting for
    // it (WriteAt does so every few megabytes), so that Commit waits less.
    void StartWriteback();
    // Bytes from 0 to the furthest byte written.
    int64_t Size() const { return m_nSize; }

    // Puts the new contents in place of the target. FALSE, target untouched
    // and the new file removed, on any failure.
    bool Commit();
    // Drops the new file; the target stays as it was.
    void Discard();

    const std::string& Target() const { return m_strTarget; }
    // errno of the first failure, 0 if none.
    int Error() const { return m_nError; }

    // Writes all of n bytes to fd at offset, retrying short writes. FALSE
    // with errno set when the system refuses.
    static bool WriteAll(int fd, const void* data, size_t n, int64_t offset);
    // Copies the whole of the open file fd onto target, atomically. FALSE
    // with *error set (errno) on failure; the target is then unchanged.
    static bool CopyTo(int fd, const std::string& target, int* error);

private:
    // How the new contents reach the target.
    enum class Way { Unnamed, Named, InPlace };

    void Fail(int error);
    bool OpenNamed(const std::string& dir);
    bool WritableInPlace() const;
    bool OpenStaged();
    bool KeepAttributes();
    void LinkIntoPlace(const std::string& dir);
    void RenameIntoPlace();
    void CopyInPlace();
    // Copies file from (from its start to its end) to file to; the bytes
    // copied, or -1 with errno set.
    static int64_t CopyFile(int from, int to);

    std::string m_strTarget;
    std::string m_strPath; // the target with its links resolved
    std::string m_strTemp; // the new file's name while it has one
    CFileDescriptor m_fd;
    Way m_nWay = Way::Unnamed;
    int64_t m_nSize = 0;
    int64_t m_nUnsynced = 0; // bytes written since the last StartWriteback
    int m_nError = 0;
};

} // namespace varnel
