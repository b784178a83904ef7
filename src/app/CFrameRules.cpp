/*
 * Window-free rules of the main frame: arithmetic on widths, menu texts and show state, splits of
 * string-table entries at their first line break, and opening the manual through the platform,
 * with an information box when that fails.
 */
#include "app/CFrameRules.h"

#include "platform/CInstallLayout.h"

#include <filesystem>

#include "platform/IPlatform.h"
#include "resources/CStringTable.h"

namespace varnel {

namespace {

constexpr int kIdsManual = 61296;
constexpr int kIdsNoViewer = 61297;

} // namespace

int CFrameRules::BarOffset(int clientWidth, int minWidth)
{
    // Integer division truncates, so a client area 5 pixels wider than the minimum gives 2, and
    // one 5 narrower gives -2.
    return (clientWidth - minWidth) / 2;
}

std::string CFrameRules::RelabelMenuText(const std::string& oldText, const std::string& label)
{
    const size_t tab = oldText.find('\t');
    return tab == std::string::npos ? label : label + oldText.substr(tab);
}

int CFrameRules::ShowState(bool bMinimized, bool bMaximized)
{
    if (bMinimized)
        return SHOW_MINIMIZED;
    return bMaximized ? SHOW_MAXIMIZED : SHOW_NORMAL;
}

std::string CFrameRules::Prompt(int id)
{
    const std::string text = CStringTable::Load(id);
    // Without a line break, find gives npos and substr(0, npos) keeps the whole text, so the
    // prompt is the full string.
    return text.substr(0, text.find('\n'));
}

std::string CFrameRules::Tooltip(int id)
{
    const std::string text = CStringTable::Load(id);
    const size_t newline = text.find('\n');
    return newline == std::string::npos ? std::string() : text.substr(newline + 1);
}

bool CFrameRules::OpenManual()
{
    const std::filesystem::path manual =
        CInstallLayout::ManualPath(Platform().ApplicationDirectory(), CStringTable::Text(kIdsManual));
    std::error_code ec;
    // A missing file, an error reported through ec, or a viewer that declines each end in the
    // message box below.
    if (std::filesystem::is_regular_file(manual, ec) && Platform().OpenDocument(manual.string()))
        return true;
    Platform().MessageBox(CStringTable::Text(kIdsNoViewer), MB_OK | MB_ICONINFORMATION);
    return false;
}

} // namespace varnel
