#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CFakePlatform.h"
#include "support/CVectorPods.h"
#include "views/CClipboardText.h"
#include "views/CListCopy.h"
#include "views/CListText.h"

using namespace varnel;
using test::CVectorPods;
using S = CListSelection;

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// A pod of many rows whose data never arrives: its rows cost nothing.
class CEmptyPods : public CVectorPods {
public:
    explicit CEmptyPods(int rows) : m_nRows(rows) { AddPod(32, 1); }
    int GetLength(int) const override { return m_nRows; }
    std::span<uint8_t> GetRun(int, int, int) const override { return {}; }

private:
    int m_nRows;
};

} // namespace

// Ten rows of a 32-bit and a 12-bit pod copied in each format give the
// rows as the list shows them, and the text pasted back into empty pods
// gives the same samples.
TEST(CListCopyTest, TextIsTheRowsAsShownAndPastesBack)
{
    std::vector<uint32_t> wide, narrow;
    for (uint32_t i = 0; i < 10; ++i) {
        wide.push_back(0x89ABCDEFu * (i + 1));
        narrow.push_back((0x123u * (i + 7)) & 0xFFF);
    }
    CVectorPods pods;
    pods.AddPod(12, narrow);
    pods.AddPod(32, wide);
    for (int format = 0; format < CListText::FORMAT_COUNT; ++format) {
        SCOPED_TRACE(format);
        const CListText text(format);
        test::CFakePlatform platform;
        const auto copied = CListCopy::Run(pods, text, S::Rows(9, 0));
        ASSERT_TRUE(copied);
        const auto lines = Lines(copied->strText);
        ASSERT_EQ(lines.size(), 10u);
        for (int row = 0; row < 10; ++row)
            EXPECT_EQ(lines[size_t(row)], CClipboardText::Line(text.RowText(pods, row), 0, 999));
        EXPECT_EQ(copied->block.GetRowCount(), 10);

        CVectorPods target;
        target.AddPod(12, 10);
        target.AddPod(32, 10);
        const auto parsed = CClipboardText::Parse(copied->strText, format);
        ASSERT_EQ(parsed.nBadLine, 0) << parsed.strError;
        std::string error;
        const auto block = CClipboardText::ToBlock(parsed, target, CBitRange::AllPods(2), error);
        ASSERT_TRUE(block) << error;
        block->Paste(target, text, S::Rows(0, 9), 0, 0);
        EXPECT_EQ(target.Samples(0), narrow);
        EXPECT_EQ(target.Samples(1), wide);
    }
    // A block gives its columns of each row.
    test::CFakePlatform platform;
    EXPECT_EQ(Lines(CListCopy::Run(pods, CListText(CListText::FORMAT_WORD), S::Block(1, 0, 2, 7))->strText),
              (std::vector<std::string>{"AB CD", "57 9B"}));
}

// Past the size limit Copy asks first, and No copies nothing.
TEST(CListCopyTest, AsksBeforeALargeCopy)
{
    test::CFakePlatform platform;
    CEmptyPods pods(40 << 20); // 160 MB of values and 360 MB of text
    const CListText text;
    const CListCopy copy(pods, text, S::Rows(0, (40 << 20) - 1));
    EXPECT_GT(copy.GetBytes(), CListCopy::kAskAboveBytes);
    platform.QueueAnswer(IDNO);
    EXPECT_FALSE(CListCopy::Run(pods, text, S::Rows(0, (40 << 20) - 1)));
    ASSERT_EQ(platform.m_aMessages.size(), 1u);
    EXPECT_EQ(platform.m_aMessages[0].strText,
              "Copying 41943040 rows puts about 520 MB on the clipboard.\n\nCopy them?");
    EXPECT_TRUE(platform.m_aProgress.empty());
}

// A copy of many rows runs behind a progress window with Cancel; Cancel
// puts nothing on the clipboard and closes the window.
TEST(CListCopyTest, LongCopyShowsProgressAndCancels)
{
    test::CFakePlatform platform;
    const int rows = int(CListCopy::kProgressRows) + 5;
    CVectorPods pods;
    pods.AddPod(16, rows);
    const CListText text;
    const auto copied = CListCopy::Run(pods, text, S::Rows(0, rows - 1));
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->block.GetRowCount(), rows);
    ASSERT_EQ(platform.m_aProgress.size(), 1u);
    EXPECT_TRUE(platform.m_aProgress[0].bCancel);
    EXPECT_EQ(platform.m_aProgress[0].nCloseSeconds, -1);
    EXPECT_EQ(platform.m_aProgress[0].strMessage, "1048576 of 1048581 rows copied");

    platform.CancelProgressAt(50);
    EXPECT_FALSE(CListCopy::Run(pods, text, S::Rows(0, rows - 1)));
    ASSERT_EQ(platform.m_aProgress.size(), 2u);
    EXPECT_GE(platform.m_aProgress[1].nPos, 50);
    EXPECT_LT(platform.m_aProgress[1].nPos, 100);
    EXPECT_EQ(platform.m_aProgress[1].nCloseSeconds, -1);
}
