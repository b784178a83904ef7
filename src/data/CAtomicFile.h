#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace varnel {

// Replaces a file only when its new contents are complete. The data goes to a
// new file beside the target (same folder, so the final rename cannot cross a
// volume); Commit flushes it and renames it over the target. Until then the
// target keeps its old contents, so a failed or interrupted save, or a full
// disk, never loses the user's file. A file that is destroyed without Commit
// removes its partial data.
class CAtomicFile {
public:
    explicit CAtomicFile(std::string target);
    ~CAtomicFile();
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // Creates the new file beside the target. FALSE (Error() set) when the
    // target is write-protected or the folder does not take a new file.
    bool Open();
    bool IsOpen() const { return m_fd >= 0; }

    // Writes n bytes at the offset. Any failed write makes Commit fail.
    bool WriteAt(const void* data, size_t n, int64_t offset);
    // Writes n bytes at the end of what was written so far.
    bool Append(const void* data, size_t n);
    // Bytes from 0 to the furthest byte written.
    int64_t Size() const { return m_nSize; }

    // Flushes the new file, gives it the target's permissions (or the
    // user's default ones for a new target) and renames it over the target.
    // FALSE, target untouched and the new file removed, on any failure.
    bool Commit();
    // Drops the new file; the target stays as it was.
    void Discard();

    const std::string& Target() const { return m_strTarget; }
    const std::string& TempPath() const { return m_strTemp; }
    // errno of the first failure, 0 if none.
    int Error() const { return m_nError; }

    // Writes all of n bytes to fd at offset, retrying short writes. FALSE
    // with errno set when the system refuses.
    static bool WriteAll(int fd, const void* data, size_t n, int64_t offset);
    // Copies the whole of the open file fd onto target, atomically. FALSE
    // with *error set (errno) on failure; the target is then unchanged.
    static bool CopyTo(int fd, const std::string& target, int* error);

    // Test hook: called before every write with the bytes written so far;
    // returning FALSE makes the write fail with ENOSPC, as a full disk would.
    static std::function<bool(int64_t)>& WriteHook();

private:
    void Fail(int error);

    std::string m_strTarget;
    std::string m_strTemp;
    int m_fd = -1;
    int64_t m_nSize = 0;
    int64_t m_nWritten = 0;
    int m_nError = 0;
};

} // namespace varnel
