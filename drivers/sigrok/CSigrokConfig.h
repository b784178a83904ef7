// The configuration of the sigrok input driver, read from the SORELSCP.INC
// beside the library (see README.md for the keys).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sorelsigrok {

class CSigrokConfig {
public:
    // Configuration files hold a few hundred bytes; larger ones are refused.
    static constexpr size_t MaxFileBytes = 64 * 1024;
    static constexpr int64_t DefaultMemorySamples = 1048576;
    static constexpr int64_t MaxMemorySamples = int64_t(1) << 26;

    // FALSE when the file cannot be read (the defaults stay in force).
    bool Read(const std::string& path);
    // Reads the [Sigrok] section from text.
    void Parse(const std::string& text);

    // The sigrok driver name ("demo", "fx2lafw").
    std::string strDriver = "demo";
    // Scan options, sigrok's key=value pairs (conn is one of them).
    std::vector<std::pair<std::string, std::string>> aScanOptions;
    // Device options set once the device is open (pattern=incremental).
    std::vector<std::pair<std::string, std::string>> aDeviceOptions;
    // Channel names forming bit 0 upward; empty: the logic channels in order.
    std::vector<std::string> aChannels;
    // The bit the external trigger watches.
    int nTriggerBit = 0;
    // The largest capture (pretrigger + depth) in samples.
    int64_t nMemorySamples = DefaultMemorySamples;
    // libsigrok's log level (0 none .. 5 everything) and the log file;
    // an empty file name keeps the messages out of any file.
    int nLogLevel = 2;
    std::string strLogFile;

private:
    // One key of the [Sigrok] section (lower case).
    void Set(const std::string& key, const std::string& value);
};

// Splits "a=1:b=2" (sigrok-cli's separators ':' or ',') into pairs.
std::vector<std::pair<std::string, std::string>> SplitOptions(const std::string& text);

} // namespace sorelsigrok
