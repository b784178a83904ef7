/*
 * Tests the texts CAboutInfo builds for the about box. These are versions from numbers and from
 * dotted strings, pod counts in words, a driver's version taken from its loaded library's file
 * name, and the memory, platform and processor texts.
 */
#include "app/CAboutInfo.h"

#include <gtest/gtest.h>

#include "boards/CDriverLibrary.h"
#include "boards/CPtxDriver.h"
#include "boards/CSorelDriver.h"
#include "support/CFakePlatform.h"
#include "support/TestPaths.h"

namespace varnel {
namespace {

TEST(CAboutInfo, VersionsAreFormattedWithABlankPaddedMiddleNumber)
{
    EXPECT_EQ(CAboutInfo::FormatVersion(2, 10, 0), "2.10.00");
    EXPECT_EQ(CAboutInfo::FormatVersion(2, 5, 3), "2. 5.03");
    // A fourth part is dropped and missing parts read as 0. A non-numeric first part gives an
    // empty text, a non-numeric later part reads as 0, and an oversized first number gives "0.
    // 0.00".
    const std::pair<const char*, const char*> texts[] = {
        {"2.10.0", "2.10.00"}, {"2.5.3.7", "2. 5.03"}, {"4.2.0", "4. 2.00"},
        {"3", "3. 0.00"},      {"1.2", "1. 2.00"},     {"", ""},
        {"x.1", ""},           {"2.x", "2. 0.00"},     {"99999999.1.1", "0. 0.00"},
    };
    for (auto [dotted, shown] : texts)
        EXPECT_EQ(CAboutInfo::FormatVersionText(dotted), shown) << dotted;
}

TEST(CAboutInfo, PodCountsAreWorded)
{
    EXPECT_EQ(CAboutInfo::PodText(0), "No pod");
    EXPECT_EQ(CAboutInfo::PodText(1), "1 pod");
    EXPECT_EQ(CAboutInfo::PodText(2), "2 pods");
    EXPECT_EQ(CAboutInfo::PodText(12), "12 pods");
}

TEST(CAboutInfo, DriverVersionComesFromTheLoadedLibrarysRealFileName)
{
    // The fake platform points library lookup at the test driver directory, so a name with no such
    // library gives an empty version.
    test::CFakePlatform platform;
    platform.SetDriverDirectory(test::DriverDir());
    EXPECT_EQ(CAboutInfo::LoadedLibraryVersion("libnot_a_driver.so"), "");
    {
        CDriverLibrary output;
        ASSERT_TRUE(output.Open(CPtxDriver::FileName));
        // The simulated output driver is libptxwin.so -> libptxwin.so.2.10.0.
        EXPECT_EQ(CAboutInfo::LoadedLibraryVersion(CPtxDriver::FileName), "2.10.00");
        CDriverLibrary input;
        ASSERT_TRUE(input.Open(CSorelDriver::FileName));
        // The input driver's expected text comes from its own file version rather than a fixed
        // string, and the next line makes sure that version is not empty.
        EXPECT_EQ(CAboutInfo::LoadedLibraryVersion(CSorelDriver::FileName),
                  CAboutInfo::FormatVersionText(input.FileVersion()));
        EXPECT_FALSE(input.FileVersion().empty());
    }
}

TEST(CAboutInfo, MemoryTextsFromTheSystemsFigures)
{
    // The total is taken in kB: 8388608 kB / 1024 = 8192 MB. Free memory is free over total, so
    // 370 of 1000 shows as 37%.
    EXPECT_EQ(CAboutInfo::TotalMemoryText(8 * 1024 * 1024), "8192 MB");
    EXPECT_EQ(CAboutInfo::FreeMemoryText(1000, 370), "37% Free");
    EXPECT_EQ(CAboutInfo::FreeMemoryText(1000, 5000), "100% Free") << "never more than all";
    EXPECT_EQ(CAboutInfo::FreeMemoryText(0, 0), "0% Free") << "no figures: no division by zero";
    // This machine's own figures are there and plausible.
    EXPECT_GT(CAboutInfo::MemInfoKb("MemTotal"), 0u);
    EXPECT_NE(CAboutInfo::TotalMemoryText(), "0 MB");
    EXPECT_EQ(CAboutInfo::PlatformText().rfind("Linux ", 0), 0u);
    EXPECT_FALSE(CAboutInfo::ProcessorText().empty());
}

} // namespace
} // namespace varnel
