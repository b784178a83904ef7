/*
 * Builds zip archives for tests with libzip, each entry taken from an in-memory string and given
 * the requested compression method; a failing libzip call fails the current test.
 */
#pragma once
#include <gtest/gtest.h>

#include <zip.h>

#include <string>
#include <utility>
#include <vector>

namespace varnel::test {

// A zip archive of the given entries, each compressed as method says.
inline void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
                     zip_int32_t method = ZIP_CM_DEFAULT)
{
    int err = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : entries) {
        // A free flag of 0 means the source only borrows the entry's bytes, which must stay alive
        // until zip_close writes them.
        zip_source_t* src = zip_source_buffer(zip, data.data(), data.size(), 0);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), src, 0);
        ASSERT_GE(index, 0);
        ASSERT_EQ(zip_set_file_compression(zip, zip_uint64_t(index), method, 0), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

} // namespace varnel::test
