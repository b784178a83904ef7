/*
 * Reads and writes signal files: a fixed-size header followed by samples of 1, 2 or 4 bytes,
 * optionally split into two channel halves. Reads go through a one-block cache and turn stored
 * samples into delivered ones by the read option: sign-extended, a zero-filled bit field, or
 * several narrow samples multiplexed into one wider one. A direct path is used when stored and
 * delivered words agree. Where reads and writes land depends on shared state: m_fd, an optional
 * page overlay that keeps edits apart, and an optional atomic save file. Interchange files,
 * expansions and trimmed copies become nameless working copies that stand for the user's file,
 * named by m_strOriginalPath.
 */
#include "data/CSignalFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "data/CAtomicFile.h"
#include "data/CPageOverlay.h"
#include "data/CTextLineFormat.h"
#include "data/CInterchangeCopy.h"
#include "data/CPodFileIO.h"
#include "data/CScratchFile.h"
#include "data/SampleFormat.h"
#include "resources/CStringTable.h"
#include "platform/Format.h"
#include "platform/IPlatform.h"

namespace varnel {

namespace {

// Byte offset of the first sample; every sample position below is kHeader plus an index times the
// storage size.
constexpr int kHeader = CSignalHeader::Size;
// One page of zeros, the source that WritePadding writes from.
const uint8_t kZeroPage[CSignalFile::PageBytes] = {};

// Shifts left by s bits, right for a negative s; bits shifted past either
// end are gone (no shift by 32 or more is ever made).
uint32_t ShiftBy(uint32_t v, int s)
{
    // Shifting a 32-bit value by 32 or more is undefined in C++, so such shifts give 0; ShiftBy(v,
    // -8) is v >> 8.
    if (s >= 32 || s <= -32)
        return 0;
    return s >= 0 ? v << s : v >> -s;
}

// Mask of bits first .. first + width - 1 (within 32 bits).
uint32_t BitMask(int first, int width)
{
    return ShiftBy(SampleFormat::Mask(width), first);
}

// Bytes of one element of a delivered sample of the given width; 0 for
// widths that deliver nothing.
int ElementBytes(int bits)
{
    return SampleFormat::IsSignalWidth(bits) ? SampleFormat::BytesForBits(bits) : 0;
}

// Loops pread until n bytes are read, end of file is reached or an error occurs; EINTR is retried.
// At end of file it still returns TRUE with *got short, so callers compare got with n. On error
// *got holds the bytes read so far.
bool ReadAll(int fd, void* dst, size_t n, int64_t offset, size_t* got)
{
    auto* p = static_cast<uint8_t*>(dst);
    size_t done = 0;
    while (done < n) {
        ssize_t r = pread(fd, p + done, n - done, static_cast<off_t>(offset + int64_t(done)));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            *got = done;
            return false;
        }
        if (r == 0)
            break;
        done += static_cast<size_t>(r);
    }
    *got = done;
    return true;
}

} // namespace

CSignalFile::CSignalFile()
{
    std::memset(m_cache, 0, sizeof m_cache);
    m_nWidth = m_header.nSampleBits;
}

CSignalFile::~CSignalFile()
{
    Close();
}

std::string CSignalFile::NamePart(const std::string& path)
{
    size_t slash = path.rfind('/');
    // Only '/' separates folders: "data/run.sig" gives "run.sig".
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int CSignalFile::TypeFromName(const std::string& path)
{
    // Looking only at the last path component keeps a dot in a folder name out of the extension.
    std::string name = NamePart(path);
    size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return CSignalSaveInfo::TypeNone;
    std::string ext = name.substr(dot + 1);
    // Case is ignored, so "RUN.VCD" is interchange. Any other extension, ".sig" included, counts
    // as binary; a name with no dot gives TypeNone.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == "vcd" || ext == "sr" || ext == "csv")
        return CSignalSaveInfo::TypeInterchange;
    return ext == "asc" ? CSignalSaveInfo::TypeText : CSignalSaveInfo::TypeBinary;
}

std::string CSignalFile::GetDisplayName() const
{
    // A working copy has no name of its own, so the user's file names it.
    return m_strOriginalPath.empty() ? m_szPath : m_strOriginalPath;
}

void CSignalFile::CloseHandle()
{
    // The overlay was created on this descriptor, so it goes first. Setting -1 forces the next
    // RawSample to refill the cache.
    m_pOverlay.reset();
    m_fd.Reset();
    m_nCachedBlock = -1;
}

void CSignalFile::Close()
{
    CloseHandle();
    m_pSave.reset(); // an unfinished save leaves the target as it was
    m_aChannelNames.clear();
    // Only a working copy sets m_strOriginalPath. Its name, if still present, is removed and the
    // user's path comes back, so the next Open or save sees the user's file.
    if (!m_strOriginalPath.empty()) {
        if (!m_szPath.empty())
            ::unlink(m_szPath.c_str());
        m_szPath = m_strOriginalPath;
        m_strOriginalPath.clear();
    }
}

// --- reading -----------------------------------------------------------------

bool CSignalFile::AskOpenName()
{
    CFileDialogRequest request;
    request.strTitle = "Open Signal File";
    request.aFilters = CPodFileIO::OpenFilters();
    request.strDefaultExt = "sig";
    auto answer = Platform().AskFileName(request);
    if (!answer || answer->strPath.empty())
        return false;
    m_szPath = answer->strPath;
    m_szTitle = NamePart(m_szPath);
    return true;
}

int CSignalFile::OpenHandle()
{
    CloseHandle();
    m_bReadOnly = false;
    // O_NONBLOCK: a FIFO must not block the open; only a regular file is kept.
    m_fd.Reset(::open(m_szPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    bool readOnly = false;
    // ENOENT means there is nothing to open. Other failures, such as missing write permission, get
    // one read-only try.
    if (!m_fd.IsOpen() && errno != ENOENT) {
        m_fd.Reset(::open(m_szPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        readOnly = m_fd.IsOpen();
    }
    if (!m_fd.IsOpen())
        return OpenNotFound;
    struct stat st {};
    // FIFOs, devices and directories are closed again and count as failed.
    if (fstat(m_fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        CloseHandle();
        return OpenFailed;
    }
    m_nFileLength = st.st_size;
    // Set only while OpenInterchange opens its copy: the open descriptor keeps the data while the
    // name goes at once.
    if (m_bForgetName)
        ::unlink(m_szPath.c_str());
    if (readOnly) {
        m_bReadOnly = true;
        Platform().MessageBox(MsgReadOnlyOpen);
    }
    return OpenOk;
}

int CSignalFile::Open(const char* path, int destBits, bool askName, bool fromStart)
{
    if (path)
        m_szPath = path;
    // Given a path and no askName, the dialog is skipped and the title comes from the user-facing
    // name.
    if (askName || !path) {
        if (!AskOpenName())
            return OpenCancelled;
    } else {
        m_szTitle = NamePart(GetDisplayName());
    }
    if (TypeFromName(m_szPath) == CSignalSaveInfo::TypeInterchange)
        return OpenInterchange(destBits, fromStart);
    int result = OpenHandle();
    if (result != OpenOk)
        return result;

    uint8_t raw[kHeader];
    size_t got = 0;
    // A file shorter than the header is reported as a failed open, not as a non-signal file.
    if (!ReadAll(m_fd.Get(), raw, sizeof raw, 0, &got) || got < sizeof raw) {
        CloseHandle();
        return OpenFailed;
    }
    m_header.Decode(raw);
    // Counts and addresses come from outside: a negative count, or a trigger
    // or start address outside the samples, cannot belong to a signal file.
    const CSignalHeader& h = m_header;
    const bool addressesFit = h.nSampleCount >= 0 && h.nTriggerAddress >= 0 && h.nTriggerAddress <= h.nSampleCount &&
                              h.nStartAddress >= 0 && h.nStartAddress <= h.nSampleCount;
    if (!h.IsValid() || !addressesFit) {
        CloseHandle();
        return OpenNotSignalFile;
    }
    // Two-channel files keep channel B in the second half of the data area: with 1000 data bytes,
    // B starts at kHeader + 500.
    m_nChannelBOffset = (m_nFileLength - kHeader) / 2 + kHeader;
    m_nEnd = m_header.nSampleCount;
    m_nStart = m_header.nTriggerAddress;
    m_nWidth = m_header.nSampleBits;
    m_nDestBits = destBits;

    // When the stored width differs from the one asked for, the user may choose range, bits and
    // read option. A cancelled or refused choice keeps the header's format.
    if (m_header.nSampleBits != destBits) {
        CFileFormatRequest request;
        request.strTitle = m_szTitle;
        request.nSampleBits = m_header.nSampleBits;
        request.nPostTrigger = m_header.nPostTrigger;
        request.nTriggerAddress = m_header.nTriggerAddress;
        request.nSampleCount = m_header.nSampleCount;
        request.nReadOption = m_nReadOption;
        if (auto choice = Platform().AskFileFormat(request))
            ApplyFormatChoice(*choice);
    }
    // fromStart reads from the header's start address instead of the trigger; LimitReadRange then
    // fits both ends to what the file holds.
    if (fromStart)
        m_nStart = m_header.nStartAddress;
    LimitReadRange();
    return OpenOk;
}

int CSignalFile::OpenInterchange(int destBits, bool fromStart)
{
    // Saved here because the nested Open below replaces m_szPath with the copy's path.
    const std::string user = m_szPath;
    std::string error;
    CInterchangeCopy copy;
    // A cancelled read fails like a bad file and leaves nothing behind.
    if (!copy.Write(user, NamePart(user), error)) {
        Platform().MessageBox(error);
        return OpenCancelled;
    }
    if (!copy.Notice().empty())
        Platform().MessageBox(NamePart(user) + ": " + copy.Notice());
    // Only the first pod is opened; the message states how many pods the file holds.
    if (copy.PodCount() > 1)
        Platform().MessageBox(Format("%s holds %d pods; its first pod (%d channels) is opened.", NamePart(user).c_str(),
                                     copy.PodCount(), copy.FirstPodBits()));
    // The copy stands for the user's file, as a working copy does: closing
    // deletes it, and saves go to the user's file in its own format. Its
    // name goes as soon as it is open, before the format question, so a
    // killed process leaves nothing behind.
    CloseHandle();
    m_pSave.reset();
    m_strOriginalPath = user;
    // m_bForgetName makes OpenHandle unlink the copy's name right after opening it.
    m_bForgetName = true;
    const int result = Open(copy.CopyPath().c_str(), destBits, false, fromStart);
    // Reset as soon as Open returns. The unlink that follows also removes the name when Open
    // returned before reaching OpenHandle, or when OpenHandle failed.
    m_bForgetName = false;
    ::unlink(copy.CopyPath().c_str());
    // The copy is now nameless, so GetDisplayName shows m_strOriginalPath.
    m_szPath.clear();
    if (result != OpenOk) {
        // Close restores m_szPath to the user's path; the copy's name is empty, so nothing is
        // unlinked.
        Close();
        return result;
    }
    // The copy holds the first pod: its channels keep the names the file gave them.
    m_aChannelNames = copy.ChannelNames();
    return result;
}

bool CSignalFile::ApplyFormatChoice(const CFileFormatChoice& choice)
{
    // The chosen field must fit within 32 bits. Start bit 24 with width 16 would end at bit 40, so
    // it is refused and nothing changes.
    if (choice.nStartBit < 0 || !SampleFormat::IsValidWidth(choice.nWidth) || choice.nStartBit + choice.nWidth > 32) {
        Platform().MessageBox(Format("Start bit %d and width %d do not fit in a 32-bit sample.\n"
                                     "The file is read with its own format.",
                                     choice.nStartBit, choice.nWidth));
        return false;
    }
    m_nStart = choice.nStart;
    m_nEnd = choice.nEnd;
    m_nStartBit = choice.nStartBit;
    m_nWidth = choice.nWidth;
    m_nReadOption = choice.nReadOption;
    // During Open the range is clamped later by LimitReadRange; on an already open file it is
    // clamped at once.
    if (m_fd.IsOpen())
        ClampReadRange();
    return true;
}

int64_t CSignalFile::StoredSamples() const
{
    // Samples the data area can hold. With 1002 data bytes of 2-byte samples, one channel holds
    // 501; two channels hold 2 * (501 / 2) = 500, since each half holds only whole samples.
    int size = m_header.StorageSize();
    int64_t data = std::max<int64_t>(m_nFileLength - kHeader, 0);
    if (m_header.nChannelMode == 1 && size < 4)
        return 2 * ((data / 2) / size);
    return data / size;
}

void CSignalFile::LimitReadRange()
{
    // The header comes from outside: keep the read range inside the samples
    // the header announces and the data area really holds.
    const int64_t stored = StoredSamples();
    // Only a message; the clamp below keeps reads inside the samples actually stored.
    if (stored < m_header.nSampleCount) {
        Platform().MessageBox(Format("This signal file is shorter than its header says: it holds %lld of %d samples.\n"
                                     "Only the samples it holds are read.",
                                     static_cast<long long>(stored), m_header.nSampleCount));
    }
    ClampReadRange();
}

void CSignalFile::ClampReadRange()
{
    // m_nEnd is kept within 0 .. min(header count, stored samples) and m_nStart within 0 ..
    // m_nEnd. An invalid width falls back to 32 bits, and a bit field that no longer fits restarts
    // at bit 0.
    const int64_t end = std::min<int64_t>(m_header.nSampleCount, StoredSamples());
    m_nEnd = static_cast<int>(std::clamp<int64_t>(m_nEnd, 0, end));
    m_nStart = std::clamp(m_nStart, 0, m_nEnd);
    if (!SampleFormat::IsValidWidth(m_nWidth))
        m_nWidth = 32;
    if (m_nStartBit < 0 || m_nStartBit + m_nWidth > 32)
        m_nStartBit = 0;
}

int CSignalFile::GetSampleCount() const
{
    int n = m_nEnd - m_nStart;
    // Multiplexed reads consume destBits / width stored samples per delivered one: 1000 samples of
    // 8 bits read as 16-bit samples give 500.
    if (m_nReadOption == ReadMultiplexed && m_nWidth > 0 && m_nDestBits > m_nWidth)
        n /= m_nDestBits / m_nWidth;
    return std::max(n, 0);
}

bool CSignalFile::FillCache(int64_t block, bool twoChannels, int size)
{
    // Zeroing first makes bytes past the end of the file read as 0; RawSample does not pass read
    // errors on.
    std::memset(m_cache, 0, sizeof m_cache);
    m_nCachedBlock = block;
    size_t got = 0;
    // One channel or 4-byte samples: the block is CacheBytes contiguous bytes. Two channels: half
    // a block comes from channel A and the matching half from channel B at m_nChannelBOffset.
    if (!twoChannels || size == 4)
        return ReadAt(m_cache, CacheBytes, kHeader + block * CacheBytes, &got);
    const int half = CacheBytes / 2;
    bool ok = ReadAt(m_cache, half, kHeader + block * half, &got);
    return ReadAt(m_cache + half, half, m_nChannelBOffset + block * half, &got) && ok;
}

uint32_t CSignalFile::RawSample(int64_t k)
{
    if (!m_fd.IsOpen() || k < 0)
        return 0;
    const int size = m_header.StorageSize();
    const bool two = m_header.nChannelMode == 1 && size < 4;
    // Sample k lives in block k / perBlock, so neighbouring samples share one disk read.
    const int64_t perBlock = CacheBytes / size;
    const int64_t block = k / perBlock;
    if (block != m_nCachedBlock)
        FillCache(block, two, size);
    int64_t index = k % perBlock;
    // In two-channel files the samples alternate between channels. Sample k = 2j + c comes from
    // channel c's half, at position j modulo perBlock / 2, which matches the two halves FillCache
    // loads.
    if (two)
        index = (k / 2) % (perBlock / 2) + (k % 2) * (perBlock / 2);
    const uint8_t* p = m_cache + index * size;
    uint32_t v;
    // 1- and 2-byte samples are sign-extended to 32 bits, so the byte 0x80 becomes 0xFFFFFF80. An
    // inverted file then has all 32 bits flipped.
    if (size == 1)
        v = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(SampleFormat::Load8(p))));
    else if (size == 2)
        v = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(SampleFormat::Load16(p))));
    else
        v = SampleFormat::Load32(p);
    return m_header.bInverted == 1 ? ~v : v;
}

bool CSignalFile::ReadDirect(void* dst, int first, int count, int elemBytes)
{
    // Stored words are the delivered ones: read them in one piece; what lies
    // past the end of the file reads 0.
    size_t want = size_t(count) * elemBytes;
    size_t got = 0;
    // Adding m_nStart places sample first within the read range.
    int64_t offset = kHeader + (int64_t(first) + m_nStart) * elemBytes;
    bool ok = ReadAt(dst, want, offset, &got);
    // Bytes past the end of the file are zero-filled; ok still reports any read error.
    std::memset(static_cast<uint8_t*>(dst) + got, 0, want - got);
    return ok;
}

bool CSignalFile::ReadAt(void* dst, size_t n, int64_t offset, size_t* got) const
{
    // The overlay answers with the edits kept apart laid over the file.
    if (m_pOverlay)
        return m_pOverlay->Read(dst, n, offset, got);
    return ReadAll(m_fd.Get(), dst, n, offset, got);
}

bool CSignalFile::DeliversStoredWords(int bytes) const
{
    const int size = m_header.StorageSize();
    // Same rule as RawSample: channels interleave only for samples narrower than 4 bytes.
    const bool oneChannel = m_header.nChannelMode != 1 || size == 4;
    // Zero-filled words match the stored ones only when the field covers the whole element, for
    // example width 16 for 2 bytes.
    const bool plain =
        m_nStartBit == 0 && m_header.bInverted != 1 &&
        (m_nReadOption == ReadSignExtended || (m_nReadOption == ReadZeroFilled && m_nWidth >= 8 * bytes));
    return m_fd.IsOpen() && oneChannel && plain && size == bytes;
}

bool CSignalFile::ReadSamples(void* dst, int first, int count)
{
    if (!m_fd.IsOpen() || first < 0 || count < 0)
        return false;
    // Read options outside the known range deliver nothing.
    if (m_nReadOption < ReadMultiplexed || m_nReadOption > ReadZeroFilled)
        return false;
    const int elem = ElementBytes(m_nDestBits);
    if (count == 0)
        return true;
    // elem is 0 when ElementBytes finds that SampleFormat does not deliver the destination width.
    if (elem == 0) // no item holds samples of that width
        return false;
    if (DeliversStoredWords(elem))
        return ReadDirect(dst, first, count, elem);

    // f is how many stored samples make one delivered sample when multiplexing. Sixteen
    // destination bits from 8-bit fields give f = 2. f is at least 1, and a width of 0 never
    // divides.
    const int f = m_nReadOption == ReadMultiplexed ? std::max(m_nDestBits / std::max(m_nWidth, 1), 1) : 1;
    // Sign-extended reads keep every bit above the start bit; the other options cut out bits
    // m_nStartBit .. m_nStartBit + m_nWidth - 1.
    const uint32_t mask = m_nReadOption == ReadSignExtended ? 0xFFFFFFFFu : BitMask(m_nStartBit, m_nWidth);
    int64_t k = int64_t(first) * f + m_nStart;
    auto* out = static_cast<uint8_t*>(dst);
    for (int i = 0; i < count; ++i, out += elem) {
        uint32_t v;
        if (m_nReadOption == ReadZeroFilled) {
            // With start bit 4, width 8 and raw 0xABCD: (0xABCD & 0x0FF0) >> 4 = 0xBC.
            v = (RawSample(k) & mask) >> m_nStartBit;
            k += 1;
        } else if (m_nReadOption == ReadSignExtended) {
            v = RawSample(k) >> m_nStartBit;
            k += 1;
        } else {
            auto piece = [&](int j) { return RawSample(k + j) & mask; };
            v = piece(0) >> m_nStartBit;
            // Format code 0 packs pieces 8 bits apart: two for 2-byte elements, four for 4-byte
            // ones. Format code 1 packs two pieces 16 bits apart. The first piece lands lowest, so
            // pieces 0x12 and 0x34 at start bit 0 give 0x3412. Any other combination uses one
            // stored sample per element.
            if (elem == 2 && m_header.nFormatCode == 0) {
                // piece(1) still sits at the start bit, so shifting it by 8 - m_nStartBit moves it
                // to bit 8.
                v |= ShiftBy(piece(1), 8 - m_nStartBit);
                k += 2;
            } else if (elem == 4 && m_header.nFormatCode == 0) {
                v |= ShiftBy(piece(1), 8 - m_nStartBit) | ShiftBy(piece(2), 16 - m_nStartBit) |
                     ShiftBy(piece(3), 24 - m_nStartBit);
                k += 4;
            } else if (elem == 4 && m_header.nFormatCode == 1) {
                v |= ShiftBy(piece(1), 16 - m_nStartBit);
                k += 2;
            } else {
                k += 1;
            }
        }
        SampleFormat::Store(out, elem, v);
    }
    return true;
}

// --- writing -----------------------------------------------------------------

bool CSignalFile::OpenForSave(CSignalSaveInfo* info, const char* defaultName, bool askName)
{
    // Stays false when no dialog is shown. With the dialog it needs both the second filter and the
    // time-column box.
    bool timeColumn = false;
    if (defaultName)
        m_szPath = defaultName;
    if (askName || !defaultName) {
        CFileDialogRequest request;
        request.bSave = true;
        request.strTitle = "Save Signal File";
        request.aFilters = CPodFileIO::SaveFilters();
        request.nFilterIndex = 0;
        request.strDefaultExt = "sig";
        request.strInitialPath = m_szPath;
        request.nTimeColumnFilter = 1;
        request.bTimeColumn = true;
        auto answer = Platform().AskFileName(request);
        if (!answer || answer->strPath.empty())
            return false;
        m_szPath = answer->strPath;
        timeColumn = answer->nFilterIndex == 1 && answer->bTimeColumn;
    }
    // Reading stops, and an earlier unfinished save is dropped, leaving its target untouched.
    CloseHandle();
    m_pSave.reset();
    // Interchange files are not opened here; info tells the caller to save through
    // SaveInterchange.
    if (TypeFromName(m_szPath) == CSignalSaveInfo::TypeInterchange) {
        if (info) {
            info->m_strPath = m_szPath;
            info->m_nType = CSignalSaveInfo::TypeInterchange;
            info->m_bTimeColumn = false;
        }
        return true;
    }
    // An existing file that may not be replaced stays as it is.
    if (::access(m_szPath.c_str(), F_OK) == 0 && ::access(m_szPath.c_str(), W_OK) != 0) {
        Platform().MessageBox(MsgReadOnlyWrite);
        return false;
    }
    auto save = std::make_unique<CAtomicFile>(m_szPath);
    if (!save->Open()) {
        Platform().MessageBox("The file " + m_szPath + " could not be created:\n" +
                              Platform().ErrorText(save->Error()));
        return false;
    }
    m_pSave = std::move(save);
    m_bReadOnly = false;
    // Sequential writes (start -1 in WriteSamples) continue from m_nPos, which now points at the
    // start of the new file.
    m_nPos = 0;
    m_szTitle = NamePart(m_szPath);
    if (info) {
        info->m_strPath = m_szPath;
        info->m_nType = TypeFromName(m_szPath);
        info->m_bTimeColumn = timeColumn;
    }
    return true;
}

bool CSignalFile::RefuseReadOnly()
{
    // Edits kept apart never reach the file: a read-only file takes them.
    if (!m_bReadOnly || (m_pOverlay && !m_pSave))
        return false;
    Platform().MessageBox(MsgReadOnlyWrite);
    return true;
}

// Writes go to the save file if there is one, else to the overlay, else to the open file itself.
bool CSignalFile::WriteAt(const void* data, size_t n, int64_t offset)
{
    bool ok;
    if (m_pSave) {
        ok = m_pSave->WriteAt(data, n, offset);
    } else {
        // A write to the file being read may change the cached block, so the cache is dropped.
        m_nCachedBlock = -1;
        ok = m_pOverlay ? m_pOverlay->Write(data, n, offset)
                        : m_fd.IsOpen() && CAtomicFile::WriteAll(m_fd.Get(), data, n, offset);
    }
    if (ok) {
        // m_nPos ends after the written bytes, ready for the next sequential write. Only writes to
        // the read file lengthen m_nFileLength, because a save goes to another file.
        m_nPos = offset + int64_t(n);
        if (!m_pSave)
            m_nFileLength = std::max(m_nFileLength, m_nPos);
    }
    return ok;
}

bool CSignalFile::WriteHeader()
{
    if (RefuseReadOnly())
        return false;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    m_header.nReserved325 = 0;
    m_header.wDate = CSignalHeader::DosDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    // The hundredths come from the nanoseconds: 370000000 ns gives 37.
    m_header.dwTime = CSignalHeader::DosTime(local.tm_hour, local.tm_min, local.tm_sec, int(ts.tv_nsec / 10000000));
    m_header.szComment = Format("Varnel signal file. This file is in %d bit format.", m_header.nSampleBits);
    uint8_t raw[kHeader];
    m_header.Encode(raw);
    return WriteAt(raw, sizeof raw, 0);
}

bool CSignalFile::WriteSamples(const void* src, int64_t start, uint64_t bytes)
{
    if (RefuseReadOnly())
        return false;
    // Two-channel narrow files interleave their channels, which sequential writing cannot produce,
    // so they are refused.
    if (m_header.nChannelMode == 1 && m_header.StorageSize() < 4)
        return false;
    const int size = m_header.StorageSize();
    const uint64_t count = bytes / size;
    // start -1 appends at m_nPos; otherwise sample start maps to byte kHeader + start * size.
    if (start != -1) {
        if (start < 0)
            return false;
        m_nPos = kHeader + start * size;
    }
    const auto* in = static_cast<const uint8_t*>(src);
    // 4-byte samples, and 1-byte samples that are not inverted, are stored exactly as given.
    if (size == 4 || (size == 1 && m_header.bInverted != 1))
        return WriteAt(in, count * size, m_nPos);
    // Narrow samples are converted in pieces.
    std::vector<uint8_t> buf(std::min<uint64_t>(count * size, 1 << 16));
    // The buffer holds at most 64 KiB. For example, 100 2-byte samples need 200 bytes and one
    // piece; larger inputs pass through it in turns.
    const uint64_t perPiece = buf.size() / size;
    // The mask is applied after inversion: for 12 bits, 0x0001 inverts to 0xFFFE and keeps 0x0FFE.
    const uint16_t keep = m_header.nSampleBits == 12 ? 0x0FFF : m_header.nSampleBits == 14 ? 0x3FFF : 0xFFFF;
    for (uint64_t done = 0; done < count;) {
        uint64_t n = std::min(perPiece, count - done);
        for (uint64_t i = 0; i < n; ++i) {
            const uint8_t* p = in + (done + i) * size;
            if (size == 1) {
                // One-byte samples reach this point only when inverted.
                buf[i] = static_cast<uint8_t>(~p[0]);
            } else {
                uint16_t w = SampleFormat::Load16(p);
                if (m_header.bInverted == 1)
                    w = static_cast<uint16_t>(~w);
                w &= keep;
                SampleFormat::Store16(&buf[2 * i], w);
            }
        }
        if (!WriteAt(buf.data(), n * size, m_nPos))
            return false;
        done += n;
    }
    return true;
}

bool CSignalFile::WritePadding(int bytes)
{
    if (RefuseReadOnly())
        return false;
    if (bytes <= 0)
        return true;
    // Padding goes at the end of whichever file is being written: the save file, the overlay or
    // the open file.
    int64_t end = m_nFileLength;
    if (m_pSave) {
        end = m_pSave->Size();
    } else if (m_pOverlay) {
        end = m_pOverlay->Size();
    } else {
        struct stat st {};
        if (!m_fd.IsOpen() || fstat(m_fd.Get(), &st) != 0)
            return false;
        end = st.st_size;
    }
    // At most PageBytes zeros are written per call.
    return WriteAt(kZeroPage, static_cast<size_t>(std::min(bytes, PageBytes)), end);
}

bool CSignalFile::WriteDelivered(const void* src, int first, int count, int srcBytes)
{
    const int size = m_header.StorageSize();
    const bool oneChannel = m_header.nChannelMode != 1 || size == 4;
    // Only layouts whose delivered words can be stored unchanged are written back.
    const bool straight =
        DeliversStoredWords(size) || (m_nStartBit == 0 && m_nReadOption != ReadMultiplexed && m_nWidth >= 8 * size);
    if (!m_fd.IsOpen() || !oneChannel || !straight || size != srcBytes || first < 0)
        return false;
    // The count is cut to the read range. With start 10, end 110, first 90 and count 20, 10
    // samples are written from stored index 100.
    int64_t n = std::min<int64_t>(count, int64_t(m_nEnd) - m_nStart - first);
    if (n <= 0)
        return true;
    return WriteSamples(src, int64_t(first) + m_nStart, uint64_t(n) * size);
}

bool CSignalFile::FinishSave(bool complete)
{
    if (!m_pSave)
        return false;
    // An incomplete save is not committed. Dropping m_pSave leaves the target as it was, and the
    // message is still shown, with EIO when the save recorded no error.
    bool ok = complete && m_pSave->Commit();
    int error = m_pSave->Error() ? m_pSave->Error() : EIO;
    m_pSave.reset();
    if (!ok)
        Platform().MessageBox("An error happened while saving Sorel signal file.\n\nError = " +
                              Platform().ErrorText(error));
    return ok;
}

void CSignalFile::StartWriteback()
{
    if (m_pSave)
        m_pSave->StartWriteback();
}

bool CSignalFile::SaveInterchange(const CSignalSaveInfo& info, const IPodSource& pods, double period)
{
    CPodSaveOptions options;
    options.dPeriod = period;
    std::string error;
    if (CPodFileIO::Save(pods, info.m_strPath, options, error))
        return true;
    Platform().MessageBox(error);
    return false;
}

// --- text export ---------------------------------------------------------------

int CSignalFile::TextLineLength(const CSignalSaveInfo& info)
{
    char line[64];
    // The length of one line for the sample value 1, with time 0.1 when the time column is on.
    const size_t n = info.m_bTimeColumn ? FormatTo(line, sizeof line, CStringTable::Text(61295), 0.1, 1u)
                                        : FormatTo(line, sizeof line, CStringTable::Text(61294), 1u);
    return static_cast<int>(n);
}

void CSignalFile::WriteText(const void* src, unsigned bytes, CSignalSaveInfo* info)
{
    const int size = m_header.StorageSize();
    const unsigned count = bytes / size;
    // 12- and 14-bit files keep only their low bits; 4-byte samples skip both inversion and
    // masking.
    const uint32_t keep = m_header.nSampleBits == 12 ? 0x0FFF : m_header.nSampleBits == 14 ? 0x3FFF : 0xFFFFFFFF;
    const auto* in = static_cast<const uint8_t*>(src);
    // Lines are formatted straight into one block that is written whole.
    constexpr size_t kBlock = 1 << 17;
    std::string text(kBlock, '\0');
    size_t used = 0;
    for (unsigned i = 0; i < count; ++i) {
        const uint8_t* p = in + size_t(i) * size;
        uint32_t v = SampleFormat::Load(p, size);
        if (size != 4) {
            // Inversion stays within the stored width: the byte 0x0F becomes 0xF0, not 0xFFFFFFF0.
            if (m_header.bInverted == 1)
                v = ~v & SampleFormat::Mask(8 * size);
            v &= keep;
        }
        char* line = text.data() + used;
        used +=
            info->m_bTimeColumn ? CTextLineFormat::TimedValue(line, info->m_dTime, v) : CTextLineFormat::Value(line, v);
        // m_dPeriod is scaled by 1e-9, so a period of 100 advances the time column by 1e-7.
        info->m_dTime += info->m_dPeriod * 1e-9;
        // The block is flushed once fewer than MaxLine bytes remain, so the next line always fits.
        if (used > kBlock - CTextLineFormat::MaxLine) {
            WriteAt(text.data(), used, m_nPos);
            used = 0;
        }
    }
    if (used > 0)
        WriteAt(text.data(), used, m_nPos);
}

bool CSignalFile::CheckDiskSpace(uint64_t bytes, const char* path, std::string* rootOut)
{
    const std::string where = path ? path : m_szPath;
    if (rootOut)
        *rootOut = Platform().VolumeRoot(where);
    // Free space must strictly exceed the request; exactly bytes free counts as too little.
    return Platform().FreeDiskSpace(where) > bytes;
}

bool CSignalFile::EnsureDiskSpace(uint64_t bytes)
{
    std::string root;
    if (CheckDiskSpace(bytes, nullptr, &root))
        return true;
    Platform().MessageBox(
        CStringTable::Format(61286, root.c_str(), static_cast<int>(std::min<uint64_t>(bytes / 1024, INT_MAX))));
    return false;
}

bool CSignalFile::PadToPage(uint64_t dataBytes)
{
    // Fills up to the next page boundary. Three pages plus 10 bytes get PageBytes - 10 zeros; an
    // exact multiple of PageBytes gets none.
    const int rest = static_cast<int>(dataBytes % PageBytes);
    return rest == 0 || WritePadding(PageBytes - rest);
}

// --- working copies ---------------------------------------------------------------

bool CSignalFile::WriteExpansion(int fd, int64_t count)
{
    // The samples as the read options deliver them, as 32-bit words, in
    // blocks of 4096 samples; the last block is written whole.
    const int perBlock = 4096;
    std::vector<uint8_t> buf(perBlock * 4);
    const int saveDest = m_nDestBits;
    // A destination of 32 bits makes ReadSamples deliver 4-byte words; the caller's value is
    // restored even after a failure.
    m_nDestBits = 32;
    bool ok = true;
    if (count < perBlock) {
        ok =
            ReadSamples(buf.data(), 0, int(count)) && CAtomicFile::WriteAll(fd, buf.data(), size_t(count) * 4, kHeader);
    } else {
        for (int64_t done = 0; ok && done < count; done += perBlock) {
            ok = ReadSamples(buf.data(), int(done), perBlock) &&
                 CAtomicFile::WriteAll(fd, buf.data(), buf.size(), kHeader + done * 4);
        }
    }
    m_nDestBits = saveDest;
    return ok;
}

bool CSignalFile::Expand()
{
    const int64_t n = GetSampleCount();
    // The space check counts only the samples actually stored.
    const int64_t held = std::min<int64_t>(n, StoredSamples());
    std::string error;
    bool noRoom = false;
    // The copy has no name: nothing of it outlives the process.
    CFileDescriptor fd = CScratchFile::Create(uint64_t(kHeader + 4 * held), error, &noRoom);
    if (!fd.IsOpen()) {
        Platform().MessageBox(noRoom ? "There is not enough space on the drive to expand the file." : error);
        return false;
    }

    // The copy's header: the user's, in the 32-bit format, with addresses
    // counted from the first sample of the copy.
    CSignalHeader h = m_header;
    // The samples before the trigger that the copy keeps: those between the
    // start of the read range and the trigger, within the copy.
    const int64_t a = std::min<int64_t>(h.nSampleCount, n);
    // p is the trigger's index, counted back from the end by nPostTrigger. For example: 1000
    // samples, 600 after the trigger, start 100 and a read range of 900. Then p = 400 and pre =
    // 300, so the copy has 900 samples with the trigger at 300, 600 after it, and end address 899.
    const int64_t p = int64_t(h.nSampleCount) - h.nPostTrigger;
    const int64_t pre = std::clamp<int64_t>(p - m_nStart, 0, a);
    h.szVersion = "SS V.3.00";
    h.szComment = CSignalHeader::DefaultComment;
    // The copy holds single-channel 32-bit words that are not inverted, so RawSample needs neither
    // inversion nor a channel split.
    h.nFormatCode = 3;
    h.nChannelMode = 2;
    h.nSampleOffset = 0;
    h.nSampleResolution = 0;
    h.nSampleBits = 32;
    h.nSampleOffset32 = 0;
    h.nSampleResolution32 = 0;
    h.bInverted = 0;
    h.szPadding = "Beginning of padding";
    h.nStartAddress = 0;
    h.nPostTrigger = int32_t(a - pre);
    h.nSampleCount = int32_t(a);
    h.nTriggerAddress = int32_t(pre);
    h.nEndAddress = int32_t(a - 1);
    uint8_t raw[kHeader];
    h.Encode(raw);
    struct stat st {};
    // fstat supplies the copy's real length for AdoptCopy.
    const bool ok =
        CAtomicFile::WriteAll(fd.Get(), raw, sizeof raw, 0) && WriteExpansion(fd.Get(), a) && fstat(fd.Get(), &st) == 0;
    if (!ok) {
        // errno is saved before MessageBox can change it; EIO is used when no error was set.
        const int failure = errno;
        Platform().MessageBox("Failed to create the expansion file:\n" + Platform().ErrorText(failure ? failure : EIO));
        return false;
    }
    // From now on the item reads the copy, whose samples are already
    // converted: the whole copy, straight.
    AdoptCopy(std::move(fd), h, st.st_size);
    return true;
}

bool CSignalFile::KeepChangesApart()
{
    if (!m_fd.IsOpen())
        return false;
    // The platform's temporary folder, found through a name it hands out.
    const std::string probe = Platform().CreateTempFile("BIT ");
    if (probe.empty())
        return false;
    // The folder must have one page of room; the probe's name is removed either way.
    const bool room = CheckDiskSpace(PageBytes, probe.c_str(), nullptr);
    ::unlink(probe.c_str());
    const size_t slash = probe.rfind('/');
    auto overlay = std::make_unique<CPageOverlay>(m_fd.Get(), m_nFileLength);
    // The folder is the probe's directory, "/" for a file at the root. Any failure leaves the item
    // without an overlay.
    if (!room || slash == std::string::npos || !overlay->Create(probe.substr(0, std::max<size_t>(slash, 1))))
        return false;
    m_pOverlay = std::move(overlay);
    m_nCachedBlock = -1;
    return true;
}

bool CSignalFile::CommitChanges(const std::string& target)
{
    // Saving over the file already being read, with no edits, needs no write at all.
    const bool self = target == m_szPath;
    if (self && !m_pOverlay->IsModified())
        return true;
    CAtomicFile out(target);
    // The overlay's view, the file plus its edits, goes to target through an atomic file, so
    // target changes only on Commit.
    const bool written = out.Open() && m_pOverlay->CopyTo(out) && out.Commit();
    if (!written) {
        Platform().MessageBox("An error happened while saving Sorel signal file.\n\nError = " +
                              Platform().ErrorText(out.Error() ? out.Error() : EIO));
        return false;
    }
    // Read on from the saved file, which now holds the changes.
    auto overlay = std::move(m_pOverlay);
    const std::string previous = m_szPath;
    m_szPath = target;
    // OpenHandle reopens target and sets m_nFileLength; Rebase then moves the overlay onto the new
    // descriptor.
    if (OpenHandle() != OpenOk) {
        m_szPath = previous;
        return false;
    }
    overlay->Rebase(m_fd.Get(), m_nFileLength);
    m_pOverlay = std::move(overlay);
    m_szTitle = NamePart(m_szPath);
    return true;
}

bool CSignalFile::CommitTo(const char* path)
{
    if (m_pOverlay && m_fd.IsOpen())
        return CommitChanges(path ? path : m_szPath);
    // Without an overlay, a working copy saves to its user's file, and a plain file given no path
    // has nothing to do.
    std::string target = path ? path : m_strOriginalPath;
    if (target.empty())
        return true;
    int error = EBADF;
    // The whole open file is copied, including any changes already written to it.
    if (!m_fd.IsOpen() || !CAtomicFile::CopyTo(m_fd.Get(), target, &error)) {
        Platform().MessageBox("An error happened while saving Sorel signal file.\n\nError = " +
                              Platform().ErrorText(error));
        return false;
    }
    // A working copy saved under a new name now stands for that file.
    if (IsWorkingCopy())
        m_strOriginalPath = target;
    return true;
}

bool CSignalFile::WriteCopy(int fd, int first, int count, int bytes, const CopyStep& step)
{
    // The kept samples in blocks; the step is asked after every block.
    constexpr int kBlock = 1 << 18;
    std::vector<uint8_t> buf(size_t(kBlock) * bytes);
    const int n = GetSampleCount();
    const int64_t total = int64_t(n) - count;
    int64_t written = 0;
    for (int from = 0; from < n;) {
        // The removed range is jumped over once. With n 10, first 3 and count 2, samples 0..2 and
        // 5..9 go to positions 0..7.
        if (from == first && count > 0) {
            from += count;
            continue;
        }
        // Before the gap a piece stops at first; after the gap it stops at n.
        const int piece = std::min(kBlock, (from < first ? first : n) - from);
        if (!ReadSamples(buf.data(), from, piece) ||
            !CAtomicFile::WriteAll(fd, buf.data(), size_t(piece) * bytes, kHeader + written * bytes))
            return false;
        from += piece;
        written += piece;
        // The step is given progress as written out of total; returning false cancels with
        // ECANCELED.
        if (step && !step(written, total)) {
            errno = ECANCELED;
            return false;
        }
    }
    return true;
}

void CSignalFile::AdoptCopy(CFileDescriptor fd, const CSignalHeader& header, int64_t length)
{
    // The user's name is taken before the paths change: the old copy's original path, or the
    // file's own path.
    const std::string user = GetDisplayName();
    // A previous working copy's name, if any, is removed; its descriptor is closed in CloseHandle.
    if (IsWorkingCopy() && !m_szPath.empty())
        ::unlink(m_szPath.c_str());
    CloseHandle();
    m_fd = std::move(fd);
    m_szPath.clear();
    m_strOriginalPath = user;
    m_header = header;
    m_nFileLength = length;
    m_nChannelBOffset = (length - kHeader) / 2 + kHeader;
    m_nStart = 0;
    m_nEnd = header.nSampleCount;
    m_nStartBit = 0;
    m_nWidth = header.nSampleBits;
    // The copy's stored words are delivered as they are: the full range, start bit 0,
    // sign-extended.
    m_nReadOption = ReadSignExtended;
    m_bReadOnly = false;
}

bool CSignalFile::CopyWithout(int first, int count, int bytes, const CopyStep& step, std::string& error, int zeros)
{
    error.clear();
    const int n = GetSampleCount();
    // Only layouts that are read straight can be copied. The range must lie within 0..n, and zeros
    // may not push the total past INT_MAX.
    if (!DeliversStoredWords(bytes) || first < 0 || count < 0 || first > n || count > n - first || zeros < 0 ||
        zeros > INT_MAX - (n - count)) {
        error = "There is no working copy of this file to change: the temporary folder could not take one "
                "when the file was opened.";
        return false;
    }
    // n 1000, count 100 and zeros 50 give 950 samples and a length of kHeader + 950 * bytes.
    const int kept = n - count + zeros;
    const int64_t length = kHeader + int64_t(kept) * bytes;
    CFileDescriptor fd = CScratchFile::Create(uint64_t(length), error);
    if (!fd.IsOpen())
        return false;
    CSignalHeader h = m_header;
    h.SetPatternAddresses(kept);
    h.nStartAddress = 0;
    uint8_t raw[kHeader];
    h.Encode(raw);
    // The added samples are the zeros of the file's new end.
    if (!CAtomicFile::WriteAll(fd.Get(), raw, sizeof raw, 0) || !WriteCopy(fd.Get(), first, count, bytes, step) ||
        ftruncate(fd.Get(), length) != 0) {
        const int failure = errno;
        // A cancel by the step leaves error empty, so the caller shows no message.
        if (failure != ECANCELED)
            error = "The working copy could not be written:\n" + Platform().ErrorText(failure ? failure : EIO) +
                    "\nThe data is as it was.";
        return false;
    }
    AdoptCopy(std::move(fd), h, length);
    return true;
}

} // namespace varnel
