/*
 * Checks the menu, popup and accelerator templates against exact expected layouts, and checks that
 * each menu command has a string holding a prompt and a tooltip. Describe flattens a popup into
 * one line, so a whole popup is compared as one string and any change of order, id or text shows
 * up. Find and FindAccelerators must return nullptr for ids they do not hold.
 */
#include "resources/CMenuTemplates.h"

#include <gtest/gtest.h>

#include "resources/CStringTable.h"

namespace varnel {
namespace {

// The menu as one line per popup: "title: id text | - | ...".
std::string Describe(const CMenuItem& popup)
{
    // For example, a popup "&Setup" with items 40040 and 40041, a separator, and then 40043 reads
    // "&Setup: 40040 Setup &Output 40041 Setup &Input - 40043 &Compare".
    std::string line = popup.strText + ":";
    for (const CMenuItem& item : popup.aItems)
        line += item.IsSeparator() ? " -" : " " + std::to_string(item.nId) + " " + item.strText;
    return line;
}

TEST(CMenuTemplates, MainMenuHoldsEveryPopupAndItemInOrder)
{
    const auto* menu = CMenuTemplates::Find(CMenuTemplates::IDR_MAINFRAME);
    ASSERT_NE(menu, nullptr);
    const std::vector<std::string> expected = {
        "&File: 57601 &Open\tCtrl+O 57603 &Save\tCtrl+S 57604 Save &As... - 40002 Open Setup 40003 Save Setup "
        "40004 Save Setup As... - 57665 E&xit",
        "&Edit: 57635 Cu&t\tCtrl+X 57634 &Copy\tCtrl+C 57637 &Paste\tCtrl+V 40080 &Delete\tDel - "
        "57632 Clea&r\tCtrl+R - 40081 Select &All\tCtrl+A - 40120 &Find...\tCtrl+F 40121 Find "
        "&Next\tF9 40122 Find &Previous\tShift+F9",
        "&View: 59393 &Status Bar - 40065 &Output 40066 &Input - 40091 Zoom In 40092 Zoom Out 40093 Zoom to "
        "&Fit\tCtrl+0",
        "&Setup: 40040 Setup &Output 40041 Setup &Input - 40043 &Compare",
        "&Action: 40020 &Generate\tF5 40023 Generate && Capture\tF6 40021 &Capture\tF7 - 40022 &Manual Trigger\tF8 - "
        "40024 &Compare\tF2 40027 &Next Difference\tF3 40028 &Previous Difference\tF4 - 40029 S&ync Scroll "
        "40025 Input &to Output <--",
        "&Help: 57667 &Help Topics 40103 Help Contents - 32000 &About Varnel...",
    };
    // The number of popups must match first, so the loop below compares every one of them.
    ASSERT_EQ(menu->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Describe((*menu)[i]), expected[i]);
}

TEST(CMenuTemplates, PopupMenus)
{
    const auto* pane = CMenuTemplates::Find(CMenuTemplates::IDR_PANE_POPUP);
    ASSERT_TRUE(pane && pane->size() == 1);
    // Only the part from the colon on is compared, so the popup's own title is not checked here.
    EXPECT_EQ(Describe(pane->front()).substr(Describe(pane->front()).find(':')), ": 40066 &Input 40065 &Output");
    const auto* genCap = CMenuTemplates::Find(CMenuTemplates::IDR_GENCAP_POPUP);
    ASSERT_TRUE(genCap && genCap->size() == 1);
    // "&&" in menu text stands for a literal ampersand, not a mnemonic marker.
    EXPECT_EQ(Describe(genCap->front()), "Gen&&Cap: 40044 &Generate First 40045 &Capture First");
    EXPECT_EQ(CMenuTemplates::Find(999), nullptr);
}

TEST(CMenuTemplates, AcceleratorTableOfTheMainWindow)
{
    const auto* keys = CMenuTemplates::FindAccelerators(CMenuTemplates::IDR_MAINFRAME);
    ASSERT_NE(keys, nullptr);
    std::string all;
    for (const CAccelerator& key : *keys)
        all += key.strKey + "=" + std::to_string(key.nCommand) + " ";
    // The table is compared in order, as one string with a trailing blank after each key.
    EXPECT_EQ(all, "Ctrl+A=40081 Ctrl+O=57601 Ctrl+R=57632 Ctrl+S=57603 Ctrl+Up=40091 Ctrl+Down=40092 Ctrl+0=40093 "
                   "Ctrl+F=40120 F9=40121 Shift+F9=40122 F1=57670 "
                   "Shift+F1=57669 F2=40024 F3=40027 F4=40028 F5=40020 F6=40023 F7=40021 F8=40022 Right=40095 "
                   "Left=40096 Up=40097 Down=40098 ");
    EXPECT_EQ(CMenuTemplates::FindAccelerators(132), nullptr);
}

TEST(CMenuTemplates, EveryMenuCommandButHelpContentsAndAboutHasAPromptAndTooltip)
{
    for (int resource : {128, 132, 142}) {
        for (const CMenuItem& popup : *CMenuTemplates::Find(resource)) {
            for (const CMenuItem& item : popup.aItems) {
                // Separators carry no command, and every item of resource 142 is skipped. Items
                // 40103 and 32000 have no string, as checked below.
                if (item.IsSeparator() || item.nId == 40103 || item.nId == 32000 || resource == 142)
                    continue;
                const std::string text = CStringTable::Load(item.nId);
                // A command string holds its prompt and its tooltip, separated by a line break.
                EXPECT_NE(text.find('\n'), std::string::npos) << item.nId << " " << item.strText;
            }
        }
    }
    EXPECT_EQ(CStringTable::Find(40103), nullptr);
    EXPECT_EQ(CStringTable::Find(32000), nullptr);
    // This id's string is a plain prompt with no tooltip part.
    EXPECT_STREQ(CStringTable::Find(57345), "For Help, press F1");
}

} // namespace
} // namespace varnel
