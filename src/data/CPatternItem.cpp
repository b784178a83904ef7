/*
 * Holds one block of samples, either wholly in heap memory or, for files above the map threshold,
 * as a window of WindowSamples samples that slides over a CSignalFile. The readers GetSamples,
 * GetSample and ReadRun turn a sample index into a position in m_pData, and on a mapped item they
 * first move the window with MapWindow. Edits made in the window are marked by m_bModified.
 * MapWindow and Reshape write them back into the file only when m_bWritable is set, while
 * SaveMapped writes them back on m_bModified alone. Changing the length of a mapped item copies
 * the file through Reshape instead of moving memory.
 */
#include "data/CPatternItem.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "patterns/CPatternSynthesizer.h"
#include "data/CSignalFile.h"
#include "data/SampleFormat.h"
#include "resources/CStringTable.h"
#include "data/CTextSaver.h"
#include "platform/Format.h"
#include "patterns/CPatternPods.h"
#include "platform/IPlatform.h"

namespace varnel {

int CPatternItem::s_nCounter = 0;
int64_t CPatternItem::s_nMapThreshold = MaxInMemoryBytes;

CPatternItem::CPatternItem()
{
    // The counter is bumped before use, so the first item made in the process is "Pattern1".
    m_szName = "Pattern" + std::to_string(++s_nCounter);
    m_szTitle = m_szName;
}

// m_pFile closes the item's file, which also deletes its working copy.
CPatternItem::~CPatternItem() = default;

int CPatternItem::NextNumber()
{
    // This only looks ahead: the counter moves only when the constructor runs.
    return s_nCounter + 1;
}

int CPatternItem::BytesForBits(int bits)
{
    return SampleFormat::BytesForBits(bits);
}

bool CPatternItem::Reallocate(int64_t bytes)
{
    if (bytes < 0 || bytes > INT_MAX)
        return false;
    // At least one byte is asked for, so calloc never gets a size of 0. Bytes past the old
    // contents come zeroed from calloc, which is why grown samples read 0.
    auto* p = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(std::max<int64_t>(bytes, 1)), 1));
    if (!p)
        return false;
    if (m_pData)
        std::memcpy(p, m_pData, static_cast<size_t>(std::min<int64_t>(m_nCapacity, bytes)));
    m_hData.reset(p);
    m_pData = p;
    m_nCapacity = static_cast<int>(bytes);
    return true;
}

bool CPatternItem::Create(int length, int bits, int kind)
{
    // A file item takes its length from the file. A null path makes LoadFile ask for one.
    if (kind == KindFile)
        return LoadFile(bits, nullptr);
    int bytes = BytesForBits(bits);
    if (length < 0 || bytes == 0 || kind < KindEmpty || kind > KindCounter)
        return false;
    // Small items still reserve MinCapacity. For example, 1000 samples of 16 bits need 2000 bytes
    // but get 12288.
    int64_t need = std::max<int64_t>(int64_t(length) * bytes, MinCapacity);
    if (need > INT_MAX)
        return false;
    auto* p = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(need), 1));
    if (!p)
        return false;
    m_hData.reset(p);
    m_pData = p;
    m_nCapacity = static_cast<int>(need);
    m_nKind = kind;
    m_nBits = bits;
    m_nBytes = bytes;
    m_nLength = length;
    // All fields are set before the fill, so the item is complete even if the waveform is all
    // zeros, as it is for KindEmpty.
    CPatternSynthesizer::Fill(m_pData, length, bits, kind);
    return true;
}

void CPatternItem::MapWindowFor(int index)
{
    if (index < m_nWindowStart || index >= m_nWindowStart + m_nWindowLength)
        MapWindow(index);
}

uint8_t* CPatternItem::GetSamples(int start, int* count)
{
    if (start < 0 || start > m_nLength || !m_pData)
        return nullptr;
    int wanted = count ? std::max(*count, 0) : 0;
    uint8_t* p;
    if (IsMapped()) {
        MapWindowFor(start);
        // On a mapped item the caller's count is ignored: the pointer is good for the rest of the
        // window and no further.
        wanted = m_nWindowLength - (start - m_nWindowStart);
        p = m_pData + size_t(start - m_nWindowStart) * m_nBytes;
    } else {
        p = m_pData + size_t(start) * m_nBytes;
    }
    if (count)
        *count = std::min(wanted, m_nLength - start);
    return p;
}

std::span<const uint8_t> CPatternItem::ReadRun(int start, int count, std::vector<uint8_t>& buffer)
{
    if (start < 0 || start >= m_nLength || count <= 0 || !m_pData)
        return {};
    const int n = std::min(count, m_nLength - start);
    const size_t bytes = size_t(m_nBytes);
    // The one-piece read is used only when the file delivers samples of the item's own byte width,
    // so the buffer's bytes can be used directly as samples.
    const bool wide = IsMapped() && n > WindowSamples && m_pFile && BytesForBits(m_pFile->m_nDestBits) == m_nBytes;
    if (wide) {
        try {
            buffer.resize(size_t(n) * bytes);
        } catch (const std::bad_alloc&) {
            // When the buffer cannot be had, the loop falls back to the window path below rather
            // than failing.
            buffer.clear();
        }
    }
    if (!wide || buffer.empty() || !m_pFile->ReadSamples(buffer.data(), start, n)) {
        // This fallback may move the window, unlike the wide path.
        int got = count;
        const uint8_t* p = GetSamples(start, &got);
        got = std::min(got, n); // a window hands out all it holds
        return p && got > 0 ? std::span<const uint8_t>(p, size_t(got) * bytes) : std::span<const uint8_t>();
    }
    // The file holds the written-back edits (through its page overlay); the
    // window may hold newer ones.
    const int a = std::max(start, m_nWindowStart);
    const int b = std::min(start + n, m_nWindowStart + m_nWindowLength);
    if (a < b)
        std::memcpy(buffer.data() + size_t(a - start) * bytes, m_pData + size_t(a - m_nWindowStart) * bytes,
                    size_t(b - a) * bytes);
    return {buffer.data(), size_t(n) * bytes};
}

uint32_t CPatternItem::GetSample(int index)
{
    if (index < 0 || index >= m_nLength || !m_pData)
        return 0;
    size_t offset = size_t(index) * m_nBytes;
    if (IsMapped()) {
        MapWindowFor(index);
        offset = size_t(index - m_nWindowStart) * m_nBytes;
    }
    // Only the sample's own bytes are read: a 4-byte read at the last sample
    // of a narrow item would run past the memory.
    return SampleFormat::Load(m_pData + offset, m_nBytes) & SampleFormat::Mask(m_nBits);
}

bool CPatternItem::SetLength(int n)
{
    if (n < 0 || m_nBytes == 0)
        return false;
    if (IsMapped()) {
        const std::string title = "Changing the length of " + m_szTitle + ".  Please wait...";
        // Shrinking removes the tail (first = n); growing appends zeros at the end. An unchanged
        // length returns TRUE without copying.
        return n == m_nLength ||
               (n < m_nLength ? Reshape(n, m_nLength - n, 0, title) : Reshape(m_nLength, 0, n - m_nLength, title));
    }
    int64_t bytes = int64_t(n) * m_nBytes;
    // The test uses >=, so a need equal to the capacity still grows. For example, 200 bytes with
    // 200 reserved becomes (200/128 + 1) * 128 = 256.
    if (bytes >= m_nCapacity) {
        // Grow to the next multiple of 128 above the need (an exact multiple
        // still gains a step); samples past the old capacity read 0.
        if (!Reallocate((bytes / Granularity + 1) * Granularity))
            return false;
    }
    m_nLength = n;
    return true;
}

int CPatternItem::DeleteSamples(int start, int count)
{
    // Arguments outside the item are refused without change.
    if (start < 0 || count < 0 || start > m_nLength || count > m_nLength - start)
        return m_nLength;
    if (IsMapped()) {
        if (count > 0)
            Reshape(start, count, 0, "Deleting rows from " + m_szTitle + ".  Please wait...");
        return m_nLength;
    }
    if (count > 0) {
        // For example, with length 10, start 3 and count 2, samples 5..9 move down to 3, so rest
        // is 5 samples' bytes.
        size_t from = size_t(start + count) * m_nBytes;
        size_t to = size_t(start) * m_nBytes;
        size_t rest = size_t(m_nLength - start - count) * m_nBytes;
        std::memmove(m_pData + to, m_pData + from, rest);
        m_nLength -= count;
    }
    return m_nLength;
}

bool CPatternItem::Reshape(int first, int count, int zeros, const std::string& title)
{
    if (!m_pFile)
        return false;
    // The window's changes go into the file first, so the copy holds them.
    if (m_bModified && m_bWritable) {
        m_bModified = 0;
        WriteWindowBack();
    }
    auto progress = Platform().CreateProgress(false);
    progress->SetTitle(title);
    progress->SetMessage("Making a working copy of the file ...", false);
    progress->AllowCancel();
    progress->SetRange(0, 100);
    // The callback returns FALSE once the user presses Cancel, and CopyWithout receives that
    // answer.
    const auto step = [&progress](int64_t done, int64_t total) {
        progress->SetPos(int(done * 100 / std::max<int64_t>(total, 1)));
        progress->SetMessage(
            Format("%lld of %lld samples copied", static_cast<long long>(done), static_cast<long long>(total)), false);
        return !progress->IsCancelled();
    };
    std::string error;
    const bool copied = m_pFile->CopyWithout(first, count, m_nBytes, step, error, zeros);
    progress->Close(-1);
    if (!copied) {
        // An empty error with a failed copy is shown nothing, which keeps Cancel silent.
        if (!error.empty())
            Platform().MessageBox(error);
        return false;
    }
    m_nLength += zeros - count;
    m_bWritable = 1;
    // The flag is cleared before MapWindow, so the old window, whose indices belong to the file
    // before the copy, is not written into the new one.
    m_bModified = 0;
    MapWindow(m_nWindowStart);
    return true;
}

bool CPatternItem::WriteWindowBack()
{
    // The last window may reach past the item's end. For example, with length 5000 and a window at
    // 3072, only 1928 samples are written.
    int count = std::min(m_nWindowLength, m_nLength - m_nWindowStart);
    return m_pFile->WriteDelivered(m_pData, m_nWindowStart, count, m_nBytes);
}

bool CPatternItem::MapWindow(int start)
{
    if (!IsMapped() || !m_pFile || start < 0)
        return false;
    if (m_bModified && m_bWritable) {
        m_bModified = 0;
        WriteWindowBack();
    }
    m_nWindowStart = start;
    // The memory is zeroed first, so window slots past the file's end read 0 rather than the
    // previous window.
    std::memset(m_pData, 0, static_cast<size_t>(m_nCapacity));
    return m_pFile->ReadSamples(m_pData, start, m_nWindowLength);
}

bool CPatternItem::LoadFile(int bits, const char* path)
{
    const int bytes = BytesForBits(bits);
    if (bytes == 0)
        return false;
    auto file = std::make_unique<CSignalFile>();
    int result = file->Open(path, bits, false, false);
    if (result != CSignalFile::OpenOk) {
        if (result != CSignalFile::OpenCancelled)
            Platform().MessageBox(CStringTable::Load(result));
        return false;
    }
    bool expanded = false;
    if (file->m_header.nSampleBits != bits && bits == 32)
        expanded = file->Expand();

    const int length = file->GetSampleCount();
    // This is the same rounding as SetLength: the next multiple of 128 strictly above the byte
    // count. It decides between memory and mapping.
    const int64_t need = (int64_t(length) * bytes / Granularity + 1) * Granularity;
    bool ok;
    if (need > s_nMapThreshold) {
        // Width is set before the mapped loaders run, because LoadMapped tests m_nBits and
        // MapFile's window reads use m_nBytes.
        m_nBits = bits;
        m_nBytes = bytes;
        // A file already expanded to 32 bits, or one whose stored words differ from the item's,
        // goes through a working copy.
        ok = !expanded && file->DeliversStoredWords(bytes) ? LoadInPlace(file) : LoadMapped(file, expanded);
    } else {
        auto* p = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(need), 1));
        ok = p && file->ReadSamples(p, 0, length);
        if (ok) {
            m_hData.reset(p);
            m_pData = p;
            m_nCapacity = static_cast<int>(need);
            m_nLength = length;
            m_nFlags &= ~FlagMapped;
        } else {
            // On a failed read the item keeps its old memory and fields.
            std::free(p);
        }
    }
    if (!ok)
        return false;
    m_pFile = std::move(file);
    m_nKind = KindFile;
    m_nBits = bits;
    m_nBytes = bytes;
    // The user's file names the item, also while it reads a working copy.
    m_szName = m_pFile->GetDisplayName();
    m_szTitle = m_pFile->m_szTitle;
    return true;
}

bool CPatternItem::LoadInPlace(std::unique_ptr<CSignalFile>& file)
{
    // The file's own words are the item's samples: it is read where it lies
    // and edits wait beside it until Save.
    m_bWritable = file->KeepChangesApart() ? 1 : 0;
    // When the file cannot keep changes apart, the item maps it read-only after showing the
    // table's message, and its window edits are never written back.
    if (!m_bWritable)
        Platform().MessageBox(CStringTable::Load(61284));
    return MapFile(file);
}

bool CPatternItem::LoadMapped(std::unique_ptr<CSignalFile>& file, bool expanded)
{
    // Working copies hold 32-bit samples; a narrower item cannot map them.
    if (m_nBits != 32) {
        Platform().MessageBox(
            Format("This signal file is too large to be loaded as %d-bit data.\nOpen it as 32-bit data.", m_nBits));
        return false;
    }
    // A file that LoadFile already expanded is not expanded again.
    if (!expanded && !file->Expand()) {
        Platform().MessageBox(CStringTable::Load(61284));
        m_bWritable = 0;
    } else {
        m_bWritable = 1;
    }
    return MapFile(file);
}

bool CPatternItem::MapFile(std::unique_ptr<CSignalFile>& file)
{
    auto* p = static_cast<uint8_t*>(std::calloc(WindowSamples * 4, 1));
    if (!p)
        return false;
    m_hData.reset(p);
    m_pData = p;
    m_nCapacity = WindowSamples * 4;
    m_nFlags |= FlagMapped;
    m_nWindowLength = WindowSamples;
    m_nLength = file->GetSampleCount();
    m_bModified = 0;
    // The file is lent to m_pFile only for the first MapWindow, then swapped back. m_pFile keeps
    // its former file until LoadFile moves the new one in after success.
    std::swap(m_pFile, file);
    bool ok = MapWindow(0);
    std::swap(m_pFile, file);
    if (!ok) {
        // After a failed first read the item is left in memory mode with no samples.
        m_hData.reset();
        m_pData = nullptr;
        m_nCapacity = 0;
        m_nLength = 0;
        m_nFlags &= ~FlagMapped;
    }
    return ok;
}

bool CPatternItem::Save(bool saveAs, const char* path)
{
    if (IsMapped())
        return SaveMapped(saveAs, path);
    // A name is asked for when no path is given and the item is not from a file or saveAs is set.
    // A given path never asks.
    const bool askName = !path && (m_nKind != KindFile || saveAs);
    const std::string defaultName = path ? path : DefaultSaveName();
    CSignalFile out;
    CSignalSaveInfo info;
    if (!out.OpenForSave(&info, defaultName.c_str(), askName))
        return false;
    const bool newName = askName || path;
    // Text is written only under a new name, so a plain Save of a file item never turns it into
    // text.
    if (newName && info.m_nType == CSignalSaveInfo::TypeText)
        return CTextSaver::Save(out, info, CPatternPods(*this), 0);
    if (info.m_nType == CSignalSaveInfo::TypeInterchange) {
        if (!CSignalFile::SaveInterchange(info, CPatternPods(*this)))
            return false;
        m_nKind = KindFile;
        if (newName)
            SavedAs(info.m_strPath, defaultName);
        return true;
    }

    out.m_header.SetSampleFormat(m_nBits);
    out.m_header.SetPatternAddresses(m_nLength);
    // FinishSave receives the outcome so that it can finish or undo the save as a whole.
    const bool written = out.WriteHeader() && out.WriteSamples(m_pData, 0, uint64_t(m_nLength) * m_nBytes);
    if (!out.FinishSave(written))
        return false;
    m_nKind = KindFile;
    if (newName)
        SavedAs(info.m_strPath, defaultName);
    return true;
}

std::string CPatternItem::DefaultSaveName() const
{
    return m_pFile ? m_pFile->GetDisplayName() : m_szName;
}

void CPatternItem::SavedAs(const std::string& path, const std::string& offeredName)
{
    // When the user kept the offered name, the item keeps its file. Otherwise m_pFile is dropped
    // so later saves go to the new path.
    if (path == offeredName)
        return;
    m_szName = path;
    m_szTitle = CSignalFile::NamePart(path);
    m_pFile.reset();
}

bool CPatternItem::SaveMapped(bool saveAs, const char* path)
{
    const char* failed = "Failed to save mapped data.";
    // A window that was not changed need not be written into a file that
    // cannot take it, nor among the edits of a file edited in place.
    if (m_bModified || (!m_pFile->m_bReadOnly && !m_pFile->IsEditedInPlace())) {
        m_bModified = 0;
        if (!WriteWindowBack()) {
            Platform().MessageBox(failed);
            return false;
        }
    }
    bool ok;
    if (saveAs || path) {
        CSignalFile out;
        CSignalSaveInfo info;
        // A given path is used without asking; otherwise "New SIG File" is offered and a name is
        // asked for.
        if (!out.OpenForSave(&info, path ? path : "New SIG File", path == nullptr))
            return false;
        if (info.m_nType == CSignalSaveInfo::TypeText)
            return CTextSaver::Save(out, info, CPatternPods(*this), 0);
        out.Close();
        ok = info.m_nType == CSignalSaveInfo::TypeInterchange ? CSignalFile::SaveInterchange(info, CPatternPods(*this))
                                                              : m_pFile->CommitTo(info.m_strPath.c_str());
    } else if (CSignalFile::TypeFromName(m_pFile->m_strOriginalPath) == CSignalSaveInfo::TypeInterchange) {
        // The copy of a VCD, session or CSV file goes back in the file's own
        // format, never as signal-file bytes.
        CSignalSaveInfo info;
        info.m_strPath = m_pFile->m_strOriginalPath;
        ok = CSignalFile::SaveInterchange(info, CPatternPods(*this));
    } else {
        // A plain save commits the mapped file in place under its own name.
        ok = m_pFile->CommitTo(nullptr);
    }
    Platform().MessageBox(ok ? "Mapped data saved successfully." : failed);
    return ok;
}

} // namespace varnel
