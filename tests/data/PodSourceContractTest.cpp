// One table of pod cases run through every pod source: the vector-backed
// fake, a pattern list's current item, a board chain on the simulated
// drivers, and an open signal file. Each source makes the cases it can hold
// (a file is read-only, a capture starts before the trigger, a board has the
// widths its model has) and every case it makes must behave the same.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "boards/CBoardPods.h"
#include "data/CFilePods.h"
#include "data/CPatternItem.h"
#include "data/CSignalFile.h"
#include "patterns/CPatternList.h"
#include "patterns/CPatternPods.h"
#include "support/CFakePlatform.h"
#include "support/CSimRig.h"
#include "support/CVectorPods.h"
#include "support/SampleWords.h"
#include "support/SignalFileFixtures.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// One row of the case table: the pod's width, its sample count, its first index and whether it may
// be written. Valid indices run from nFirst to nFirst + nLength - 1, and each rig's Make decides
// whether it can hold the row.
struct CPodCase {
    const char* szName;
    int nBits;
    int nLength;
    int nFirst; // minus the pretrigger
    bool bWritable;
};

// Three Pretrigger rows with nLength = 512 + 4096 and nFirst = -512 give indices -512 through
// 4095. Empty has no samples and can only be made by a source that accepts a zero length. The rest
// are rows at 0 or Long rows.
const CPodCase kCases[] = {
    {"Bits8", 8, 1000, 0, true},
    {"Bits12", 12, 1000, 0, true},
    {"Bits14", 14, 1000, 0, true},
    {"Bits16", 16, 1000, 0, true},
    {"Bits24", 24, 1000, 0, true},
    {"Bits32", 32, 1000, 0, true},
    {"Empty", 16, 0, 0, true},
    {"ReadOnly8", 8, 1000, 0, false},
    {"ReadOnly12", 12, 1000, 0, false},
    {"ReadOnly14", 14, 1000, 0, false},
    {"ReadOnly16", 16, 1000, 0, false},
    {"ReadOnly24", 24, 1000, 0, false},
    {"ReadOnly32", 32, 1000, 0, false},
    {"Pretrigger8", 8, 512 + 4096, -512, false},
    {"Pretrigger16", 16, 520 + 4096, -520, false},
    {"Pretrigger32", 32, 512 + 4096, -512, false},
    // Longer than a file source's window and than a page of a capture.
    {"Long32", 32, 100000, 0, true},
    {"LongReadOnly32", 32, 100000, 0, false},
};

// A width of 32 or more takes the all-ones branch, because shifting a 32-bit one by 32 is
// undefined. For example, Mask(12) = 0xFFF and Mask(8) = 0xFF.
uint32_t Mask(int bits)
{
    return bits >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << bits) - 1;
}

// The stored word of sample k (counted from the first): every bit of the
// storage varies, also the bits above the width.
uint32_t Word(int64_t k)
{
    // Multiplies by an odd constant, wrapping modulo 2^32, and XORs in another constant, so
    // neighbouring samples differ in low and high bits alike. For example, Word(0) = 0xA5C3E1F7,
    // which masked to 8 bits is 0xF7.
    return uint32_t(k) * 2654435761u ^ 0xA5C3E1F7u;
}

// --- the sources --------------------------------------------------------

class CVectorRig {
public:
    // Accepts every row. The words are numbered from 0 whatever nFirst is, so Expected must
    // subtract m_nFirst to find the stored word.
    bool Make(const CPodCase& c)
    {
        std::vector<uint32_t> words(size_t(c.nLength));
        for (int k = 0; k < c.nLength; ++k)
            words[size_t(k)] = Word(k);
        m_nBits = c.nBits;
        m_nFirst = c.nFirst;
        // A pod before and after the one under test keeps the pod numbers honest.
        m_pods.AddPod(4, 3);
        m_pods.AddPod(c.nBits, words, c.nFirst, c.bWritable);
        m_pods.AddPod(32, 5);
        return true;
    }
    // The pod under test is the middle of the three pods added in Make.
    int Pod() const { return 1; }
    IPodSource& Pods() { return m_pods; }
    // For Pretrigger8, index -512 maps to Word(0) & 0xFF = 0xF7, and index 0 maps to Word(512) &
    // 0xFF.
    uint32_t Expected(int index) const { return Word(index - m_nFirst) & Mask(m_nBits); }
    // Reads the fake's modification counter, so the optional always holds a value for this source.
    std::optional<bool> Modified() const { return m_pods.m_nModified > 0; }
    void ClearModified() { m_pods.m_nModified = 0; }
    // The only rig whose MakeHole succeeds, so the hole test runs on this source alone. It punches
    // the hole into pod 1, the pod under test.
    bool MakeHole(int index, int count)
    {
        m_pods.AddHole(1, index, count);
        return true;
    }

private:
    // Declared first, so the fake platform is built before the pods and destroyed after them.
    CFakePlatform m_platform;
    CVectorPods m_pods;
    int m_nBits = 0, m_nFirst = 0;
};

// Holds only writable rows that start at 0, because a pattern item has neither a pretrigger nor a
// read-only mode.
class CPatternRig {
public:
    bool Make(const CPodCase& c)
    {
        if (!c.bWritable || c.nFirst != 0)
            return false;
        // The current item of the list is the pod, not the first one.
        m_list.Append(CPatternList::CreatePattern(CPatternItem::KindCounter, 16, 8));
        // The item starts empty at the row's length and width. Each sample's word is then stored
        // at a stride of m_nBytes, so bits above the width are filled too.
        auto item = std::make_unique<CPatternItem>();
        if (!item->Create(c.nLength, c.nBits, CPatternItem::KindEmpty))
            return false;
        for (int k = 0; k < c.nLength; ++k)
            StoreWord(item->m_pData + size_t(k) * item->m_nBytes, item->m_nBytes, Word(k));
        m_list.Append(std::move(item));
        // Makes the appended item, not the counter pattern at index 0, the one the pattern pods
        // expose as pod 0.
        m_list.SetCurrent(1);
        m_nBits = c.nBits;
        return true;
    }
    int Pod() const { return 0; }
    IPodSource& Pods() { return m_pods; }
    // No offset is needed, because every row this rig makes starts at index 0.
    uint32_t Expected(int index) const { return Word(index) & Mask(m_nBits); }
    // Reads the flag of the current item, the same item that ClearModified resets.
    std::optional<bool> Modified() const { return m_list.Current()->m_bModified != 0; }
    void ClearModified() { m_list.Current()->m_bModified = 0; }
    bool MakeHole(int, int) { return false; }

private:
    CFakePlatform m_platform;
    CPatternList m_list;
    // Must stay declared after m_list, because members are built in declaration order and the pods
    // are handed the list.
    CPatternPods m_pods{m_list};
    int m_nBits = 0;
};

// Holds only read-only rows, because a signal file is opened for reading.
class CFileRig {
public:
    bool Make(const CPodCase& c)
    {
        if (c.bWritable)
            return false;
        CSignalHeader h = MakeHeader(c.nBits, c.nLength);
        // A trigger address of minus the first index is what makes the file's pod start there. For
        // Pretrigger8, this sets 512, giving a first index of -512.
        h.nTriggerAddress = -c.nFirst;
        // StorageSize is the number of bytes per sample in the file, so the data holds nLength
        // samples at that stride.
        const int size = h.StorageSize();
        std::vector<uint8_t> data(size_t(c.nLength) * size);
        for (int k = 0; k < c.nLength; ++k)
            StoreWord(&data[size_t(k) * size], size, Word(k));
        const std::string path = m_dir.File("pods.sig");
        WriteSignalFile(path, h, data);
        // A width the reader does not deliver is read in the next one up,
        // keeping the file's own width.
        const int read = c.nBits <= 8 ? 8 : c.nBits <= 12 ? 12 : c.nBits <= 16 ? 16 : c.nBits <= 24 ? 24 : 32;
        // For a 14-bit row the reader width is 16, so the fake platform is given a queued
        // file-format answer that carries the file's own width of 14. Rows of 8, 12, 16, 24 or 32
        // bits queue nothing.
        if (read != c.nBits)
            m_platform.QueueFileFormat(CFileFormatChoice{0, c.nLength, 0, c.nBits, CSignalFile::ReadSignExtended});
        // A failed open makes the row unmade rather than failing the test.
        if (m_file.Open(path.c_str(), read, false, true) != CSignalFile::OpenOk)
            return false;
        // Declared after m_file, so the file pods are destroyed before the file they read.
        m_pPods = std::make_unique<CFilePods>(m_file);
        m_nBits = c.nBits;
        m_nFirst = c.nFirst;
        return true;
    }
    int Pod() const { return 0; }
    IPodSource& Pods() { return *m_pPods; }
    uint32_t Expected(int index) const { return Word(index - m_nFirst) & Mask(m_nBits); }
    // A file has no modification flag. The check that reads this flag is filtered to writable
    // rows, which this rig never makes.
    std::optional<bool> Modified() const { return std::nullopt; }
    void ClearModified() {}
    bool MakeHole(int, int) { return false; }

private:
    CFakePlatform m_platform;
    CTempDir m_dir;
    CSignalFile m_file;
    std::unique_ptr<CFilePods> m_pPods;
    int m_nBits = 0, m_nFirst = 0;
};

// An output board's current pattern (writable, from 0) or an input board's
// capture (read-only, from minus the pretrigger), on the simulated drivers.
class CBoardRig {
public:
    // Writable rows from 0 become an output board's pattern. Read-only rows with a pretrigger
    // become an input board's capture. Any other row is not made.
    bool Make(const CPodCase& c)
    {
        // An empty row is refused before either board is built.
        if (c.nLength == 0)
            return false;
        if (c.bWritable && c.nFirst == 0)
            return MakeOutput(c);
        if (!c.bWritable && c.nFirst < 0)
            return MakeInput(c);
        return false;
    }
    int Pod() const { return 0; }
    IPodSource& Pods() { return *m_pPods; }
    // For an output board, the answer is the stored word. For an input board, it is the word the
    // rig's output board plays at that index, as given by Played.
    uint32_t Expected(int index) const
    {
        if (m_pItem)
            return Word(index) & Mask(m_nBits);
        return Played(*m_pRig->Out(), index) & Mask(m_nBits);
    }
    // Only an output board's pattern item has a flag, so an input board's capture gives no answer.
    std::optional<bool> Modified() const
    {
        return m_pItem ? std::optional<bool>(m_pItem->m_bModified != 0) : std::nullopt;
    }
    void ClearModified()
    {
        if (m_pItem)
            m_pItem->m_bModified = 0;
    }
    bool MakeHole(int, int) { return false; }

private:
    bool MakeOutput(const CPodCase& c)
    {
        // Only widths of 8, 12 and 32 get a board type. Any other width yields 0, and the row is
        // not made.
        const int type = c.nBits == 8 ? 256 : c.nBits == 12 ? 1024 : c.nBits == 32 ? 2048 : 0;
        if (!type)
            return false;
        CSimRig::COptions o;
        o.strPtxIni = DefaultPtxIni("[Board1]\nType=" + std::to_string(type) + "\n");
        m_pRig = std::make_unique<CSimRig>(o);
        m_pRig->Discover();
        COutputBoard* out = m_pRig->Out();
        // The board must have been discovered and must report the row's width, or the row is not
        // made.
        if (!out || out->m_nBits != c.nBits)
            return false;
        // The first pattern of the output board is recreated at the row's length and then filled
        // with the row's words.
        m_pItem = out->m_aPatterns.GetAt(0);
        if (!m_pItem->Create(c.nLength, c.nBits, CPatternItem::KindEmpty))
            return false;
        for (int k = 0; k < c.nLength; ++k)
            StoreWord(m_pItem->m_pData + size_t(k) * m_pItem->m_nBytes, m_pItem->m_nBytes, Word(k));
        m_pPods = std::make_unique<CBoardPods>(out, 0);
        m_nBits = c.nBits;
        return true;
    }

    bool MakeInput(const CPodCase& c)
    {
        // An 8-bit row uses the default settings as they are. Rows of 16 and 32 bits add their own
        // board settings, and any other width gives nullptr, so the row is not made.
        const char* extra = c.nBits == 8    ? ""
                            : c.nBits == 16 ? "[Board1]\nSampleBits=16\n"
                            : c.nBits == 32 ? "[Board1]\nType=258\nSampleBits=32\n"
                                            : nullptr;
        if (!extra)
            return false;
        CSimRig::COptions o;
        o.strSorelIni = DefaultSorelIni(extra);
        m_pRig = std::make_unique<CSimRig>(o);
        m_pRig->Discover();
        CInputBoard* in = m_pRig->In();
        // The output board is needed as well, because the capture samples the pattern that board
        // plays.
        if (!in || !m_pRig->Out())
            return false;
        // Widths above 8 switch the input board to a mode chosen by width, 2 for 16 bits and 3 for
        // 32.
        if (c.nBits > 8)
            in->SetBoardMode(c.nBits == 16 ? 2 : 3);
        // Sampling at the output board's rate captures the pattern sample
        // for sample, so the expected values are the pattern's.
        for (int i = 0; i < CInputBoard::ClockCount; ++i)
            if (CInputBoard::s_aClocks[i].fPeriod == float(m_pRig->Out()->GetSamplePeriod()))
                in->m_nClockSet = i;
        // Passes the pretrigger and the remaining length, which together make nLength. For
        // Pretrigger8, these are 512 and 4096.
        Capture(*m_pRig, 1, -c.nFirst, c.nLength + c.nFirst);
        // A fatal assertion inside Capture makes the row unmade here, while the failure itself
        // still stays recorded against the test.
        if (in->m_nBits != c.nBits || ::testing::Test::HasFatalFailure())
            return false;
        m_pPods = std::make_unique<CBoardPods>(in, 0);
        m_nBits = c.nBits;
        return true;
    }

    // Owns the simulated boards. It is declared first, so it outlives m_pPods, which is destroyed
    // before it.
    std::unique_ptr<CSimRig> m_pRig;
    std::unique_ptr<CBoardPods> m_pPods;
    // Points into the output board's pattern list and is never owned. It stays null for an input
    // board, and Expected and Modified test it to tell the two kinds apart.
    CPatternItem* m_pItem = nullptr;
    int m_nBits = 0;
};

// --- the contract -----------------------------------------------------------

template <class TRig> class PodSourceContract : public ::testing::Test {
protected:
    // Runs check on every case the source can make; at least one must be.
    template <class TCheck> void ForEachCase(TCheck check, bool (*wanted)(const CPodCase&) = nullptr)
    {
        // Counts only the rows the rig could make; rows that were filtered out or refused do not
        // count.
        int made = 0;
        for (const CPodCase& c : kCases) {
            if (wanted && !wanted(c))
                continue;
            SCOPED_TRACE(c.szName);
            // Each row gets a fresh rig, so writes and length changes made by one check never
            // reach the next row.
            TRig rig;
            if (!rig.Make(c))
                continue;
            ++made;
            check(c, rig);
            // An ASSERT inside check returns only from the lambda, so the loop must stop here
            // after a fatal failure.
            if (HasFatalFailure())
                return;
        }
        // The unfiltered checks must find cases for every source.
        if (made == 0 && wanted)
            GTEST_SKIP() << "this source holds no pod of this kind";
        EXPECT_GT(made, 0);
    }
};

// Every sample of the pod, read through runs of at most chunk samples
// (GetRun, or ReadRun when readOnly).
template <class TRig> std::vector<uint32_t> ReadByRuns(TRig& rig, const CPodCase& c, int chunk, bool readOnly = false)
{
    IPodSource& pods = rig.Pods();
    const int bytes = CPatternItem::BytesForBits(c.nBits);
    std::vector<uint32_t> values;
    std::vector<uint8_t> buffer;
    // Each call asks for at most chunk samples starting at i and then advances by however many
    // came back. For a 1000-sample pod with a chunk of 7, this means 142 runs of 7 followed by one
    // run of 6.
    for (int i = c.nFirst; i < c.nFirst + c.nLength;) {
        const std::span<const uint8_t> run =
            readOnly ? pods.ReadRun(rig.Pod(), i, chunk, buffer) : pods.GetRun(rig.Pod(), i, chunk);
        const int n = static_cast<int>(run.size()) / bytes;
        EXPECT_EQ(run.size() % size_t(bytes), 0u) << i;
        EXPECT_GT(n, 0) << "no data at " << i;
        EXPECT_LE(n, chunk) << i;
        // An empty or short run would otherwise loop forever, so the loop stops after recording
        // the failure.
        if (n <= 0)
            break;
        for (int j = 0; j < n; ++j)
            values.push_back(LoadWord(run.data() + size_t(j) * bytes, bytes) & Mask(c.nBits));
        i += n;
    }
    return values;
}

TYPED_TEST_SUITE_P(PodSourceContract);

TYPED_TEST_P(PodSourceContract, ShapeOfThePod)
{
    this->ForEachCase([](const CPodCase& c, TypeParam& rig) {
        IPodSource& pods = rig.Pods();
        const int pod = rig.Pod();
        EXPECT_GT(pods.GetPodCount(), pod);
        EXPECT_EQ(pods.GetBits(pod), c.nBits);
        EXPECT_EQ(pods.GetLength(pod), c.nLength);
        EXPECT_EQ(pods.GetFirstIndex(pod), c.nFirst);
        EXPECT_EQ(pods.IsWritable(pod), c.bWritable);
        EXPECT_GE(pods.GetSamplePeriod(), 0.0);
        // Pods that do not exist have nothing.
        for (int bad : {-1, pods.GetPodCount(), INT_MAX}) {
            EXPECT_EQ(pods.GetBits(bad), 0) << bad;
            EXPECT_EQ(pods.GetLength(bad), 0) << bad;
            EXPECT_FALSE(pods.IsWritable(bad)) << bad;
            EXPECT_TRUE(pods.GetRun(bad, c.nFirst, 4).empty()) << bad;
            // The flag starts as true, so the check proves that GetSample clears it.
            bool ok = true;
            EXPECT_EQ(pods.GetSample(bad, c.nFirst, &ok), 0u) << bad;
            EXPECT_FALSE(ok) << bad;
        }
    });
}

TYPED_TEST_P(PodSourceContract, SamplesAreMaskedAndFlaggedInsideThePodOnly)
{
    this->ForEachCase([](const CPodCase& c, TypeParam& rig) {
        IPodSource& pods = rig.Pods();
        const int pod = rig.Pod();
        for (int i = c.nFirst; i < c.nFirst + c.nLength; ++i) {
            bool ok = false;
            const uint32_t v = pods.GetSample(pod, i, &ok);
            ASSERT_TRUE(ok) << i;
            ASSERT_EQ(v, rig.Expected(i)) << i;
            ASSERT_EQ(v & ~Mask(c.nBits), 0u) << i;
            // A call without the flag must return the same value, so the flag pointer is optional.
            ASSERT_EQ(pods.GetSample(pod, i), v) << i; // the flag is optional
        }
        // Tests the indices just outside the pod and the extremes of int, all of which must give 0
        // and clear the flag.
        for (int i : {c.nFirst - 1, c.nFirst + c.nLength, INT_MIN, INT_MAX}) {
            bool ok = true;
            EXPECT_EQ(pods.GetSample(pod, i, &ok), 0u) << i;
            EXPECT_FALSE(ok) << i;
        }
    });
}

TYPED_TEST_P(PodSourceContract, RunsCoverThePodContiguously)
{
    this->ForEachCase([](const CPodCase& c, TypeParam& rig) {
        std::vector<uint32_t> expected;
        for (int i = c.nFirst; i < c.nFirst + c.nLength; ++i)
            expected.push_back(rig.Expected(i));
        // A chunk of 7 does not divide the lengths, and a chunk of INT_MAX lets the source return
        // as much as it likes in one run.
        for (int chunk : {1, 7, 1000, INT_MAX}) {
            SCOPED_TRACE(chunk);
            EXPECT_EQ(ReadByRuns(rig, c, chunk), expected);
            EXPECT_EQ(ReadByRuns(rig, c, chunk, true), expected);
        }
    });
}

TYPED_TEST_P(PodSourceContract, RunsAreClampedToThePodAndEmptyOutsideIt)
{
    this->ForEachCase(
        [](const CPodCase& c, TypeParam& rig) {
            IPodSource& pods = rig.Pods();
            const int pod = rig.Pod();
            const int bytes = CPatternItem::BytesForBits(c.nBits);
            const int end = c.nFirst + c.nLength;
            // Asks for 100 samples starting three before the end, and must get exactly the last 3.
            const auto tail = pods.GetRun(pod, end - 3, 100);
            EXPECT_EQ(tail.size(), size_t(3 * bytes));
            EXPECT_EQ(LoadWord(tail.data() + 2 * bytes, bytes) & Mask(c.nBits), rig.Expected(end - 1));
            EXPECT_TRUE(pods.GetRun(pod, end, 1).empty());
            EXPECT_TRUE(pods.GetRun(pod, c.nFirst - 1, 5).empty());
            EXPECT_TRUE(pods.GetRun(pod, INT_MIN, 5).empty());
            EXPECT_TRUE(pods.GetRun(pod, INT_MAX, INT_MAX).empty());
            // Counts of zero or below give an empty run even at a valid index.
            EXPECT_TRUE(pods.GetRun(pod, c.nFirst, 0).empty());
            EXPECT_TRUE(pods.GetRun(pod, c.nFirst, -1).empty());
            const auto one = pods.GetRun(pod, c.nFirst + 1, 1);
            ASSERT_EQ(one.size(), size_t(bytes));
            EXPECT_EQ(LoadWord(one.data(), bytes) & Mask(c.nBits), rig.Expected(c.nFirst + 1));
        },
        [](const CPodCase& c) { return c.nLength >= 3; });
}

TYPED_TEST_P(PodSourceContract, WritablePodsKeepWritesLengthsAndDeletions)
{
    this->ForEachCase(
        [](const CPodCase& c, TypeParam& rig) {
            IPodSource& pods = rig.Pods();
            const int pod = rig.Pod();
            const int bytes = CPatternItem::BytesForBits(c.nBits);
            const int first = c.nFirst;

            // A write into a run is what the pod holds.
            auto run = pods.GetRun(pod, first + 10, 4);
            ASSERT_EQ(run.size(), size_t(4 * bytes));
            StoreWord(run.data() + bytes, bytes, 0xFFFFFFFFu);
            // The flag is cleared first, so only MarkModified can set it. The value_or(true) below
            // lets a source with no flag pass.
            rig.ClearModified();
            pods.MarkModified();
            EXPECT_EQ(rig.Modified().value_or(true), true);
            // Writing all ones reads back as the width's mask, for example 0xFF for 8 bits.
            EXPECT_EQ(pods.GetSample(pod, first + 11), Mask(c.nBits));
            EXPECT_EQ(pods.GetSample(pod, first + 12), rig.Expected(first + 12));

            // Longer: the old samples stay, the new ones can be read.
            ASSERT_TRUE(pods.SetLength(pod, c.nLength + 10));
            EXPECT_EQ(pods.GetLength(pod), c.nLength + 10);
            EXPECT_EQ(pods.GetSample(pod, first + c.nLength - 1), rig.Expected(first + c.nLength - 1));
            bool ok = false;
            pods.GetSample(pod, first + c.nLength + 9, &ok);
            EXPECT_TRUE(ok);
            EXPECT_FALSE(pods.GetRun(pod, first + c.nLength + 9, 1).empty());
            // Restores the row's length, so the deletion below works on the original samples.
            ASSERT_TRUE(pods.SetLength(pod, c.nLength));
            // A negative length is refused, and the length stays where it was.
            EXPECT_FALSE(pods.SetLength(pod, -1));
            EXPECT_EQ(pods.GetLength(pod), c.nLength);

            // Deleting closes the gap.
            EXPECT_EQ(pods.DeleteSamples(pod, first + 20, 5), c.nLength - 5);
            EXPECT_EQ(pods.GetLength(pod), c.nLength - 5);
            EXPECT_EQ(pods.GetSample(pod, first + 19), rig.Expected(first + 19));
            EXPECT_EQ(pods.GetSample(pod, first + 20), rig.Expected(first + 25));
            EXPECT_EQ(pods.GetSample(pod, first + c.nLength - 6), rig.Expected(first + c.nLength - 1));
        },
        [](const CPodCase& c) { return c.bWritable && c.nLength >= 30; });
}

TYPED_TEST_P(PodSourceContract, ReadOnlyPodsRefuseLengthChanges)
{
    this->ForEachCase(
        [](const CPodCase& c, TypeParam& rig) {
            IPodSource& pods = rig.Pods();
            const int pod = rig.Pod();
            EXPECT_FALSE(pods.SetLength(pod, c.nLength + 10));
            // A read-only pod deletes nothing and returns its unchanged length.
            EXPECT_EQ(pods.DeleteSamples(pod, c.nFirst, 5), c.nLength);
            EXPECT_EQ(pods.GetLength(pod), c.nLength);
            EXPECT_EQ(pods.GetSample(pod, c.nFirst), rig.Expected(c.nFirst));
        },
        [](const CPodCase& c) { return !c.bWritable; });
}

TYPED_TEST_P(PodSourceContract, HolesHaveNoDataAndEndRuns)
{
    // Counts its own rows without going through ForEachCase, because it needs MakeHole as well as
    // Make to succeed.
    int made = 0;
    for (const CPodCase& c : kCases) {
        if (c.nLength < 100)
            continue;
        SCOPED_TRACE(c.szName);
        TypeParam rig;
        if (!rig.Make(c) || !rig.MakeHole(c.nFirst + 50, 10))
            continue;
        ++made;
        IPodSource& pods = rig.Pods();
        const int pod = rig.Pod();
        const int bytes = CPatternItem::BytesForBits(c.nBits);
        // The hole covers samples 50 to 59, so a run from 40 stops at 50 after 10 samples. A run
        // from inside the hole is empty, and a run from 60 is full again.
        EXPECT_EQ(pods.GetRun(pod, c.nFirst + 40, 100).size(), size_t(10 * bytes));
        EXPECT_TRUE(pods.GetRun(pod, c.nFirst + 55, 100).empty());
        EXPECT_EQ(pods.GetRun(pod, c.nFirst + 60, 5).size(), size_t(5 * bytes));
        bool ok = true;
        EXPECT_EQ(pods.GetSample(pod, c.nFirst + 59, &ok), 0u);
        EXPECT_FALSE(ok);
        EXPECT_EQ(pods.GetSample(pod, c.nFirst + 60, &ok), rig.Expected(c.nFirst + 60));
        EXPECT_TRUE(ok);
        // A hole removes data but not samples, so the length is unchanged.
        EXPECT_EQ(pods.GetLength(pod), c.nLength);
    }
    // Only the vector rig makes holes, so the other sources skip this test.
    if (made == 0)
        GTEST_SKIP() << "this source has no holes to make";
}

REGISTER_TYPED_TEST_SUITE_P(PodSourceContract, ShapeOfThePod, SamplesAreMaskedAndFlaggedInsideThePodOnly,
                            RunsCoverThePodContiguously, RunsAreClampedToThePodAndEmptyOutsideIt,
                            WritablePodsKeepWritesLengthsAndDeletions, ReadOnlyPodsRefuseLengthChanges,
                            HolesHaveNoDataAndEndRuns);

// Makes each instantiated test end in the source's name rather than its type index.
struct CSourceNames {
    template <class T> static std::string GetName(int)
    {
        if (std::is_same_v<T, CVectorRig>)
            return "VectorPods";
        if (std::is_same_v<T, CPatternRig>)
            return "PatternPods";
        if (std::is_same_v<T, CFileRig>)
            return "FilePods";
        return "BoardPods";
    }
};
using CSources = ::testing::Types<CVectorRig, CPatternRig, CFileRig, CBoardRig>;
// Runs every registered test once for each of the four rigs.
INSTANTIATE_TYPED_TEST_SUITE_P(AllSources, PodSourceContract, CSources, CSourceNames);

} // namespace
