// Fuzzes the reader of the "CF_VARNEL" clipboard block, which may come from
// another program: the input is the clipboard's bytes. A block that is taken
// must encode back to what it decodes from, and paste into pods of every
// format, at the caret and into block and row selections, without touching
// anything outside the pods.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "support/CVectorPods.h"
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
    return 0;
}
