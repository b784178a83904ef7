/*
 * Gives tests the build-time driver and fixture folders, and a private temporary folder per test
 * that its destructor deletes with all its contents.
 */
#include "support/TestPaths.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace varnel::test {

std::string DriverDir()
{
    return VARNEL_TEST_DRIVER_DIR;
}
std::string FixtureDir()
{
    return VARNEL_TEST_FIXTURE_DIR;
}

CTempDir::CTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "varnel-test-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs this writable, null-terminated
    // copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_strPath = name.data();
}

CTempDir::~CTempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(m_strPath, ec);
}

} // namespace varnel::test
