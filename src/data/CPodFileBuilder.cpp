/*
 * Streams the samples of every pod into a file per pod as they arrive. Each pod goes either to an
 * unnamed temporary file, whose first CSignalHeader::Size bytes are left free for a header, or to
 * a caller's CSignalFile. StartPods resets the state and opens the files. Append and AppendPacked
 * both run through AppendPieces, which cuts the input into pieces ending on PieceSamples
 * boundaries, empties full buffers through Flush and WritePod, and reports progress. Finish
 * flushes, writes each header at offset 0 and reopens the files as a CFileSetPods; the first error
 * stays in m_strError, and every call that checks it then returns false.
 */
#include "data/CPodFileBuilder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "data/CAtomicFile.h"
#include "data/CFileSetPods.h"
#include "data/CLoadProgress.h"
#include "data/CSignalFile.h"
#include "data/CSignalHeader.h"
#include "data/SampleFormat.h"
#include "platform/IPlatform.h"

namespace varnel {

namespace {

// Shared by every builder in the process; Reserve, AppendPieces and WriteStraight read it through
// SampleLimit at each check, so a change applies to a load already under way.
int64_t g_nSampleLimit = CPodFileBuilder::DefaultSampleLimit;

std::string TempFolder()
{
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    // When the system reports no temporary folder, /tmp is used instead.
    return ec ? std::string("/tmp") : dir.string();
}

} // namespace

CPodFileBuilder::~CPodFileBuilder() = default;

void CPodFileBuilder::SetSampleLimit(int64_t limit)
{
    // Example: 0 becomes 1 and 5000000000 becomes MaxSamples, so a sample count always fits the
    // int that WriteHeader passes on.
    g_nSampleLimit = std::clamp<int64_t>(limit, 1, MaxSamples);
}

int64_t CPodFileBuilder::SampleLimit()
{
    return g_nSampleLimit;
}

bool CPodFileBuilder::OpenUnnamed(Pod& pod)
{
    const std::string folder = TempFolder();
    // Reset takes the returned descriptor; when it is not open, the code falls through to a named
    // file.
    pod.fd.Reset(Platform().CreateUnnamedFile(folder));
    if (pod.fd.IsOpen())
        return true;
    // A file system without unnamed files: a named one, removed at once.
    const std::string path = Platform().CreateTempFile("BIT ");
    if (path.empty())
        return Fail("no temporary file could be made for the data in " + folder);
    // O_NOFOLLOW refuses to open the path if it is a symbolic link; errno is saved at once because
    // the unlink below may change it.
    pod.fd.Reset(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    const int error = errno;
    ::unlink(path.c_str());
    if (!pod.fd.IsOpen())
        return Fail("the temporary file " + path + " could not be opened: " + Platform().ErrorText(error));
    return true;
}

int64_t CPodFileBuilder::BytesPerSample() const
{
    int64_t bytes = 0;
    // Dropped pods are counted too; Reserve only uses this without targets, where no pod is
    // dropped.
    for (const Pod& pod : m_aPods)
        bytes += pod.nBytes;
    return bytes;
}

bool CPodFileBuilder::Reserve(int64_t count)
{
    const int64_t limit = SampleLimit();
    if (count > limit)
        return Fail("the data expands to " + std::to_string(count) + " samples; the limit is " + std::to_string(limit) +
                    " samples (--max-samples raises it)");
    // A negative count is stored as 0, which the progress report takes as an unknown total.
    m_nReserved = std::max<int64_t>(count, 0);
    // The caller's signal files do not use the temporary folder, so only the limit applies.
    if (m_bTargets)
        return true;
    // Example: 1000000000 samples of three 2-byte pods need 6000000000 bytes free in the temporary
    // folder.
    const int64_t bytes = m_nReserved * BytesPerSample();
    const std::string folder = TempFolder();
    const uint64_t free = Platform().FreeDiskSpace(folder);
    if (uint64_t(bytes) > free)
        return Fail("the data expands to " + std::to_string(count) + " samples (" + std::to_string(bytes) +
                    " bytes), more than the " + std::to_string(free) + " bytes free in " + folder);
    return true;
}

bool CPodFileBuilder::Fail(const std::string& message)
{
    // Only the first failure is kept; every failing path returns false through here.
    if (m_strError.empty())
        m_strError = message;
    return false;
}

bool CPodFileBuilder::Start(const std::vector<int>& bits)
{
    return StartPods(bits, nullptr);
}

bool CPodFileBuilder::StartInto(const std::vector<int>& bits, const std::vector<CSignalFile*>& targets)
{
    // Every pod needs a target entry, which may be null.
    if (targets.size() != bits.size())
        return Fail("the data has " + std::to_string(bits.size()) + " pods, not " + std::to_string(targets.size()));
    return StartPods(bits, &targets);
}

bool CPodFileBuilder::StartPods(const std::vector<int>& bits, const std::vector<CSignalFile*>* targets)
{
    // Every call starts from scratch, so one builder can serve another load.
    m_aPods.clear();
    m_nCount = 0;
    m_nReserved = 0;
    m_bTargets = targets != nullptr;
    m_bWriteFailed = false;
    m_strError.clear();
    // Example: 0 pods or 65 pods fail, while 1 to 64 go on.
    if (bits.empty() || bits.size() > size_t(MaxPods))
        return Fail("the data has " + std::to_string(bits.size()) + " pods; 1 to " + std::to_string(MaxPods) +
                    " can be read");
    m_aPods.resize(bits.size());
    for (size_t i = 0; i < bits.size(); ++i) {
        Pod& pod = m_aPods[i];
        if (!SampleFormat::IsValidWidth(bits[i]))
            return Fail("a pod of " + std::to_string(bits[i]) + " bits cannot be held (1 to 32 bits)");
        pod.nBits = bits[i];
        pod.nBytes = SampleFormat::BytesForBits(bits[i]);
        // Samples start after the header's room; WritePod turns this offset back into a sample
        // index for a target.
        pod.nOffset = CSignalHeader::Size;
        pod.pTarget = targets ? (*targets)[i] : nullptr;
        // Only a null target drops a pod, and without targets none is dropped; a dropped pod gets
        // no file and no buffer, so the loops over pods skip it.
        pod.bDropped = targets && !pod.pTarget;
        if (pod.bDropped)
            continue;
        if (!targets && !OpenUnnamed(pod))
            return false;
        // One buffer of BufferBytes per kept pod in both modes; samples collect in it until a
        // piece no longer fits.
        pod.aBuffer.resize(BufferBytes);
    }
    return true;
}

bool CPodFileBuilder::WritePod(Pod& pod, const uint8_t* data, size_t bytes)
{
    // A target takes the bytes at its sample index: with 2-byte samples, offset
    // CSignalHeader::Size + 200 is sample 100. A temporary file is written at the byte offset
    // itself.
    const bool written = pod.pTarget
                             ? pod.pTarget->WriteSamples(data, (pod.nOffset - CSignalHeader::Size) / pod.nBytes, bytes)
                             : CAtomicFile::WriteAll(pod.fd.Get(), data, bytes, pod.nOffset);
    if (!written) {
        // Marked so WriteFailed can tell a failed write from other errors.
        m_bWriteFailed = true;
        return Fail(std::string(pod.pTarget ? "the signal file" : "the temporary data") +
                    " could not be written: " + Platform().ErrorText(errno));
    }
    // Advanced only after a successful write, so the offset always marks the end of the data
    // written.
    pod.nOffset += int64_t(bytes);
    return true;
}

bool CPodFileBuilder::Flush(Pod& pod)
{
    // An empty buffer writes nothing, so Flush can be called on any pod at any time.
    if (pod.nUsed == 0)
        return true;
    if (!WritePod(pod, pod.aBuffer.data(), pod.nUsed))
        return false;
    pod.nUsed = 0;
    return true;
}

bool CPodFileBuilder::Complete()
{
    // After an earlier failure nothing more is written.
    if (!m_strError.empty())
        return false;
    for (Pod& pod : m_aPods)
        if (!Flush(pod))
            return false;
    return true;
}

template <typename Write> bool CPodFileBuilder::AppendPieces(int64_t count, Write write)
{
    // Nothing is appended before a successful Start or after any failure.
    if (m_aPods.empty() || !m_strError.empty())
        return false;
    for (int64_t done = 0; done < count;) {
        // A piece never crosses a multiple of PieceSamples: with m_nCount 4000 and count 10000 the
        // pieces are 96, 4096, 4096 and 1712 samples, and m_nCount lands on 4096, 8192 and 12288
        // exactly.
        const int64_t piece = std::min(count - done, PieceSamples - (m_nCount & (PieceSamples - 1)));
        // Checked before the piece is stored, so Count never exceeds the limit.
        if (m_nCount + piece > SampleLimit())
            return Fail("the data holds more than " + std::to_string(SampleLimit()) +
                        " samples (--max-samples raises the limit)");
        // A buffer without room for the piece is flushed first; as BufferBytes is at least 4 *
        // PieceSamples, a piece of the widest words fits an emptied buffer, so write needs no
        // bound check.
        for (Pod& pod : m_aPods)
            if (!pod.bDropped && pod.nUsed + size_t(piece) * size_t(pod.nBytes) > pod.aBuffer.size() && !Flush(pod))
                return false;
        write(done, piece);
        // nUsed grows only after write filled the buffers, so write sees nUsed as the start of the
        // free room.
        for (Pod& pod : m_aPods)
            if (!pod.bDropped)
                pod.nUsed += size_t(piece) * size_t(pod.nBytes);
        m_nCount += piece;
        done += piece;
        // Pieces end on multiples of PieceSamples, and ProgressSamples is a multiple of it, so
        // each multiple of ProgressSamples is reached exactly and reported once.
        if ((m_nCount & (ProgressSamples - 1)) == 0)
            if (CLoadProgress* progress = CLoadProgress::Current(); progress && !progress->Step(m_nCount, m_nReserved))
                return Fail(CLoadProgress::CancelledText());
    }
    return true;
}

namespace {

// n copies of the little-endian word v of Bytes bytes at p.
template <int Bytes> void Repeat(uint8_t* p, uint32_t v, int64_t n)
{
    for (int64_t k = 0; k < n; ++k, p += Bytes)
        SampleFormat::Store(p, Bytes, v);
}

// n words of Bytes bytes at p: the words at src, stride bytes apart,
// masked.
template <int Bytes> void Gather(uint8_t* p, const uint8_t* src, size_t stride, uint32_t mask, int64_t n)
{
    // On a little-endian machine a stored word holds its value's bytes in order, so it is masked
    // in a uint32_t filled by memcpy; otherwise Load and Store convert each word.
    if constexpr (std::endian::native == std::endian::little) {
        // The words are stored as they are held: whole ones are copied.
        if (stride == Bytes && mask == SampleFormat::Mask(8 * Bytes)) {
            // Example: 16-bit pods of 2-byte samples at stride 2 are 2n contiguous bytes.
            std::memcpy(p, src, size_t(n) * Bytes);
            return;
        }
        for (int64_t k = 0; k < n; ++k, p += Bytes, src += stride) {
            // Zeroed first so the bytes above Bytes stay 0 when fewer than four are copied.
            uint32_t v = 0;
            std::memcpy(&v, src, Bytes);
            v &= mask;
            std::memcpy(p, &v, Bytes);
        }
    } else {
        for (int64_t k = 0; k < n; ++k, p += Bytes, src += stride)
            SampleFormat::Store(p, Bytes, SampleFormat::Load(src, Bytes) & mask);
    }
}

} // namespace

bool CPodFileBuilder::Append(const uint32_t* values, int64_t count)
{
    return AppendPieces(count, [&](int64_t, int64_t n) {
        for (Pod& pod : m_aPods) {
            if (pod.bDropped)
                continue;
            // Each pod takes the entry at its own index, cut to its width: 0x1FF into an 8-bit pod
            // stores 0xFF.
            const uint32_t v = values[&pod - m_aPods.data()] & SampleFormat::Mask(pod.nBits);
            uint8_t* p = pod.aBuffer.data() + pod.nUsed;
            // Every sample of the call has the same value, so each pod's word is repeated n times.
            switch (pod.nBytes) {
            case 1:
                Repeat<1>(p, v, n);
                break;
            case 2:
                Repeat<2>(p, v, n);
                break;
            default:
                Repeat<4>(p, v, n);
            }
        }
    });
}

bool CPodFileBuilder::WriteStraight(const uint8_t* samples, int64_t count)
{
    Pod& pod = m_aPods[0];
    if (!m_strError.empty())
        return false;
    // Checked for the whole block at once, because it is written in one call.
    if (m_nCount + count > SampleLimit())
        return Fail("the data holds more than " + std::to_string(SampleLimit()) +
                    " samples (--max-samples raises the limit)");
    // Buffered samples are written first so the block lands after them in order.
    if (!Flush(pod) || !WritePod(pod, samples, size_t(count) * size_t(pod.nBytes)))
        return false;
    const int64_t before = m_nCount;
    m_nCount += count;
    // A block may cross several report points; comparing quotients reports once when any is
    // crossed, e.g. 65000 to 66000 crosses 65536.
    if (before / ProgressSamples != m_nCount / ProgressSamples)
        if (CLoadProgress* progress = CLoadProgress::Current(); progress && !progress->Step(m_nCount, m_nReserved))
            return Fail(CLoadProgress::CancelledText());
    return true;
}

bool CPodFileBuilder::AppendPacked(const uint8_t* samples, size_t stride, int64_t count)
{
    // One pod whose samples are the stored words as they are: the block is
    // written to the pod's file as it is, without a copy into the buffer.
    if (std::endian::native == std::endian::little && m_aPods.size() == 1 && !m_aPods[0].bDropped &&
        count >= PieceSamples && stride == size_t(m_aPods[0].nBytes) &&
        SampleFormat::Mask(m_aPods[0].nBits) == SampleFormat::Mask(8 * int(stride)))
        return WriteStraight(samples, count);
    // When every pod takes a full 32-bit word of each sample, one pass over the samples splits
    // them.
    if (AllWholeWords(stride))
        return AppendPieces(count,
                            [&](int64_t first, int64_t n) { SplitWords(samples + size_t(first) * stride, stride, n); });
    // Otherwise each pod gathers its own word from every sample of the piece.
    return AppendPieces(count, [&](int64_t first, int64_t n) {
        for (Pod& pod : m_aPods)
            if (!pod.bDropped)
                GatherPod(pod, samples + size_t(first) * stride, stride, n);
    });
}

void CPodFileBuilder::GatherPod(Pod& pod, const uint8_t* samples, size_t stride, int64_t n)
{
    // Pod p's word starts at byte 4 * p of a sample, and held counts its bytes inside the sample,
    // at most 4: with stride 6, pod 0 holds 4, pod 1 holds 2 and pod 2 none.
    const size_t offset = 4 * size_t(&pod - m_aPods.data());
    const int held = int(std::min<size_t>(4, stride > offset ? stride - offset : 0));
    const uint32_t mask = SampleFormat::Mask(pod.nBits);
    const uint8_t* src = samples + offset;
    uint8_t* p = pod.aBuffer.data() + pod.nUsed;
    if (held < pod.nBytes) { // a sample that ends inside the pod's word
        // Only the held bytes are loaded, then stored in the pod's full width.
        for (int64_t k = 0; k < n; ++k, src += stride)
            SampleFormat::Store(p + k * pod.nBytes, pod.nBytes, SampleFormat::Load(src, held) & mask);
        return;
    }
    // Otherwise the pod's whole word lies inside each sample.
    switch (pod.nBytes) {
    case 1:
        Gather<1>(p, src, stride, mask, n);
        break;
    case 2:
        Gather<2>(p, src, stride, mask, n);
        break;
    default:
        Gather<4>(p, src, stride, mask, n);
    }
}

bool CPodFileBuilder::AllWholeWords(size_t stride) const
{
    // Also false for a single pod, and when a pod's word would reach past a sample: 3 pods need a
    // stride of at least 12.
    if (std::endian::native != std::endian::little || m_aPods.size() < 2 || stride < 4 * m_aPods.size())
        return false;
    // A dropped pod or a width below 32 needs skipping or masking, which the split does not do.
    return std::all_of(m_aPods.begin(), m_aPods.end(), [](const Pod& pod) { return !pod.bDropped && pod.nBits == 32; });
}

namespace {

// The pods' words of n samples stride bytes apart into the pods' buffers, in
// one pass over the samples: word p of each sample to out[p]. Four pods of
// four samples are a 4 x 4 transposition of words in vector registers.
template <int Pods> void SplitInto(uint8_t* const* out, const uint8_t* src, size_t stride, int64_t n)
{
    // k counts samples done; the vector part leaves it at the last multiple of 4 it reached, and
    // the plain loop does the rest.
    int64_t k = 0;
#if defined(__SSE2__)
    // Only pod counts that are multiples of 4 (4 and 8 here) use vector registers; 2 and 3 pods
    // take the plain loop alone.
    if constexpr (Pods % 4 == 0) {
        const auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
        const auto store = [](uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
        for (; k + 4 <= n; k += 4, src += 4 * stride)
            for (int p = 0; p < Pods; p += 4) {
                // Row r holds words p to p + 3 of sample k + r; the unpacks turn rows into
                // columns, so output j gets pod p + j's words of the four samples.
                const uint8_t* row = src + 4 * p;
                const __m128i r0 = load(row), r1 = load(row + stride), r2 = load(row + 2 * stride),
                              r3 = load(row + 3 * stride);
                const __m128i lo01 = _mm_unpacklo_epi32(r0, r1), lo23 = _mm_unpacklo_epi32(r2, r3);
                const __m128i hi01 = _mm_unpackhi_epi32(r0, r1), hi23 = _mm_unpackhi_epi32(r2, r3);
                store(out[p] + 4 * k, _mm_unpacklo_epi64(lo01, lo23));
                store(out[p + 1] + 4 * k, _mm_unpackhi_epi64(lo01, lo23));
                store(out[p + 2] + 4 * k, _mm_unpacklo_epi64(hi01, hi23));
                store(out[p + 3] + 4 * k, _mm_unpackhi_epi64(hi01, hi23));
            }
    }
#endif
    for (; k < n; ++k, src += stride)
        for (int p = 0; p < Pods; ++p)
            std::memcpy(out[p] + 4 * k, src + 4 * p, 4);
}

} // namespace

void CPodFileBuilder::SplitWords(const uint8_t* samples, size_t stride, int64_t n)
{
    // StartPods allows at most MaxPods, so every pod has a slot.
    uint8_t* out[MaxPods];
    for (size_t p = 0; p < m_aPods.size(); ++p)
        out[p] = m_aPods[p].aBuffer.data() + m_aPods[p].nUsed;
    // Only these pod counts have a split of their own; others, such as 5 pods, gather pod by pod.
    switch (m_aPods.size()) {
    case 2:
        return SplitInto<2>(out, samples, stride, n);
    case 3:
        return SplitInto<3>(out, samples, stride, n);
    case 4:
        return SplitInto<4>(out, samples, stride, n);
    case 8:
        return SplitInto<8>(out, samples, stride, n);
    default:
        for (Pod& pod : m_aPods)
            GatherPod(pod, samples, stride, n);
    }
}

bool CPodFileBuilder::WriteHeader(Pod& pod, int first)
{
    // The first sample is index first: the samples before index 0 are the
    // pretrigger. Data that starts after index 0 starts at the trigger.
    CSignalHeader h;
    // The stored width is the pod's bytes in bits, the same width Finish reopens the file in.
    h.SetSampleFormat(8 * pod.nBytes);
    // Example: 1000 samples with first -100 give a pretrigger of 100; a first of 0 or more gives
    // 0, and the pretrigger never exceeds the count.
    h.SetCaptureAddresses(static_cast<int>(m_nCount),
                          static_cast<int>(std::clamp<int64_t>(-int64_t(first), 0, m_nCount)));
    uint8_t raw[CSignalHeader::Size];
    h.Encode(raw);
    // Written at offset 0, into the room StartPods left before the samples.
    if (!CAtomicFile::WriteAll(pod.fd.Get(), raw, sizeof raw, 0))
        return Fail("the temporary data could not be written: " + Platform().ErrorText(errno));
    return true;
}

std::unique_ptr<IPodSource> CPodFileBuilder::Finish(int first, double period)
{
    // An earlier failure, such as one from Reserve or Append, yields no source.
    if (!m_strError.empty())
        return nullptr;
    if (m_aPods.empty() || m_nCount == 0) {
        Fail("the file holds no samples");
        return nullptr;
    }
    auto source = std::make_unique<CFileSetPods>(period);
    source->SetChannelNames(std::move(m_aNames));
    source->SetStartTime(m_dStart);
    for (Pod& pod : m_aPods) {
        if (!Flush(pod) || !WriteHeader(pod, first))
            return nullptr;
        // The file is opened again through its descriptor: it has no name.
        auto file = std::make_unique<CSignalFile>();
        // /proc/self/fd/N names the open unnamed file, so CSignalFile can open it by path.
        const std::string self = "/proc/self/fd/" + std::to_string(pod.fd.Get());
        const int result = file->Open(self.c_str(), 8 * pod.nBytes, false, true);
        // The builder's descriptor is closed after the reopen, whether or not the reopen worked.
        pod.fd.Reset();
        // nBits gives the pod's own width, which may be narrower than its stored words.
        if (result != CSignalFile::OpenOk || !source->AddFile(std::move(file), pod.nBits)) {
            Fail("the temporary signal file of the data could not be read back");
            return nullptr;
        }
    }
    return source;
}

} // namespace varnel
