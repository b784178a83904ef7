#include "resources/CStringTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using varnel::CStringTable;

namespace {

struct Expected {
    int id;
    const char* text; // nullptr: the id has no string
};

// Texts whose exact bytes matter: line breaks, a trailing blank, a double
// blank, printf formats and command strings (prompt, line break, tooltip);
// then ids without a string: neighbours of real ids, the cancelled-open
// result that has no text, and values outside the table's range.
constexpr Expected kSamples[] = {
    {40023, "Generate and capture simultaneously\nGenerate and Capture"},
    {57601, "Open an existing signal file\nOpen"},
    {57345, "For Help, press F1"},
    {57500, "Varnel - Output/Input"},
    {57504, "None of Sorel Digital Output/Input board found,\nVarnel will run in DEMO mode!"},
    {59147, "%u K of %u K saved,\nTime used = %u minute %u second"},
    {59151, "Please wait ... Done !"},
    {61236, "Ready"},
    {61242, "Saving..."},
    {61250, "File opened OK!"},
    {61254, "This file does not comply with Sorel signal format.\nVarnel can not open this document!"},
    {61284, "The selected signal file will be opened in read-only file mapping mode.\n"
            "A small portion of the file will be mapped to the view window.\n\n"
            "Modifications can only be made to the data currently in the view window \n"
            "and will be lost if you scroll a new portion of the file into view."},
    {61285, "Saving file to disk.  Please wait..."},
    {61286, "Drive <%s> does not have enough free space for a %dKB file. "},
    {61295, "%.9f\t%.10u\n"},
    {61297, "Sorry, you need to install a program that opens PDF files."},
    {0, nullptr},
    {-1, nullptr},
    {40001, nullptr},
    {40026, nullptr},
    {61252, nullptr},
    {61298, nullptr},
    {99999, nullptr},
};

} // namespace

TEST(CStringTable, FindAndLoadGiveTheExactTextOrNothing)
{
    for (const Expected& e : kSamples) {
        SCOPED_TRACE(e.id);
        if (e.text == nullptr) {
            EXPECT_EQ(CStringTable::Find(e.id), nullptr);
            EXPECT_EQ(CStringTable::Load(e.id), std::string());
        } else {
            EXPECT_STREQ(CStringTable::Find(e.id), e.text);
            EXPECT_EQ(CStringTable::Load(e.id), std::string(e.text));
        }
    }
}

TEST(CStringTable, EveryEntryIsOrderedUniqueAndFindable)
{
    ASSERT_GT(CStringTable::Count(), 0u);
    for (std::size_t i = 0; i < CStringTable::Count(); ++i) {
        const int id = CStringTable::IdAt(i);
        SCOPED_TRACE(id);
        if (i > 0) {
            EXPECT_LT(CStringTable::IdAt(i - 1), id);
        }
        const char* text = CStringTable::Find(id);
        ASSERT_NE(text, nullptr);
        EXPECT_GT(std::strlen(text), 0u);
    }
}

TEST(CStringTable, AMissingIdNeverReachesFormattingAsANullFormat)
{
    // Ids without a string (from the table above) give a non-null empty
    // text and an empty formatted text, whatever the arguments.
    for (const Expected& e : kSamples) {
        if (e.text != nullptr)
            continue;
        SCOPED_TRACE(e.id);
        const char* text = CStringTable::Text(e.id);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(CStringTable::Format(e.id, "/mnt/data", 42), "");
    }
    // A known id formats its own text.
    EXPECT_STREQ(CStringTable::Text(61295), "%.9f\t%.10u\n");
    EXPECT_EQ(CStringTable::Format(61286, "/mnt/data", 42),
              "Drive </mnt/data> does not have enough free space for a 42KB file. ");
    EXPECT_EQ(CStringTable::Format(59147, 5u, 10u, 1u, 2u), "5 K of 10 K saved,\nTime used = 1 minute 2 second");
}
