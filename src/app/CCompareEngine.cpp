#include "app/CCompareEngine.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/ICompareObserver.h"
#include "data/IPodSource.h"
#include "data/SampleFormat.h"
#include "platform/Format.h"
#include "platform/IPlatform.h"
#include "resources/CStringTable.h"

namespace varnel {

namespace {

enum : int {
    IdsPleaseWait = 59150,
    IdsPleaseWaitDone = 59151,
    IdsMoveTitle = 59152,
    IdsCompareTitle = 59153,
    IdsNoDifferences = 59154,
    IdsDifferencesFound = 59155,
};

// The low bits a width selects, bit numbers taken modulo 32: 32 or more
// select all 32 bits, 0 or less none.
uint32_t WidthMask(int width)
{
    uint32_t mask = 0;
    for (int b = 0; b < width && b < 32; ++b)
        mask |= uint32_t(1) << b;
    return mask;
}

// Bytes of an Output sample Move Input to Output writes; 0 skips the pod.
int MoveBytes(int bits)
{
    switch (bits) {
    case 8:
        return 1;
    case 12:
    case 16:
        return 2;
    case 24:
    case 32:
        return 4;
    default:
        return 0;
    }
}

std::unique_ptr<IProgress> OpenProgress(int title)
{
    auto progress = Platform().CreateProgress(true);
    if (progress) {
        progress->SetTitle(CStringTable::Load(title));
        progress->SetMessage(CStringTable::Load(IdsPleaseWait), false);
    }
    return progress;
}

// How many leading bytes a and b have in common (n when all), found with
// memcmp a piece at a time.
size_t CommonPrefix(const uint8_t* a, const uint8_t* b, size_t n)
{
    constexpr size_t kPiece = 4096;
    size_t i = 0;
    while (i + kPiece <= n && std::memcmp(a + i, b + i, kPiece) == 0)
        i += kPiece;
    return size_t(std::mismatch(a + i, a + n, b + i).first - a);
}

} // namespace

void CCompareEngine::Attach(IPodSource* output, IPodSource* input)
{
    m_pOutput = output;
    m_pInput = input;
}

void CCompareEngine::SetBoardBits(int outputBits, int inputBits)
{
    m_nOutputBoardBits = outputBits;
    m_nInputBoardBits = inputBits;
}

void CCompareEngine::Initialize()
{
    // Without boards the width stays as it is (8 at first).
    if (m_nOutputBoardBits > 0)
        m_settings.m_nWidth = m_nOutputBoardBits;
    if (m_nInputBoardBits > 0 && m_nInputBoardBits < m_settings.m_nWidth)
        m_settings.m_nWidth = m_nInputBoardBits;
    ResetCompareLength();
}

void CCompareEngine::ResetCompareLength()
{
    const int out = m_pOutput ? m_pOutput->GetLength(0) : 0;
    const int in = m_pInput ? m_pInput->GetLength(0) : 0;
    m_settings.m_nLength = std::min(out, in);
}

void CCompareEngine::CapWidthByBoards()
{
    if (m_nOutputBoardBits > 0 && m_settings.m_nWidth > m_nOutputBoardBits)
        m_settings.m_nWidth = m_nOutputBoardBits;
    if (m_nInputBoardBits > 0 && m_settings.m_nWidth > m_nInputBoardBits)
        m_settings.m_nWidth = m_nInputBoardBits;
}

// The length never grows here. A pod is read up to its last sample, whose
// index is its first index plus its length minus 1 (a capture starts before 0).
void CCompareEngine::CutLength(const IPodSource& pods, int offset)
{
    int& length = m_settings.m_nLength;
    length = std::min(length, pods.GetLength(0));
    for (int p = 0; p < pods.GetPodCount(); ++p) {
        const int64_t end = int64_t(pods.GetFirstIndex(p)) + pods.GetLength(p) - offset;
        length = static_cast<int>(std::min<int64_t>(length, std::max<int64_t>(end, INT_MIN)));
    }
}

void CCompareEngine::PrepareCompare(int outputPosition, int inputPosition)
{
    CCompareSettings& s = m_settings;
    s.m_nMask = 0;
    CapWidthByBoards();
    s.m_nMask = WidthMask(s.m_nWidth);
    if (s.m_nMode == 1 || s.m_nMode == 3) {
        s.m_nOutputOffset = 0;
        s.m_nInputOffset = 0;
    } else if (s.m_nMode == 2) {
        s.m_nOutputOffset = outputPosition;
        s.m_nInputOffset = inputPosition;
    }
    if (!m_pOutput || !m_pInput) {
        s.m_nLength = std::min(s.m_nLength, 0);
        return;
    }
    s.m_nLength = std::min(s.m_nLength, m_pInput->GetLength(0));
    CutLength(*m_pOutput, s.m_nOutputOffset);
    CutLength(*m_pInput, s.m_nInputOffset);
}

int CCompareEngine::ComparedPods() const
{
    if (!m_pOutput || !m_pInput)
        return 0;
    return std::min(m_pOutput->GetPodCount(), m_pInput->GetPodCount());
}

uint32_t CCompareEngine::OutputValue(int pod, int k) const
{
    if (!m_pOutput)
        return 0;
    return m_pOutput->GetSample(pod, static_cast<int>(int64_t(m_settings.m_nOutputOffset) + k)) & m_settings.m_nMask;
}

uint32_t CCompareEngine::InputValue(int pod, int k) const
{
    if (!m_pInput)
        return 0;
    return m_pInput->GetSample(pod, static_cast<int>(int64_t(m_settings.m_nInputOffset) + k)) & m_settings.m_nMask;
}

void CCompareEngine::MarkDifferent(int k)
{
    CCompareSettings& s = m_settings;
    int& same = s.m_abSame[size_t(k - s.m_nWindowStart)];
    m_nDiffering += same;
    same = 0;
    s.m_nFirstDiff = std::min(s.m_nFirstDiff, k);
    s.m_nLastDiff = std::max(s.m_nLastDiff, k);
}

int CCompareEngine::CompareWindow(int start, int count)
{
    CCompareSettings& s = m_settings;
    if (int64_t(start) + count > s.m_nLength)
        count = static_cast<int>(int64_t(s.m_nLength) - start);
    count = std::min(count, WindowSize);
    s.m_nWindowStart = start;
    s.m_abSame.fill(1);
    // Positions before 0 are no compare positions: they stay the same.
    // Positions whose sample index would leave the int range are not read.
    const int64_t reach = Reach();
    const int end = static_cast<int>(std::min(int64_t(start) + std::max(count, 0), reach));
    const int from = static_cast<int>(std::clamp<int64_t>(start, 0, std::max(end, 0)));
    m_nDiffering = 0;
    for (int p = 0; p < ComparedPods() && from < end; ++p)
        ComparePod(p, from, end);
    return m_nDiffering;
}

namespace {

template <int Bytes> uint32_t LoadWord(const uint8_t* p)
{
    if constexpr (Bytes == 1)
        return p[0];
    else if constexpr (Bytes == 2)
        return SampleFormat::Load16(p);
    else
        return SampleFormat::Load32(p);
}

// Calls differ(j) for each j below n where the masked samples differ.
template <int BytesA, int BytesB, class Differ>
void CompareSamples(const uint8_t* a, const uint8_t* b, int n, uint32_t maskA, uint32_t maskB, Differ differ)
{
    for (int j = 0; j < n; ++j)
        if ((LoadWord<BytesA>(a + size_t(j) * BytesA) & maskA) != (LoadWord<BytesB>(b + size_t(j) * BytesB) & maskB))
            differ(j);
}

template <int BytesA, class Differ>
void CompareSamplesA(const uint8_t* a, const uint8_t* b, int n, int bytesB, uint32_t maskA, uint32_t maskB,
                     Differ differ)
{
    if (bytesB == 1)
        CompareSamples<BytesA, 1>(a, b, n, maskA, maskB, differ);
    else if (bytesB == 2)
        CompareSamples<BytesA, 2>(a, b, n, maskA, maskB, differ);
    else
        CompareSamples<BytesA, 4>(a, b, n, maskA, maskB, differ);
}

} // namespace

// Compares positions start .. end - 1 of one pod through the sources' runs,
// a run of each side at a time; where either side has no run (a hole, a
// source asked twice) sample by sample. Equal bytes are equal samples when
// both sides keep all the bits their bytes hold and the mask takes them all.
void CCompareEngine::ComparePod(int pod, int start, int end)
{
    const CCompareSettings& s = m_settings;
    const int outBits = m_pOutput->GetBits(pod);
    const int inBits = m_pInput->GetBits(pod);
    const int outBytes = SampleFormat::BytesForBits(outBits);
    const int inBytes = SampleFormat::BytesForBits(inBits);
    const uint32_t outMask = SampleFormat::Mask(outBits) & s.m_nMask;
    const uint32_t inMask = SampleFormat::Mask(inBits) & s.m_nMask;
    const bool bytewise = outBytes > 0 && ComparesBytewise(pod);
    // One source on both sides: its first run would not outlive the second.
    if (m_pOutput == m_pInput || outBytes == 0 || inBytes == 0) {
        ComparePodBySample(pod, start, end);
        return;
    }
    for (int k = start; k < end;) {
        const int want = end - k;
        const std::span<uint8_t> a = m_pOutput->GetRun(pod, s.m_nOutputOffset + k, want);
        const std::span<uint8_t> b = m_pInput->GetRun(pod, s.m_nInputOffset + k, want);
        const int n = static_cast<int>(std::min(a.size() / size_t(outBytes), b.size() / size_t(inBytes)));
        if (n <= 0) {
            ComparePodBySample(pod, k, k + 1);
            ++k;
            continue;
        }
        // Equal stretches are passed by memcmp in pieces, so a long run
        // with a few differences is compared sample by sample only where
        // they are.
        constexpr int kPiece = 4096;
        for (int j = 0; j < n; j += kPiece) {
            const int m = std::min(kPiece, n - j);
            const uint8_t* pa = a.data() + size_t(j) * size_t(outBytes);
            const uint8_t* pb = b.data() + size_t(j) * size_t(inBytes);
            if (bytewise && std::memcmp(pa, pb, size_t(m) * size_t(outBytes)) == 0)
                continue;
            auto differ = [this, at = k + j](int i) { MarkDifferent(at + i); };
            if (outBytes == 1)
                CompareSamplesA<1>(pa, pb, m, inBytes, outMask, inMask, differ);
            else if (outBytes == 2)
                CompareSamplesA<2>(pa, pb, m, inBytes, outMask, inMask, differ);
            else
                CompareSamplesA<4>(pa, pb, m, inBytes, outMask, inMask, differ);
        }
        k += n;
    }
}

void CCompareEngine::ComparePodBySample(int pod, int start, int end)
{
    for (int k = start; k < end; ++k)
        if (OutputValue(pod, k) != InputValue(pod, k))
            MarkDifferent(k);
}

int64_t CCompareEngine::Reach() const
{
    return INT_MAX - std::max({int64_t(m_settings.m_nOutputOffset), int64_t(m_settings.m_nInputOffset), int64_t(0)});
}

bool CCompareEngine::ComparesBytewise(int pod) const
{
    const int outBits = m_pOutput->GetBits(pod);
    const int inBits = m_pInput->GetBits(pod);
    const int bytes = SampleFormat::BytesForBits(outBits);
    const uint32_t word = SampleFormat::Mask(8 * bytes);
    return bytes > 0 && bytes == SampleFormat::BytesForBits(inBits) &&
           (SampleFormat::Mask(outBits) & m_settings.m_nMask) == word &&
           (SampleFormat::Mask(inBits) & m_settings.m_nMask) == word;
}

int CCompareEngine::EqualUpTo(int start, int end) const
{
    const CCompareSettings& s = m_settings;
    // One source on both sides has no two runs at once; sample indices must
    // stay in the int range.
    if (m_pOutput == m_pInput || start < 0)
        return start;
    int limit = static_cast<int>(std::min<int64_t>(end, Reach()));
    for (int p = 0; p < ComparedPods() && limit > start; ++p) {
        if (!ComparesBytewise(p))
            return start;
        const size_t bytes = size_t(SampleFormat::BytesForBits(m_pOutput->GetBits(p)));
        int k = start;
        while (k < limit) {
            const std::span<uint8_t> a = m_pOutput->GetRun(p, s.m_nOutputOffset + k, limit - k);
            const std::span<uint8_t> b = m_pInput->GetRun(p, s.m_nInputOffset + k, limit - k);
            const size_t n = std::min(a.size(), b.size()) / bytes;
            const size_t same = CommonPrefix(a.data(), b.data(), n * bytes) / bytes;
            k += static_cast<int>(same);
            if (n == 0 || same < n)
                break;
        }
        limit = k;
    }
    return std::max(limit, start);
}

int CCompareEngine::IsSame(int k)
{
    const CCompareSettings& s = m_settings;
    if (k >= s.m_nLength || k < 0)
        return 1;
    if (k < s.m_nWindowStart || int64_t(k) >= int64_t(s.m_nWindowStart) + WindowSize)
        CompareWindow(k, WindowSize);
    return s.m_abSame[size_t(k - s.m_nWindowStart)];
}

int CCompareEngine::SameRunEnd(int k, int limit, int& same)
{
    const CCompareSettings& s = m_settings;
    same = IsSame(k);
    const int64_t length = std::max(s.m_nLength, 0);
    int64_t pos = k;
    while (pos < limit) {
        if (pos < 0 || pos >= length) {
            // Outside the compared range: the same up to its next border.
            if (!same)
                break;
            pos = pos < 0 ? std::min<int64_t>(0, length) : limit;
            if (pos == 0 && length == 0)
                pos = limit;
            continue;
        }
        if (pos < s.m_nWindowStart || pos >= int64_t(s.m_nWindowStart) + WindowSize)
            CompareWindow(static_cast<int>(pos), WindowSize);
        const int r = static_cast<int>(pos - s.m_nWindowStart);
        const int64_t reach = std::min<int64_t>({int64_t(limit), length, int64_t(s.m_nWindowStart) + WindowSize});
        const int end = ScanStatus(r, static_cast<int>(reach - s.m_nWindowStart), same);
        pos = s.m_nWindowStart + int64_t(end);
        if (pos < reach)
            break;
    }
    return static_cast<int>(std::min<int64_t>(pos, limit));
}

int CCompareEngine::Compare(int outputPosition, int inputPosition, ICompareObserver* observer)
{
    CCompareSettings& s = m_settings;
    auto progress = OpenProgress(IdsCompareTitle);
    PrepareCompare(outputPosition, inputPosition);
    s.m_nFirstDiff = CCompareSettings::NoFirstDiff;
    s.m_nLastDiff = CCompareSettings::NoLastDiff;
    const int length = std::max(s.m_nLength, 0);
    const int windows = length / WindowSize + 1;
    const int last = length % WindowSize;
    if (progress)
        progress->SetRange(0, windows);
    int total = 0;
    for (int i = 0; i < windows; ++i) {
        if (observer && observer->IsCancelled()) {
            if (progress)
                progress->Close(-1);
            s.m_nFirstDiff = CCompareSettings::NoFirstDiff;
            s.m_nLastDiff = CCompareSettings::NoLastDiff;
            return -1;
        }
        if (progress)
            progress->SetPos(i);
        const int start = WindowSize * i;
        // Whole windows whose bytes are the same on both sides are passed
        // without computing them: they hold no difference.
        if (const int same =
                (EqualUpTo(start, static_cast<int>(std::min<int64_t>(length, int64_t(start) + EqualSpan))) - start) /
                WindowSize;
            same > 0) {
            i += same - 1;
            continue;
        }
        const int found = CompareWindow(start, i == windows - 1 ? last : WindowSize);
        total += found;
        for (int e = 0; observer && found && e < WindowSize; ++e)
            if (s.m_abSame[size_t(e)] == 0)
                observer->OnDifference(start + e);
    }
    if (progress) {
        progress->SetPos(windows);
        progress->SetMessage(CStringTable::Load(IdsPleaseWaitDone), false);
        progress->SetMessage(total ? Format("%d %s", total, CStringTable::Text(IdsDifferencesFound))
                                   : CStringTable::Load(IdsNoDifferences),
                             true);
        progress->Close(-1);
    }
    m_bCompareActive = true;
    return total;
}

bool CCompareEngine::EndCompareMarking()
{
    if (!m_bCompareActive)
        return false;
    m_bCompareActive = false;
    m_settings.m_nFirstDiff = CCompareSettings::NoFirstDiff;
    m_settings.m_nLastDiff = CCompareSettings::NoLastDiff;
    return true;
}

int CCompareEngine::ScanForward(int r) const
{
    if (r + 1 < 0)
        return -1;
    for (int i = r + 1; i < WindowSize; ++i)
        if (m_settings.m_abSame[size_t(i)] == 0)
            return i;
    return -1;
}

int CCompareEngine::ScanStatus(int r, int end, int same) const
{
    while (r < end && m_settings.m_abSame[size_t(r)] == same)
        ++r;
    return r;
}

int CCompareEngine::ScanBackward(int r) const
{
    if (r - 1 < 0 || r - 1 >= WindowSize)
        return -1;
    for (int i = r - 1; i >= 0; --i)
        if (m_settings.m_abSame[size_t(i)] == 0)
            return i;
    return -1;
}

// Where a view shows position cur it has asked IsSame there, so the window
// holds cur. Asked without such a drawing (cur outside the window), the
// window is first computed at cur, so no difference between cur and the
// window is stepped over. Returns the scan's starting entry.
int CCompareEngine::WindowAtForward(int64_t cur)
{
    const CCompareSettings& s = m_settings;
    if (cur < s.m_nWindowStart || cur >= int64_t(s.m_nWindowStart) + WindowSize) {
        CompareWindow(static_cast<int>(std::clamp<int64_t>(cur, 0, INT_MAX)), WindowSize);
        if (cur < 0)
            return -1;
    }
    return static_cast<int>(cur - s.m_nWindowStart);
}

int CCompareEngine::WindowAtBackward(int64_t cur)
{
    const CCompareSettings& s = m_settings;
    if (cur <= s.m_nWindowStart || cur > int64_t(s.m_nWindowStart) + WindowSize) {
        const int64_t end = std::min<int64_t>(cur, s.m_nLength);
        CompareWindow(static_cast<int>(std::max<int64_t>(end - WindowSize, 0)), WindowSize);
        return static_cast<int>(end - s.m_nWindowStart);
    }
    return static_cast<int>(cur - s.m_nWindowStart);
}

std::optional<int> CCompareEngine::NextDifference(int inputPosition)
{
    const CCompareSettings& s = m_settings;
    const int64_t cur = int64_t(inputPosition) - s.m_nInputOffset;
    if (cur >= s.m_nLastDiff)
        return std::nullopt;
    int i = ScanForward(WindowAtForward(cur));
    if (i != -1)
        return s.m_nWindowStart + i;
    for (int64_t w = int64_t(s.m_nWindowStart) + WindowSize; w < s.m_nLength; w += WindowSize) {
        if (CompareWindow(static_cast<int>(w), WindowSize) != 0) {
            i = ScanForward(-1);
            return s.m_nWindowStart + i;
        }
    }
    return s.m_nLastDiff;
}

std::optional<int> CCompareEngine::PreviousDifference(int inputPosition)
{
    const CCompareSettings& s = m_settings;
    const int64_t cur = int64_t(inputPosition) - s.m_nInputOffset;
    if (cur <= s.m_nFirstDiff)
        return std::nullopt;
    int i = ScanBackward(WindowAtBackward(cur));
    if (i != -1)
        return s.m_nWindowStart + i;
    // A window that ends after the first difference may hold a later one.
    for (int64_t w = int64_t(s.m_nWindowStart) - WindowSize; w + WindowSize > s.m_nFirstDiff; w -= WindowSize) {
        if (CompareWindow(static_cast<int>(w), WindowSize) != 0) {
            i = ScanBackward(WindowSize);
            return s.m_nWindowStart + i;
        }
    }
    return s.m_nFirstDiff;
}

// The progress of a move: one step of the bar per `step` samples copied.
struct CCompareEngine::CMoveProgress {
    IProgress* pProgress = nullptr;
    int64_t nCopied = 0;
    int64_t nStep = 1;
    int nTotal = 0;

    void Add(int64_t samples)
    {
        nCopied += samples;
        if (pProgress)
            pProgress->SetPos(static_cast<int>(std::min<int64_t>(nCopied / nStep, nTotal)));
    }
};

CCompareEngine::CMoveResult CCompareEngine::MoveInputToOutput(ICompareObserver* observer)
{
    CMoveResult result;
    if (!m_pOutput || !m_pInput)
        return result;
    const int n = ComparedPods();
    auto progress = OpenProgress(IdsMoveTitle);
    CMoveProgress bar;
    bar.pProgress = progress.get();
    const int64_t total = int64_t(std::max(m_pInput->GetLength(0), 0)) * n;
    bar.nTotal = static_cast<int>(std::min<int64_t>(total, 100));
    if (total > 100)
        bar.nStep = total / 100;
    if (progress) {
        progress->SetRange(0, bar.nTotal);
        progress->SetPos(0);
    }
    for (int p = 0; p < n && !result.bCancelled; ++p)
        result.bCancelled = !MovePod(p, bar, observer, result.bLengthChanged);
    if (progress) {
        progress->SetMessage(CStringTable::Load(IdsPleaseWaitDone), false);
        progress->Close(-1);
    }
    return result;
}

// Input sample first + j goes into Output sample j, truncated to the Output
// sample's bytes (not masked to its width). A capture is copied from its
// first pretrigger sample, so the whole of it arrives. A pod that cannot be
// written is left as it is.
bool CCompareEngine::MovePod(int pod, CMoveProgress& progress, ICompareObserver* observer, bool& lengthChanged)
{
    const int length = std::max(m_pInput->GetLength(pod), 0);
    const int inFirst = m_pInput->GetFirstIndex(pod);
    const bool changes = length != m_pOutput->GetLength(pod);
    if (!m_pOutput->IsWritable(pod) || !m_pOutput->SetLength(pod, length))
        return true;
    lengthChanged = lengthChanged || changes;
    const int bytes = MoveBytes(m_pOutput->GetBits(pod));
    if (bytes == 0)
        return true;
    const int outFirst = m_pOutput->GetFirstIndex(pod);
    for (int pos = 0; pos < length;) {
        if (observer && observer->IsCancelled())
            return false;
        const std::span<uint8_t> run = m_pOutput->GetRun(pod, outFirst + pos, length - pos);
        const int count = static_cast<int>(run.size() / size_t(SampleFormat::BytesForBits(m_pOutput->GetBits(pod))));
        if (count <= 0)
            break; // no writable memory there: nothing more can be moved
        const int stride = static_cast<int>(run.size() / size_t(count));
        for (int j = 0; j < count; ++j)
            SampleFormat::Store(&run[size_t(j) * size_t(stride)], bytes, m_pInput->GetSample(pod, inFirst + pos + j));
        m_pOutput->MarkModified();
        pos += count;
        progress.Add(count);
    }
    return true;
}

} // namespace varnel
