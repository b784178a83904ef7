/*
 * Tests CInputSetupModel, the model behind the input board setup dialog. It has static helpers
 * that format figures and read or step number fields, choice lists built from the board types, and
 * one record per board of a simulated chain. Each test builds a CSimRig chain with extra driver
 * configuration and gives the model the first discovered input board. The controls come in as a
 * CInputSetupEntry through Take, which changes only the model's records. Only WriteBack passes
 * those records to the boards, through the boards' own setters.
 */
#include <gtest/gtest.h>

#include <climits>

#include "boards/CInputSetupModel.h"
#include "support/CSimRig.h"
#include "support/InputBoardState.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// A chain of input boards on the simulated driver; extra is added to the
// driver's configuration.
CSimRig::COptions Chain(int boards, const std::string& extra = "")
{
    CSimRig::COptions o;
    // The extra text goes into the simulated driver's configuration, so a test can set a type,
    // width, memory or flags for each board.
    o.strSorelIni = DefaultSorelIni(extra, boards);
    return o;
}

// The controls as they stand when the dialog opens on record r.
CInputSetupEntry EntryOf(const CInputSetupRecord& r)
{
    CInputSetupEntry e;
    e.nInputRange = r.nInputRange;
    e.nTransfer = r.nTransfer;
    e.nWidthCode = r.nWidthCode;
    // A record count of 1 or less shows as a single record, but the number field still carries the
    // count, so 1 becomes "1".
    e.bMultipleRecord = r.nRecordCount >= 2;
    e.strNumber = std::to_string(r.nRecordCount);
    // A loop of 0 shows as continuous. The tests expect Take to turn an unchecked box into loop 1
    // when the record was continuous, and to keep a loop such as 5 that the box cannot show.
    e.bContinuous = r.nLoop == 0;
    e.nTriggerSource = r.nTriggerSource;
    // Slope 1 is the positive box. When the box is unchecked, the tests expect slope 2.
    e.bPositive = r.nTriggerSlope == 1;
    e.strPretrigger = std::to_string(r.nPretrigger);
    e.strPostTrigger = std::to_string(r.nPostTrigger);
    // The timeout goes through TimeoutText, so 0 or a negative value shows as "No Timeout", just
    // as the dialog shows it.
    e.strTimeout = CInputSetupModel::TimeoutText(r.nTimeout);
    e.nClock = r.nClock;
    e.bRising = r.nClockEdge == 0;
    e.strExtDelay = std::to_string(r.nExtDelay);
    e.strExtRate = std::to_string(r.nExtRate);
    return e;
}

// Keeps only the shown names, so a list can be compared without its values.
std::vector<std::string> Texts(const std::vector<CSetupChoice>& list)
{
    std::vector<std::string> texts;
    for (const auto& c : list)
        texts.push_back(c.strText);
    return texts;
}

} // namespace

TEST(CInputSetupModel, FigureTexts)
{
    // Memory figures use binary units and cut off the remainder: 1048575 / 1024 is 1023.99, which
    // shows as "1023 K", while 1048576 is exactly "1 M" and 4294967296 is "4 G".
    const struct {
        long long samples;
        const char* text;
    } memory[] = {
        {0, "0 K"},       {262144, "256 K"},      {1048575, "1023 K"}, {1048576, "1 M"},
        {3145728, "3 M"}, {1073741823, "1023 M"}, {1073741824, "1 G"}, {4294967296LL, "4 G"},
    };
    for (const auto& c : memory)
        EXPECT_EQ(CInputSetupModel::MemoryText(c.samples), c.text) << c.samples;

    using Texts2 = std::pair<std::string, std::string>;
    // Both indices show in hex, padded to four places with a "Hex" suffix. If either index is 0,
    // both fields read "PCI".
    EXPECT_EQ(CInputSetupModel::IndexTexts(0x300, 0xD000), Texts2(" 300  Hex", "D000  Hex"));
    EXPECT_EQ(CInputSetupModel::IndexTexts(0, 0xD000), Texts2("PCI", "PCI"));
    EXPECT_EQ(CInputSetupModel::IndexTexts(0x300, 0), Texts2("PCI", "PCI"));

    EXPECT_EQ(CInputSetupModel::TimeoutText(0), "No Timeout");
    // Negative timeouts read the same as 0.
    EXPECT_EQ(CInputSetupModel::TimeoutText(-3), "No Timeout");
    EXPECT_EQ(CInputSetupModel::TimeoutText(10), "10");
    EXPECT_EQ(CInputSetupModel::SignalTypeText(0x8000), "Differential");
    EXPECT_EQ(CInputSetupModel::RoleText(true), "Slave Board");
}

TEST(CInputSetupModel, ListsFollowTheSignalTypeAndTheBoardType)
{
    using V = std::vector<CSetupChoice>;
    // The signal type changes only the names. Values 3, 1 and 4 stay in the same places for both
    // types.
    EXPECT_EQ(CInputSetupModel::InputRanges(0), (V{{"TTL", 3}, {"CMOS", 1}, {"User", 4}}));
    EXPECT_EQ(CInputSetupModel::InputRanges(0x8000), (V{{"ECL", 3}, {"PECL", 1}, {"User", 4}}));
    EXPECT_EQ(CInputSetupModel::TriggerSources(),
              (V{{"Software Trigger", 5}, {"External Trigger", 4}, {"Manual Trigger", 4101}}));
    EXPECT_EQ(CInputSetupModel::Transfers().size(), 3u);
    // Board names count from 1, but their values count from 0.
    EXPECT_EQ(CInputSetupModel::Boards(2), (V{{"Board 1", 0}, {"Board 2", 1}}));

    // The 32-bit mode and the clocks come from the first board's type.
    {
        // Type 258 offers the 32 bit mode. The inner scope lets a second rig be built below.
        CSimRig rig(Chain(1, "[Board1]\nType=258\n"));
        CInputSetupModel model(rig.Discover().Input());
        EXPECT_EQ(Texts(model.BoardModes()), (std::vector<std::string>{"8 bit mode", "16 bit mode", "32 bit mode"}));
    }
    CSimRig rig(Chain(1, "[Board1]\nType=64\n"));
    CInputSetupModel model(rig.Discover().Input());
    // Type 64 offers only the 8 and 16 bit modes, with values 1 and 2.
    EXPECT_EQ(model.BoardModes(), (V{{"8 bit mode", 1}, {"16 bit mode", 2}}));
    const V clocks = model.ClockSources();
    // Looks up a name and index pair, because a board type drops some clocks from the list.
    auto has = [&clocks](const char* name, int index) {
        return std::find(clocks.begin(), clocks.end(), CSetupChoice{name, index}) != clocks.end();
    };
    EXPECT_TRUE(has("12.5 MHz", 23)); // mask 0x40 only
    EXPECT_FALSE(has("2.5 MHz", 20)); // mask 0x8006
    EXPECT_TRUE(has("External", 47));
    // The clock list comes out ordered by index value.
    EXPECT_TRUE(std::is_sorted(clocks.begin(), clocks.end(),
                               [](const CSetupChoice& a, const CSetupChoice& b) { return a.nValue < b.nValue; }));
}

// Number fields read as the dialog's fields do: a non-number is 0, and the
// arrows stay inside the memory and the rules of each field.
TEST(CInputSetupModel, NumberFieldsReadAndStep)
{
    // A field reads as a number only when the whole text, apart from surrounding blanks, is one.
    // So "12abc" reads 0, and "No Timeout" reads 0, which lets the timeout text go back to 0. A
    // negative number reads 0 as unsigned but keeps its value as signed. Numbers that are too
    // large stop at UINT_MAX or INT_MAX, and "4294967295" fits the unsigned reading but not the
    // signed one.
    const struct {
        const char* text;
        unsigned u;
        int s;
    } reads[] = {
        {"123", 123, 123},
        {" 42 ", 42, 42},
        {"", 0, 0},
        {"abc", 0, 0},
        {"12abc", 0, 0},
        {"No Timeout", 0, 0},
        {"-5", 0, -5},
        {"99999999999", UINT_MAX, INT_MAX},
        {"4294967295", UINT_MAX, INT_MAX},
    };
    for (const auto& c : reads) {
        EXPECT_EQ(CInputSetupModel::ReadUnsigned(c.text), c.u) << c.text;
        EXPECT_EQ(CInputSetupModel::ReadSigned(c.text), c.s) << c.text;
    }

    EXPECT_EQ(CInputSetupModel::StepPretrigger(5, 1, 262144), 6u);
    EXPECT_EQ(CInputSetupModel::StepPretrigger(0, -1, 262144), 0u);
    // A step stays inside 0 and the memory: 999999 + 1 is cut to 262144.
    EXPECT_EQ(CInputSetupModel::StepPretrigger(999999, 1, 262144), 262144u);
    // The post trigger moves by the granularity: 2048 ± 32 gives 2080 or 2016. 262140 + 32 =
    // 262172 is cut to 262144, and 16 − 32 stops at 0.
    EXPECT_EQ(CInputSetupModel::StepPostTrigger(2048, 1, 32, 262144), 2080u);
    EXPECT_EQ(CInputSetupModel::StepPostTrigger(2048, -1, 32, 262144), 2016u);
    EXPECT_EQ(CInputSetupModel::StepPostTrigger(262140, 1, 32, 262144), 262144u);
    EXPECT_EQ(CInputSetupModel::StepPostTrigger(16, -1, 32, 262144), 0u);
    EXPECT_EQ(CInputSetupModel::StepPostTrigger(100, 1, 0, 262144), 101u); // no granularity: steps of 1
    // The record count stays between 1 and its maximum, so 3 + 1 stays at 3 and 1 − 1 stays at 1.
    EXPECT_EQ(CInputSetupModel::StepNumber(3, 1, 3), 3);
    EXPECT_EQ(CInputSetupModel::StepNumber(1, -1, 3), 1);
    EXPECT_EQ(CInputSetupModel::StepTimeout(1, -1), 0);
    EXPECT_EQ(CInputSetupModel::StepTimeout(0, -1), 0);
    // Stepping up from INT_MAX stays at INT_MAX without overflowing, and stepping down stops at 0.
    EXPECT_EQ(CInputSetupModel::StepTimeout(INT_MAX, 1), INT_MAX);

    // A record length of 0 still gives a finite count: 65536 for 262144 samples. With 1000 samples
    // per record, the count is the quotient cut to a whole number: 262144 / 1000 = 262.
    EXPECT_EQ(CInputSetupModel::TotalRecords(262144, 0), 65536);
    EXPECT_EQ(CInputSetupModel::TotalRecords(262144, 1000), 262);
}

// The memory of a board, its width code and the samples it holds.
TEST(CInputSetupModel, RecordsComeFromTheBoardsOfTheChain)
{
    // The first board has 16-bit samples and 1048576 samples of memory. The second board gets
    // Flags=32768, and the test expects its record to show a nonzero signal type.
    CSimRig rig(Chain(2, "[Board1]\nSampleBits=16\nMemorySamples=1048576\n[Board2]\nFlags=32768\n"));
    CInputBoard* first = rig.Discover().Input();
    // Set on the board before the model is built, because the model copies the board into its
    // records when it is constructed.
    first->m_nTriggerTimeout = 0;
    CInputSetupModel model(first);
    ASSERT_EQ(model.Count(), 2);
    const CInputSetupRecord& a = model.Record(0);
    EXPECT_EQ(a.strModel, "DX-160");
    EXPECT_FALSE(a.bSlave);
    EXPECT_EQ(a.nIoIndex, 0x300);
    EXPECT_EQ(a.nBytes, 2);
    // 1048576 samples of 2 bytes give 2097152 bytes. MaxSamples divides this back to 1048576,
    // which shows as "1 M".
    EXPECT_EQ(a.nMemory, 2097152);
    EXPECT_EQ(CInputSetupModel::MemoryText(CInputSetupModel::MaxSamples(a)), "1 M");
    EXPECT_EQ(a.nTimeout, 0);
    EXPECT_EQ(a.nExtRate, 50000000u);
    EXPECT_EQ(a.nExtDelay, 0xFFFFu);
    EXPECT_EQ(a.nGranularity, 32);
    EXPECT_TRUE(model.Record(1).bSlave);
    EXPECT_NE(model.Record(1).nSignalType, 0);
    // Only the master's controls for the chain-wide settings are enabled. The slave at index 1
    // gets only its own.
    EXPECT_TRUE(model.MasterControlsEnabled(0));
    EXPECT_FALSE(model.MasterControlsEnabled(1));

    // Without a board the model is empty, with no clocks, and WriteBack must still return without
    // touching anything.
    CInputSetupModel none(nullptr);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_TRUE(none.ClockSources().empty());
    none.WriteBack();
}

// Taking the first board's controls cuts the trigger depths to the memory and
// hands every setting but clock and input range to the other boards.
TEST(CInputSetupModel, TakingTheFirstBoardCutsAndCopies)
{
    CSimRig rig(Chain(2, "[Board1]\nMemorySamples=262144\n[Board2]\nMemorySamples=262144\n"));
    CInputSetupModel model(rig.Discover().Input());
    // Gives the second board its own clock and range, to show that taking board 0 does not
    // overwrite them.
    model.Record(1).nClock = 21;
    model.Record(1).nInputRange = 4;

    CInputSetupEntry e = EntryOf(model.Record(0));
    e.nTransfer = 2;
    e.bContinuous = false;
    e.nTriggerSource = 4101;
    e.bPositive = false;
    e.strPretrigger = "999999";
    // Once the pretrigger takes all 262144 samples, no memory is left for the post trigger, so
    // 262000 becomes 0.
    e.strPostTrigger = "262000";
    e.strTimeout = "No Timeout";
    e.nClock = 18;
    e.nInputRange = 3;
    model.Take(0, e);

    EXPECT_EQ(e.strPretrigger, "262144");
    for (int n : {0, 1}) {
        SCOPED_TRACE(n);
        const CInputSetupRecord& r = model.Record(n);
        EXPECT_EQ(r.nTransfer, 2);
        EXPECT_EQ(r.nLoop, 1);
        EXPECT_EQ(r.nTriggerSource, 4101);
        EXPECT_EQ(r.nTriggerSlope, 2);
        EXPECT_EQ(r.nPretrigger, 262144);
        EXPECT_EQ(r.nPostTrigger, 0u); // nothing of the memory is left after the pretrigger
        EXPECT_EQ(r.nTimeout, 0);
    }
    EXPECT_EQ(model.Record(0).nClock, 18);
    EXPECT_EQ(model.Record(0).nInputRange, 3);
    EXPECT_EQ(model.Record(1).nClock, 21);
    EXPECT_EQ(model.Record(1).nInputRange, 4);

    // A slave takes only its input range.
    CInputSetupEntry slave = EntryOf(model.Record(1));
    slave.nInputRange = 1;
    slave.nTransfer = 0;
    slave.strPretrigger = "4";
    // The slave's transfer of 0 and its pretrigger of "4" are ignored, so the master's 2 and
    // 262144 remain.
    model.Take(1, slave);
    EXPECT_EQ(model.Record(1).nInputRange, 1);
    EXPECT_EQ(model.Record(1).nTransfer, 2);
    EXPECT_EQ(model.Record(1).nPretrigger, 262144);
}

// What the controls cannot say keeps the record's value: a list without a
// selection, an external rate of 0 Hz, the edge of a board without one.
TEST(CInputSetupModel, TakingKeepsWhatTheControlsDoNotSay)
{
    CSimRig rig(Chain(1));
    CInputSetupModel model(rig.Discover().Input());
    CInputSetupRecord& r = model.Record(0);
    r.nTransfer = 3; // not offered by the list
    r.nLoop = 5;     // acquisitions from a setup file
    CInputSetupEntry e = EntryOf(r);
    // A reset optional stands for a list with no selection. The record's value stays, even one the
    // list does not offer.
    e.nTransfer.reset();
    e.nInputRange.reset();
    e.nTriggerSource.reset();
    e.nClock = CInputBoard::ExternalClock;
    e.bRising = false;
    // "fast" reads as 0 Hz, so the record keeps its rate of 50000000.
    e.strExtRate = "fast";
    // 70000 does not fit the delay, so the record keeps 0xFFFF.
    e.strExtDelay = "70000";
    e.strTimeout = "-7";
    model.Take(0, e);
    EXPECT_EQ(r.nTransfer, 3);
    EXPECT_EQ(r.nLoop, 5);
    EXPECT_EQ(r.nInputRange, 1);
    EXPECT_EQ(r.nTriggerSource, 4);
    EXPECT_EQ(r.nExtRate, 50000000u);
    EXPECT_EQ(r.nExtDelay, 0xFFFFu);
    EXPECT_EQ(r.nClockEdge, 0); // type 512 has no clock edge
    EXPECT_EQ(r.nTimeout, 0);

    // Valid texts are read while the external clock stays selected.
    e.strExtRate = "1000000";
    e.strExtDelay = "12";
    model.Take(0, e);
    EXPECT_EQ(r.nExtRate, 1000000u);
    EXPECT_EQ(r.nExtDelay, 12u);
    // Without the external clock the fields are not read.
    e.nClock = 21;
    e.strExtRate = "5";
    model.Take(0, e);
    EXPECT_EQ(r.nExtRate, 1000000u);
}

// Writing back goes through the board's own rules and marks every board;
// without WriteBack nothing of the boards changes.
TEST(CInputSetupModel, WriteBackUsesTheBoardSetters)
{
    CSimRig rig(Chain(2, "[Board1]\nType=258\n[Board2]\nType=258\n"));
    CInputBoard* first = rig.Discover().Input();
    auto* second = static_cast<CInputBoard*>(first->m_pNext);
    // Cleared first, so that the marking done by WriteBack can be seen.
    first->m_bModified = second->m_bModified = 0;
    const CInputState before1 = StateOf(*first), before2 = StateOf(*second);
    // The granularity comes from the pending record before any change, for the expected depth
    // below.
    const int granularity = first->m_pInfoSet->GetI16(CInputBoard::RecGranularity);
    {
        // This model is destroyed after Take without WriteBack. The checks below show that neither
        // board changed and nothing was marked modified.
        CInputSetupModel untouched(first);
        CInputSetupEntry e = EntryOf(untouched.Record(0));
        e.strPretrigger = "13";
        untouched.Take(0, e);
    }
    EXPECT_EQ(StateOf(*first), before1);
    EXPECT_EQ(StateOf(*second), before2);
    EXPECT_EQ(first->m_bModified, 0);

    CInputSetupModel model(first);
    CInputSetupEntry e = EntryOf(model.Record(0));
    e.nWidthCode = 2;
    // The board's setter turns a pretrigger of 13 into 16, on both boards.
    e.strPretrigger = "13";
    e.strPostTrigger = "1000";
    e.bRising = true;
    e.nClock = CInputBoard::ExternalClock;
    e.strExtRate = "25000000";
    model.Take(0, e);
    model.WriteBack();
    for (CInputBoard* board : {first, second}) {
        SCOPED_TRACE(board->m_nBoard);
        const CDriverRecord& pending = *board->m_pInfoSet;
        EXPECT_EQ(board->m_bModified, 1);
        EXPECT_EQ(pending.GetI16(CInputBoard::RecWidthCode), 2);
        const int g = granularity / 2; // 16 bit halves the granularity
        // The depth is rounded up to a whole multiple of g. With g = 16, for example, (1000 + 15)
        // / 16 * 16 = 1008.
        EXPECT_EQ(pending.GetI32(CInputBoard::RecDepth), (1000 + g - 1) / g * g);
        EXPECT_EQ(board->m_nPretriggerSet, 16);
        EXPECT_EQ(board->m_nClockEdge, 0);
        EXPECT_FLOAT_EQ(pending.GetF32(CInputBoard::RecExtRate), 25000000.0f);
    }
    // Only the first board takes the clock. The second keeps the pending clock it had before.
    EXPECT_EQ(first->m_nClockSet, CInputBoard::ExternalClock);
    EXPECT_EQ(second->m_nClockSet, before2.nClockSet);
}

TEST(CInputSetupModel, PostTriggerLeftWhenThePretriggerTakesTheMemory)
{
    struct Case {
        unsigned pre, post;
        int max;
        std::optional<unsigned> left;
    };
    // The result is nullopt while pretrigger and post trigger fit together. Otherwise it is what
    // is left after the pretrigger. 260096 + 2048 = 262144 fits exactly, while 260100 leaves
    // 262144 − 260100 = 2044. Twice 4000000000 would wrap around in 32 bits, yet the expected 0
    // shows that the result does not follow the wrapped sum.
    const Case cases[] = {
        {512, 2048, 262144, std::nullopt},    // the defaults fit
        {260096, 2048, 262144, std::nullopt}, // exactly fills the memory
        {260100, 2048, 262144, 2044u},        // four samples too many
        {262144, 2048, 262144, 0u},           // the whole memory
        {4000000000u, 4000000000u, 262144, 0u},
        {0, 0, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CInputSetupModel::PostTriggerLeft(c.pre, c.post, c.max), c.left) << c.pre << " " << c.post;
}
