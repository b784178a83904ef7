// The CSV reader reads the same rows whatever the size of its read buffer:
// lines and values that cross a refill are read whole.
#include <gtest/gtest.h>

#include <fstream>

#include "data/CPodFileIO.h"
#include "support/CFakePlatform.h"
#include "support/PodChannels.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

TEST(CCsvReader, EveryBufferSizeReadsTheSameRows)
{
    CFakePlatform platform;
    CTempDir dir;
    // The header gives 4 + 1 + 8 = 13 channels per row: bits 0–3 and bit 4 of pod 0, then bits
    // 5–12 of pod 1.
    std::string text = "sample,P0[B3:B0],P0[B4],P1[B12:B5]\n";
    std::vector<std::vector<int>> rows;
    for (int i = 0; i < 30; ++i) {
        const int low = (i * 7) % 10, mid = i % 2, high = (i * 37) % 256;
        // Sample numbers start at -2. low is always below 10, so the "0x" on odd rows gives the
        // same value; for example, i = 3 writes 0x1. Rows where i % 3 is not 0 end in \r\n.
        text += std::to_string(i - 2) + "," + (i % 2 ? "0x" : "") + std::to_string(low) + "," + std::to_string(mid) +
                "," + std::to_string(high) + (i % 3 ? "\r\n" : "\n");
        std::vector<int> row;
        for (int b = 0; b < 4; ++b)
            row.push_back(low >> b & 1);
        row.push_back(mid);
        for (int b = 0; b < 8; ++b)
            row.push_back(high >> b & 1);
        rows.push_back(row);
    }
    // Binary mode writes each \r\n as it is.
    std::ofstream(dir.File("rows.csv"), std::ios::binary) << text;
    // Buffers of 1 to 11 bytes force lines and values to cross refills at many different points.
    for (const size_t buffer : {size_t(1), size_t(2), size_t(3), size_t(4), size_t(7), size_t(11), size_t(0)}) {
        CPodOpenOptions options;
        options.nTextBufferBytes = buffer;
        std::string error, notice;
        auto pods = CPodFileIO::Open(dir.File("rows.csv"), options, error, notice);
        ASSERT_TRUE(pods) << buffer << ": " << error;
        EXPECT_EQ(pods->GetFirstIndex(0), -2);
        EXPECT_EQ(ChannelRows(*pods), rows) << buffer;
    }
}
