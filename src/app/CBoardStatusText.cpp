/*
 * Turns a board status code into its string-table text, and lets the status pane be rewritten only
 * when that text differs from the one shown last.
 */
#include "app/CBoardStatusText.h"

#include "resources/CStringTable.h"

namespace varnel {

namespace {

enum : int {
    IDS_READY = 61236,
    IDS_TRIGGERED = 61237,
    IDS_AUTO = 61238,
    IDS_WAITING = 61239,
    IDS_BUSY = 61240,
    IDS_SAVING = 61242,
};

} // namespace

std::string CBoardStatusText::Text(int code)
{
    switch (code) {
    case 0:
        return CStringTable::Load(IDS_READY);
    case 2:
        return CStringTable::Load(IDS_AUTO);
    case 4:
        return CStringTable::Load(IDS_TRIGGERED);
    case 8:
        return CStringTable::Load(IDS_WAITING);
    case 16:
        return CStringTable::Load(IDS_BUSY);
    case 64:
        return CStringTable::Load(IDS_SAVING);
    default:
        return {};
    }
}

bool CBoardStatusText::Change(int code, std::string& text)
{
    std::string next = Text(code);
    // An unknown code returns false before m_strShown is touched. While m_strShown is empty (at
    // first, or after Forget), any known text counts as a change.
    if (next.empty() || next == m_strShown)
        return false;
    m_strShown = next;
    text = std::move(next);
    return true;
}

} // namespace varnel
