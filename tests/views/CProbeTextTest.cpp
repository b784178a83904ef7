#include "views/CProbeText.h"

#include "support/CVectorPods.h"
#include "views/CChannelTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnel {
namespace {

TEST(CProbeText, BitAndPodValueUnderTheMouse)
{
    test::CVectorPods pods;
    pods.AddPod(12, {0x0a5, 0xfff, 0x800}, -1);
    pods.AddHole(0, 0, 1);
    ChannelInfo c;
    c.nPod = 0;
    c.nBit = 2;
    std::snprintf(c.szLabel, sizeof c.szLabel, "CLK:");
    EXPECT_EQ(CProbeText::Text(pods, &c, -1, 0), "Sample -1  CLK: 1  Pod 0 = 0x0A5 (165)");
    EXPECT_EQ(CProbeText::Text(pods, &c, 1, 1e-6), "Sample 1 (1.000 us)  CLK: 0  Pod 0 = 0x800 (2048)");
    EXPECT_EQ(CProbeText::Text(pods, &c, 0, 0), "Sample 0  no data");
    EXPECT_EQ(CProbeText::Text(pods, &c, 2, 0), ""); // beyond the pod
    EXPECT_EQ(CProbeText::Text(pods, &c, -2, 0), "");
    EXPECT_EQ(CProbeText::Text(pods, nullptr, 0, 0), "");
    // a bus row has no bit: the pod's value alone
    EXPECT_EQ(CProbeText::Text(pods, nullptr, -1, 0, 0), "Sample -1  Pod 0 = 0x0A5 (165)");
    // a group's row: its name and value, hex digits for its width
    pods.AddPod(4, {0x1, 0x2, 0x3}, -1);
    const std::vector<BusBit> bits = {{1, 0}, {0, 11}, {1, 1}, {0, 0}, {1, 2}};
    EXPECT_EQ(CProbeText::GroupText(pods, "MIX", bits, 1, 0), "Sample 1  Bus MIX = 0x07 (7)");
    EXPECT_EQ(CProbeText::GroupText(pods, "MIX", bits, -1, 1e-6), "Sample -1 (-1.000 us)  Bus MIX = 0x09 (9)");
    EXPECT_EQ(CProbeText::GroupText(pods, "MIX", bits, 0, 0), "Sample 0  no data"); // pod 0's hole
    EXPECT_EQ(CProbeText::GroupText(pods, "MIX", bits, 2, 0), "");
    EXPECT_EQ(CProbeText::GroupText(pods, "MIX", {}, 1, 0), "");
}

} // namespace
} // namespace varnel
