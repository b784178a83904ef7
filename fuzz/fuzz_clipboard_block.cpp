// Fuzzes the reader of the "CF_VARNEL" clipboard block, which may come from
// another program: the input is the clipboard's bytes. A block that is taken
// must encode back to what it decodes from, and paste into pods of every
// format, at the caret and into block and row selections, without touching
// anything outside the pods: the tests' vector pods, and the sources the
// panes really hold, a pattern (CPatternPods) and a signal file (CFilePods,
// an in-memory file).
#include <cstdint>
#include <cstdlib>
#include <span>

#include "CMemoryFile.h"
#include "data/CFilePods.h"
#include "data/CPatternItem.h"
#include "data/CSignalFile.h"
#include "patterns/CPatternPods.h"
#include "support/CQuietPlatform.h"
#include "support/CVectorPods.h"
#include "support/SignalFileFixtures.h"
#include "views/CClipboardBlock.h"
#include "views/CListText.h"

using namespace varnel;

namespace {

// Three pods of different widths, one starting before the trigger and one
// with a hole.
test::CVectorPods MakePods()
{
    test::CVectorPods pods;
    pods.AddPod(14, 4);
    pods.AddPod(32, 6, -2);
    pods.AddPod(8, 3);
    pods.AddHole(1, 1, 1);
    return pods;
}

// Pastes into a pattern and a signal file of 16 bits, in one format and one
// selection that the input's size picks.
void PasteIntoRealSources(const CClipboardBlock& block, size_t size)
{
    static CQuietPlatform platform;
    static CPlatformScope scope(platform);
    static CMemoryFile file("varnel-fuzz-clip");
    const CListText text(static_cast<int>(size % CListText::FORMAT_COUNT));
    const CListSelection sels[] = {CListSelection{}, CListSelection::Block(1, 4, 2, text.RowWidth(3) - 2),
                                   CListSelection::Rows(2, -1)};
    const CListSelection& sel = sels[size % 3];
    CPatternItem item;
    if (item.Create(6, 16, CPatternItem::KindCounter)) {
        CPatternPods pattern(item);
        block.Paste(pattern, text, sel, static_cast<int>(size % 7) - 1, static_cast<int>(size % 17));
    }
    test::WriteSignalFile(file.Path(), test::MakeHeader(16, 5), std::vector<uint8_t>(10, 0xA5));
    CSignalFile signal;
    if (signal.Open(file.Path().c_str(), 16, false, true) == CSignalFile::OpenOk) {
        CFilePods pods(signal);
        block.Paste(pods, text, sel, static_cast<int>(size % 7) - 1, static_cast<int>(size % 17));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto block = CClipboardBlock::Decode(std::span<const uint8_t>(data, size));
    if (!block)
        return 0;
    const auto again = CClipboardBlock::Decode(block->Encode());
    if (!again || again->Encode() != block->Encode())
        abort();
    for (int format = 0; format < CListText::FORMAT_COUNT; ++format) {
        const CListText text(format);
        const int end = text.RowWidth(3);
        const CListSelection sels[] = {CListSelection{}, CListSelection::Block(-2, 4, 3, end - 3),
                                       CListSelection::Rows(5, -1)};
        for (const auto& sel : sels) {
            test::CVectorPods pods = MakePods();
            block->Paste(pods, text, sel, static_cast<int>(size % 9) - 2, static_cast<int>(size % 31));
        }
    }
    PasteIntoRealSources(*block, size);
    return 0;
}
