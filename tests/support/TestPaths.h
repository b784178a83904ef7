#pragma once
#include <string>

namespace varnel::test {

// Where the simulated driver libraries are built.
std::string DriverDir();
// The shipped test fixtures (tests/fixtures).
std::string FixtureDir();
// A fresh, empty folder for one test, removed by the caller's CTempDir.
class CTempDir {
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;
    const std::string& Path() const { return m_strPath; }
    std::string File(const std::string& name) const { return m_strPath + "/" + name; }

private:
    std::string m_strPath;
};

} // namespace varnel::test
