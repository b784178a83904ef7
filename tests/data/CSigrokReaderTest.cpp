// The session reader against archives built here: capture entries stored,
// deflated, and damaged after they were written.
#include "data/CSigrokReader.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <fstream>
#include <iterator>

#include "data/IPodSource.h"
#include "support/CFakePlatform.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// A session of 40 probes (5-byte samples) whose capture is split over two
// entries, compressed as method says.
void WriteSession(const std::string& path, const std::string& a, const std::string& b, zip_int32_t method)
{
    static const std::string version = "2";
    static const std::string metadata = "[device 1]\ncapturefile=logic-1\ntotal probes=40\nunitsize=5\n";
    int err = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, text] :
         {std::pair{"version", &version}, {"metadata", &metadata}, {"logic-1-1", &a}, {"logic-1-2", &b}}) {
        const zip_int64_t index = zip_file_add(zip, name, zip_source_buffer(zip, text->data(), text->size(), 0), 0);
        ASSERT_GE(index, 0);
        ASSERT_EQ(zip_set_file_compression(zip, zip_uint64_t(index), method, 0), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

std::string Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Samples whose low bits change often and high bits seldom, as captures do
// (so that deflate has something to shorten).
std::string Samples(int count, uint32_t seed)
{
    std::string data;
    for (int k = 0; k < count; ++k) {
        const uint64_t v = (uint64_t(k / 1000) << 24) ^ (seed * uint32_t(k) >> 8);
        for (int b = 0; b < 5; ++b)
            data.push_back(char(v >> (8 * b)));
    }
    return data;
}

} // namespace

TEST(CSigrokReader, StoredAndDeflatedEntriesReadExactlyAndDamagedOnesAreRefused)
{
    CFakePlatform platform;
    CTempDir dir;
    const std::string all = Samples(30000, 2654435761u) + Samples(1234, 40503u);
    // Entries of whole samples, and entries that split samples (as writers
    // that store fixed-size entries do): a sample's first 3 bytes, or all
    // but its last byte, in the first entry.
    const size_t splits[] = {30000 * 5, 30000 * 5 + 3, 1000 * 5 + 4};
    for (const size_t split : splits)
        for (const zip_int32_t method : {ZIP_CM_STORE, ZIP_CM_DEFLATE}) {
            const std::string path = dir.File("s.sr");
            WriteSession(path, all.substr(0, split), all.substr(split), method);
            std::string error, notice;
            auto source = CSigrokReader::Read(path, error, notice);
            ASSERT_TRUE(source) << "split at byte " << split << ": " << error;
            ASSERT_EQ(source->GetPodCount(), 2);
            ASSERT_EQ(source->GetLength(0), 31234);
            for (int k = 0; k < 31234; ++k) {
                const auto* s = reinterpret_cast<const uint8_t*>(&all[size_t(k) * 5]);
                ASSERT_EQ(source->GetSample(0, k), uint32_t(s[0] | s[1] << 8 | s[2] << 16 | uint32_t(s[3]) << 24)) << k;
                ASSERT_EQ(source->GetSample(1, k), s[4]) << k;
            }
            if (split != splits[0])
                continue;

            // One byte in the middle of the first capture entry's stored data
            // changed: the archive's checksum or the compressed stream tells.
            std::string file = Load(path);
            const size_t name = file.find("logic-1-1");
            ASSERT_NE(name, std::string::npos);
            const size_t extra = uint8_t(file[name - 2]) | uint8_t(file[name - 1]) << 8;
            const size_t size =
                uint8_t(file[name - 12]) | uint8_t(file[name - 11]) << 8 | uint8_t(file[name - 10]) << 16;
            file[name + 9 + extra + size / 2] ^= 0x10;
            std::ofstream(path, std::ios::binary) << file;
            source = CSigrokReader::Read(path, error, notice);
            EXPECT_FALSE(source) << "method " << method;
            EXPECT_NE(error.find("entry 'logic-1-1' cannot be read"), std::string::npos) << error;
        }
}
