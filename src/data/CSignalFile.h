#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/CSignalHeader.h"
#include "data/CSignalSaveInfo.h"
#include "platform/CFileDescriptor.h"

namespace varnel {

class CAtomicFile;
class CPageOverlay;
class IPodSource;
struct CFileFormatChoice;

// One open signal file: its 512-byte header, the read options that decide
// which part of the stored words a reader gets, a one-block read cache, and
// the writing side used by every save of sample data. A file is either
// reading (after Open) or writing (after OpenForSave). Writing goes to a new
// file beside the target that replaces the target only in FinishSave.
// Reading goes through a cache of one CacheBytes block and knows the one-
// and two-channel layouts.
class CSignalFile {
public:
    // Results of Open: string ids of the outcome.
    enum : int {
        OpenOk = 61250,
        OpenFailed = 61251,
        OpenCancelled = 61252,
        OpenNotFound = 61253,
        OpenNotSignalFile = 61254,
    };
    // Read options.
    enum : int { ReadMultiplexed = 1, ReadSignExtended = 2, ReadZeroFilled = 3 };

    static constexpr int CacheBytes = 8192;
    static constexpr int PageBytes = 4096;
    static constexpr const char* MsgReadOnlyOpen = "This file is read only and cannot be saved to later.";
    static constexpr const char* MsgReadOnlyWrite = "This file is read-only and cannot be written to.";

    CSignalFile();
    ~CSignalFile();
    CSignalFile(const CSignalFile&) = delete;
    CSignalFile& operator=(const CSignalFile&) = delete;

    // --- reading ---------------------------------------------------------
    // Opens a file for reading samples of destBits width; asks for the name
    // when askName is set or no path is given. Returns the string id of the
    // outcome (OpenOk …). A VCD, sigrok session or CSV file is read into a
    // working copy (a temporary signal file of its first pod) that stands for
    // it; a file that cannot be read is reported and gives OpenCancelled.
    int Open(const char* path, int destBits, bool askName, bool fromStart);
    // Samples ReadSamples can deliver with the current read options.
    int GetSampleCount() const;
    // Reads count samples of m_nDestBits width, from delivered sample first,
    // into dst in the memory layout of a sample block.
    bool ReadSamples(void* dst, int first, int count);
    // Stored sample k, sign-extended and inverted when the header says so;
    // 0 past the end of the data.
    uint32_t RawSample(int64_t k);
    // Applies a File Format choice. A choice whose start bit and width do not
    // fit in 32 bits is refused with a message (FALSE, options unchanged).
    bool ApplyFormatChoice(const CFileFormatChoice& choice);

    // --- writing ---------------------------------------------------------
    // Asks for the name (when asked, or no default name) and starts a new
    // file for it. info receives the path, type and time-column choice. For
    // a VCD, sigrok session or CSV name (TypeInterchange) no file is started:
    // the caller writes it with SaveInterchange.
    bool OpenForSave(CSignalSaveInfo* info, const char* defaultName, bool askName);
    bool WriteHeader();
    // Writes bytes of sample memory; start is the stored sample index to
    // write at, -1 the current position.
    bool WriteSamples(const void* src, int64_t start, uint64_t bytes);
    // Appends up to 4096 zero bytes at the end of the file.
    bool WritePadding(int bytes);
    // Fills the file with zero bytes after dataBytes of samples up to the
    // next multiple of 4096 data bytes, as the board writers leave it.
    bool PadToPage(uint64_t dataBytes);
    // Writes count samples of srcBytes each back at delivered sample first
    // of an open (reading) file. Only possible when delivered samples are
    // stored samples of the same size (one channel, straight read, no bit
    // selection); FALSE otherwise. Never writes past the read range.
    bool WriteDelivered(const void* src, int first, int count, int srcBytes);
    // Completes a save: the new file replaces the target. With complete
    // FALSE (a step of the save failed), or when anything could not be
    // written, the target stays untouched and the failure is shown (FALSE).
    bool FinishSave(bool complete = true);
    // Starts writing the open save's new file to the disk without waiting,
    // so that FinishSave waits less; nothing when no save is open.
    void StartWriteback();

    // Writes pods to the interchange file OpenForSave chose (info.m_strPath);
    // period in seconds, 0 for the pods' own. A failure is shown (FALSE);
    // the target then stays as it was.
    static bool SaveInterchange(const CSignalSaveInfo& info, const IPodSource& pods, double period = 0);

    // --- text export -----------------------------------------------------
    // Length of one text line: 23 with the time column, 11 without.
    static int TextLineLength(const CSignalSaveInfo& info);
    // Writes the samples in src as text lines at the current position.
    void WriteText(const void* src, unsigned bytes, CSignalSaveInfo* info);
    // TRUE when the volume holding path (none: m_szPath) has more than
    // bytes free; rootOut receives the volume's root (its mount point), the
    // name shown in messages.
    bool CheckDiskSpace(uint64_t bytes, const char* path, std::string* rootOut);
    // CheckDiskSpace for this file; when the volume is too full, tells the
    // user which volume and how many KB the file needs (FALSE).
    bool EnsureDiskSpace(uint64_t bytes);

    // --- working copies --------------------------------------------------
    // Replaces the open file by a 32-bit working copy of the selected samples.
    bool Expand();
    // Copies the open file to path (none: back to the user's file of a
    // working copy), replacing the target only when the copy is complete.
    // A file edited in place is written with its changes, to path or (none)
    // to itself; saving an unedited file onto itself writes nothing. The
    // file then reads the target, whose content the changes now are.
    bool CommitTo(const char* path);
    // Reports done of total samples written into a working copy; FALSE
    // stops the copy.
    using CopyStep = std::function<bool(int64_t done, int64_t total)>;
    // Replaces the open file by a working copy without count samples at
    // delivered sample first and with zeros samples of 0 added at the end:
    // the delivered samples, as words of bytes each, under the file's
    // header with the addresses of the new length. The
    // copy is an unnamed temporary file, so nothing of it outlives the
    // process; saves copy it to the user's file. step is asked after each
    // block. FALSE when the samples are not the stored words, the copy
    // cannot be made or step stopped it: the file then reads as before and
    // error (empty when stopped) says why.
    bool CopyWithout(int first, int count, int bytes, const CopyStep& step, std::string& error, int zeros = 0);

    // --- editing in place --------------------------------------------------
    // TRUE when the samples delivered as words of bytes each are the stored
    // words themselves: one channel of that size, read straight from bit 0,
    // not inverted. Such a file can be edited in place.
    bool DeliversStoredWords(int bytes) const;
    // From now on writes into the open (reading) file are kept apart from it
    // in an unnamed temporary file until CommitTo; the file itself is never
    // written. FALSE (nothing changes) when the temporary folder has no room
    // or takes no file.
    bool KeepChangesApart();
    bool IsEditedInPlace() const { return m_pOverlay != nullptr; }
    // The open file's descriptor (-1 when none), for mapping it.
    int GetHandle() const { return m_fd.Get(); }

    std::string GetDisplayName() const;
    void Close();
    bool IsOpen() const { return m_fd.IsOpen() || m_pSave != nullptr; }
    // A working copy stands for the user's file (m_strOriginalPath); a copy
    // without a name has an empty m_szPath.
    bool IsWorkingCopy() const { return !m_strOriginalPath.empty(); }

    // Type from a file name's last extension: 1 binary, 4 text, 8 an
    // interchange format (.vcd, .sr, .csv), 0 none.
    static int TypeFromName(const std::string& path);
    // The file name without folder.
    static std::string NamePart(const std::string& path);

    // The names an interchange file gave the channels of the pod opened
    // (bit 0 first; empty entries and an empty list: no name).
    const std::vector<std::string>& ChannelNames() const { return m_aChannelNames; }

    CSignalHeader m_header;
    std::string m_szPath;
    std::string m_strOriginalPath;
    std::string m_szTitle;
    int64_t m_nCachedBlock = -1;
    int64_t m_nChannelBOffset = 0;
    bool m_bReadOnly = false;
    int64_t m_nFileLength = 0;
    int m_nDestBits = 32;
    int m_nStartBit = 0;
    int m_nWidth = 0;
    int m_nStart = 0;
    int m_nEnd = 0;
    int m_nReadOption = ReadSignExtended;

private:
    std::vector<std::string> m_aChannelNames;
    // Set while an interchange file's working copy is opened: its name goes
    // as soon as the file is open, before any question is asked.
    bool m_bForgetName = false;

    int OpenHandle();
    int OpenInterchange(int destBits, bool fromStart);
    bool AskOpenName();
    void CloseHandle();
    void LimitReadRange();
    void ClampReadRange();
    int64_t StoredSamples() const;
    bool FillCache(int64_t block, bool twoChannels, int size);
    bool ReadDirect(void* dst, int first, int count, int elemBytes);
    bool WriteAt(const void* data, size_t n, int64_t offset);
    bool RefuseReadOnly();
    bool WriteExpansion(int fd, int64_t count);
    bool ReadAt(void* dst, size_t n, int64_t offset, size_t* got) const;
    bool CommitChanges(const std::string& target);
    bool WriteCopy(int fd, int first, int count, int bytes, const CopyStep& step);
    void AdoptCopy(CFileDescriptor fd, const CSignalHeader& header, int64_t length);

    CFileDescriptor m_fd;
    std::unique_ptr<CAtomicFile> m_pSave;
    std::unique_ptr<CPageOverlay> m_pOverlay;
    int64_t m_nPos = 0;
    uint8_t m_cache[CacheBytes];
};

} // namespace varnel
