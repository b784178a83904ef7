#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/CFileDescriptor.h"

namespace varnel {

class CAtomicFile;

// Changes to a file that is opened in place, kept apart from it until they
// are saved. The file (the base) is only ever read; a write copies the pages
// it touches into an unnamed temporary file and changes them there, so an
// unedited file costs no temporary disk and a killed process leaves nothing
// behind. Reads see the base with the changed pages laid over it.
class CPageOverlay {
public:
    static constexpr int PageBytes = 4096;

    // base: the open file the overlay lies over (not owned); size: its length.
    CPageOverlay(int base, int64_t size);
    CPageOverlay(const CPageOverlay&) = delete;
    CPageOverlay& operator=(const CPageOverlay&) = delete;

    // Opens the unnamed file for changed pages in the folder dir. FALSE (with
    // errno set) when the folder takes no new file.
    bool Create(const std::string& dir);
    bool IsCreated() const { return m_fd.IsOpen(); }

    // Reads n bytes at offset as they are now; got receives the bytes read
    // (fewer at the end of the data). FALSE when the system refuses a read.
    bool Read(void* dst, size_t n, int64_t offset, size_t* got) const;
    // Writes n bytes at offset into the changed pages; the data grows when
    // the write ends past it. FALSE when nothing could be written.
    bool Write(const void* src, size_t n, int64_t offset);
    // Writes the whole data as it is now into out from offset 0 on. FALSE on
    // a failed read or write (out then fails its Commit).
    bool CopyTo(CAtomicFile& out) const;

    bool IsModified() const { return !m_aSlots.empty(); }
    int64_t Size() const { return m_nSize; }
    // The changes are now part of the base (saved into it, or a new base of
    // the given size was opened): they are dropped.
    void Rebase(int base, int64_t size);

private:
    bool ReadPage(int64_t page, uint8_t* dst) const;
    bool ReadPiece(uint8_t* dst, size_t n, int64_t offset) const;

    int m_nBase;
    int64_t m_nBaseSize;
    int64_t m_nSize;
    CFileDescriptor m_fd;
    // page number of the data -> slot of the page in the unnamed file
    std::unordered_map<int64_t, int64_t> m_aSlots;
};

} // namespace varnel
