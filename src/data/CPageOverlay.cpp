/*
 * Presents a base file with writes layered over it, without changing the base. The first write to
 * a page copies the whole page into the next slot of an unnamed scratch file, and m_aSlots maps
 * page numbers to slots. Reads take changed pages from the scratch file and all others from the
 * base, with bytes beyond the base reading 0. m_nSize grows to the end of the furthest write.
 * CopyTo streams the merged result into a CAtomicFile, and Rebase starts over on a new base.
 */
#include "data/CPageOverlay.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "data/CAtomicFile.h"

namespace varnel {

namespace {

// Reads up to n bytes at offset; what lies past the end of the file reads 0.
bool ReadZeroFilled(int fd, uint8_t* dst, size_t n, int64_t offset)
{
    size_t done = 0;
    // pread may return fewer bytes than asked, or fail with EINTR, so the loop continues until it
    // has n bytes, hits an error or reaches end of file.
    while (done < n) {
        const ssize_t r = pread(fd, dst + done, n - done, static_cast<off_t>(offset + int64_t(done)));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return false;
        if (r == 0)
            break;
        done += static_cast<size_t>(r);
    }
    std::memset(dst + done, 0, n - done);
    return true;
}

} // namespace

CPageOverlay::CPageOverlay(int base, int64_t size) : m_nBase(base), m_nBaseSize(size), m_nSize(size) {}

bool CPageOverlay::Create(const std::string& dir)
{
#ifdef O_TMPFILE
    m_fd.Reset(::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (m_fd.IsOpen())
        return true;
#endif
    // A file system without unnamed files: a named one, unlinked at once.
    std::string pattern = dir + "/.varnel-pages-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    m_fd.Reset(mkostemp(name.data(), O_CLOEXEC));
    if (m_fd.IsOpen())
        ::unlink(name.data());
    return m_fd.IsOpen();
}

bool CPageOverlay::ReadPiece(uint8_t* dst, size_t n, int64_t offset) const
{
    const int64_t page = offset / PageBytes;
    const auto it = m_aSlots.find(page);
    if (it != m_aSlots.end())
        return ReadZeroFilled(m_fd.Get(), dst, n, it->second * PageBytes + offset % PageBytes);
    // Bytes past the base that no write reached read 0.
    const size_t fromBase = size_t(std::clamp<int64_t>(m_nBaseSize - offset, 0, int64_t(n)));
    std::memset(dst + fromBase, 0, n - fromBase);
    return ReadZeroFilled(m_nBase, dst, fromBase, offset);
}

bool CPageOverlay::Read(void* dst, size_t n, int64_t offset, size_t* got) const
{
    *got = 0;
    if (offset < 0)
        return false;
    // Reads stop at m_nSize. An offset at or past it gives total 0 and returns true with got 0.
    const size_t total = size_t(std::clamp<int64_t>(m_nSize - offset, 0, int64_t(n)));
    auto* out = static_cast<uint8_t*>(dst);
    while (*got < total) {
        const int64_t at = offset + int64_t(*got);
        // Pages no write reached are read from the base in one piece.
        int64_t end = (at / PageBytes + 1) * PageBytes;
        // Pages without a slot are merged up to the next page that has one, or to the end of the
        // request, so a run of the base is read in one pread loop.
        if (!m_aSlots.contains(at / PageBytes))
            while (end < offset + int64_t(total) && !m_aSlots.contains(end / PageBytes))
                end += PageBytes;
        const size_t piece = std::min<size_t>(total - *got, size_t(end - at));
        if (!ReadPiece(out + *got, piece, at))
            return false;
        *got += piece;
    }
    return true;
}

bool CPageOverlay::ReadPage(int64_t page, uint8_t* dst) const
{
    size_t got = 0;
    return Read(dst, PageBytes, page * PageBytes, &got);
}

bool CPageOverlay::Write(const void* src, size_t n, int64_t offset)
{
    if (!m_fd.IsOpen() || offset < 0)
        return false;
    const auto* in = static_cast<const uint8_t*>(src);
    uint8_t page[PageBytes];
    for (size_t done = 0; done < n;) {
        const int64_t at = offset + int64_t(done);
        const int64_t number = at / PageBytes;
        const int inPage = int(at % PageBytes);
        const size_t piece = std::min<size_t>(n - done, size_t(PageBytes - inPage));
        auto it = m_aSlots.find(number);
        if (it == m_aSlots.end()) {
            // First change of the page: the whole page moves to the overlay.
            std::memset(page, 0, sizeof page);
            if (!ReadPage(number, page))
                return false;
            std::memcpy(page + inPage, in + done, piece);
            // Slots are numbered in the order pages first change, so the scratch file grows one
            // page at a time with no gaps.
            const int64_t slot = int64_t(m_aSlots.size());
            if (!CAtomicFile::WriteAll(m_fd.Get(), page, PageBytes, slot * PageBytes))
                return false;
            m_aSlots.emplace(number, slot);
        } else if (!CAtomicFile::WriteAll(m_fd.Get(), in + done, piece, it->second * PageBytes + inPage)) {
            return false;
        }
        done += piece;
        m_nSize = std::max(m_nSize, at + int64_t(piece));
    }
    return true;
}

bool CPageOverlay::CopyTo(CAtomicFile& out) const
{
    constexpr size_t kBlock = size_t(PageBytes) * 64;
    std::vector<uint8_t> buf(kBlock);
    for (int64_t at = 0; at < m_nSize;) {
        size_t got = 0;
        if (!Read(buf.data(), kBlock, at, &got))
            return false;
        // A read that returns nothing is taken as failure, so the loop cannot stall.
        if (got == 0 || !out.WriteAt(buf.data(), got, at))
            return false;
        at += int64_t(got);
    }
    return true;
}

void CPageOverlay::Rebase(int base, int64_t size)
{
    m_nBase = base;
    m_nBaseSize = size;
    m_nSize = size;
    m_aSlots.clear();
    if (m_fd.IsOpen() && ftruncate(m_fd.Get(), 0) != 0) {
        // The old pages stay allocated until the file goes; they are unused.
    }
}

} // namespace varnel
