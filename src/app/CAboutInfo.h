#pragma once
#include <cstdint>
#include <string>

namespace varnel {

// The texts of the About box: the application's and the driver libraries'
// versions, the board counts, and what the system says about itself.
//
// On Linux the system lines show: the kernel's name and release (uname),
// the processor's model name from /proc/cpuinfo (else the machine type),
// the physical memory in MB, and the share of memory still available to
// programs (MemAvailable of /proc/meminfo) as the free share.
class CAboutInfo {
public:
    // "%d.%2d.%02d": 2.10.0 gives "2.10.00", 2.5.3 gives "2. 5.03".
    static std::string FormatVersion(int major, int minor, int build);
    // A dotted version text ("2.10.0", "2.5.3.7"): its first three numbers
    // formatted as above (missing ones read 0); empty for a text without a
    // leading number.
    static std::string FormatVersionText(const std::string& dotted);
    // "No pod", "1 pod", "%d pods".
    static std::string PodText(int count);
    // The version of a library loaded in this process whose file name is
    // libraryName ("libptxwin.so"), from the version suffix of the real file
    // behind it, formatted as above; empty when no such library is loaded.
    static std::string LoadedLibraryVersion(const std::string& libraryName);

    static std::string PlatformText();
    static std::string ProcessorText();
    // "%u MB" of physical memory.
    static std::string TotalMemoryText();
    // "%u%% Free": the memory still available, in percent of the total.
    static std::string FreeMemoryText();

    // The figures behind the memory texts, from /proc/meminfo in KB (0
    // when unknown), and their texts for given figures.
    static uint64_t MemInfoKb(const char* field);
    static std::string TotalMemoryText(uint64_t totalKb);
    static std::string FreeMemoryText(uint64_t totalKb, uint64_t availableKb);
};

} // namespace varnel
