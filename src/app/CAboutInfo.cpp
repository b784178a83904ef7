/*
 * Builds the texts of an about display from the system it runs on: version strings, the platform,
 * the processor, memory figures and the version of a loaded shared library. uname, /proc/cpuinfo,
 * /proc/meminfo and dl_iterate_phdr supply the data. The formatters that take numbers are separate
 * from the no-argument readers, which only fetch values and pass them on.
 */
#include "app/CAboutInfo.h"

#include <fstream>
#include <link.h>
#include <sys/utsname.h>

#include "boards/CDriverLibrary.h"
#include "platform/Format.h"
#include "platform/ParseInteger.h"

namespace varnel {

namespace {

std::string FileName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct CLibrarySearch {
    const std::string* pName;
    std::string strPath;
};

// Returning 1 stops dl_iterate_phdr at the first loaded object whose last path component equals
// the name; 0 moves on to the next.
int MatchLibrary(dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<CLibrarySearch*>(data);
    if (info->dlpi_name == nullptr || FileName(info->dlpi_name) != *search->pName)
        return 0;
    search->strPath = info->dlpi_name;
    return 1;
}

} // namespace

std::string CAboutInfo::FormatVersion(int major, int minor, int build)
{
    // Minor is space-padded and build zero-padded to two digits, so 1, 5, 3 gives "1. 5.03".
    return Format("%d.%2d.%02d", major, minor, build);
}

std::string CAboutInfo::FormatVersionText(const std::string& dotted)
{
    // Missing parts stay zero.
    int parts[3] = {0, 0, 0};
    std::string_view rest(dotted);
    // Stops at a non-digit, a value above 0xFFFF or a missing dot, keeping the parts read so far:
    // "3.1x" gives 3, 1, 0 and so "3. 1.00".
    for (int i = 0; i < 3 && !rest.empty(); ++i) {
        if (rest.front() < '0' || rest.front() > '9')
            break;
        const ParsedInteger n = ParseInteger(rest, 10);
        if (n.nUsed == 0 || !n.bInRange || n.nValue > 0xFFFF)
            break;
        parts[i] = static_cast<int>(n.nValue);
        rest.remove_prefix(n.nUsed);
        if (rest.empty() || rest.front() != '.')
            break;
        rest.remove_prefix(1);
    }
    // A text not starting with a digit yields an empty string, not "0. 0.00".
    if (dotted.empty() || dotted.front() < '0' || dotted.front() > '9')
        return {};
    return FormatVersion(parts[0], parts[1], parts[2]);
}

std::string CAboutInfo::PodText(int count)
{
    // Zero and negative counts both read "No pod".
    if (count <= 0)
        return "No pod";
    if (count == 1)
        return "1 pod";
    return Format("%d pods", count);
}

std::string CAboutInfo::LoadedLibraryVersion(const std::string& libraryName)
{
    CLibrarySearch search{&libraryName, {}};
    dl_iterate_phdr(MatchLibrary, &search);
    if (search.strPath.empty())
        return {};
    return FormatVersionText(CDriverLibrary::FileVersionOf(search.strPath));
}

std::string CAboutInfo::PlatformText()
{
    utsname name{};
    if (uname(&name) != 0)
        return "Linux";
    return Format("%s %s", name.sysname, name.release);
}

std::string CAboutInfo::ProcessorText()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("model name", 0) != 0)
            continue;
        const size_t colon = line.find(':');
        // colon + 2 skips the ": " separator.
        if (colon != std::string::npos && colon + 2 <= line.size())
            return line.substr(colon + 2);
    }
    utsname name{};
    // Without a "model name" line, the machine field of uname is used.
    return uname(&name) == 0 ? std::string(name.machine) : std::string();
}

uint64_t CAboutInfo::MemInfoKb(const char* field)
{
    std::ifstream meminfo("/proc/meminfo");
    const std::string prefix = std::string(field) + ":";
    std::string line;
    while (std::getline(meminfo, line)) {
        if (line.rfind(prefix, 0) == 0) {
            const ParsedInteger n = ParseInteger(std::string_view(line).substr(prefix.size()), 10);
            // Values are in kB; an unparsed or zero value gives 0.
            return n.nUsed != 0 && n.nValue > 0 ? static_cast<uint64_t>(n.nValue) : 0;
        }
    }
    return 0;
}

std::string CAboutInfo::TotalMemoryText(uint64_t totalKb)
{
    return Format("%u MB", static_cast<unsigned>(totalKb / 1024));
}

std::string CAboutInfo::FreeMemoryText(uint64_t totalKb, uint64_t availableKb)
{
    // A zero total would divide by zero.
    if (totalKb == 0)
        return Format("%u%% Free", 0u);
    // Capping available at total keeps load within 0 to 100: total 8000, available 2000 gives load
    // 75, shown as "25% Free".
    const uint64_t available = std::min(availableKb, totalKb);
    const auto load = static_cast<unsigned>(100 - available * 100 / totalKb);
    return Format("%u%% Free", 100 - load);
}

std::string CAboutInfo::TotalMemoryText()
{
    return TotalMemoryText(MemInfoKb("MemTotal"));
}

std::string CAboutInfo::FreeMemoryText()
{
    return FreeMemoryText(MemInfoKb("MemTotal"), MemInfoKb("MemAvailable"));
}

} // namespace varnel
