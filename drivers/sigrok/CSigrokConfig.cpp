/*
 * Reads the driver configuration. Read loads a file of bounded size, and Parse walks its ini
 * entries and passes the entries of the section named "sigrok" to Set, which fills the matching
 * public fields. Option lists are split on sigrok-cli's separators. Numeric keys have their values
 * clamped into range, and a key whose value fails to parse leaves its field unchanged.
 */
#include "CSigrokConfig.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/IniLines.h"
#include "platform/ParseInteger.h"
#include "platform/ReadRegularFile.h"
#include "platform/TextCase.h"

namespace sorelsigrok {

namespace {

using varnel::Lower;
using varnel::Trim;

// Succeeds only when ParseInteger consumes every character, so "12x" and the empty string are
// rejected and *value keeps what it held.
bool Integer(const std::string& text, int64_t* value)
{
    const varnel::ParsedInteger n = varnel::ParseInteger(text, 0);
    if (text.empty() || n.nUsed != text.size())
        return false;
    *value = n.nValue;
    return true;
}

std::vector<std::string> SplitList(const std::string& text, const char* separators)
{
    std::vector<std::string> items;
    std::string item;
    // Appending the first separator flushes the last item without a step after the loop. With ",:
    // " the text "a, b,,c" gives a, b and c, since items that are empty after trimming are
    // dropped.
    for (char c : text + separators[0]) {
        if (std::strchr(separators, c)) {
            item = Trim(item);
            if (!item.empty())
                items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    return items;
}

} // namespace

std::vector<std::pair<std::string, std::string>> SplitOptions(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> options;
    for (const std::string& item : SplitList(text, ":,")) {
        // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c". An item without '='
        // gets an empty value.
        const size_t eq = item.find('=');
        if (eq == std::string::npos)
            options.emplace_back(Trim(item), "");
        else
            options.emplace_back(Trim(item.substr(0, eq)), Trim(item.substr(eq + 1)));
    }
    return options;
}

bool CSigrokConfig::Read(const std::string& path)
{
    std::string text;
    if (!varnel::ReadRegularFile(path, MaxFileBytes, &text))
        return false;
    Parse(text);
    return true;
}

void CSigrokConfig::Parse(const std::string& text)
{
    varnel::ForEachIniEntry(text, [this](const std::string& section, const std::string& key, const std::string& value) {
        if (section == "sigrok")
            Set(key, value);
    });
}

void CSigrokConfig::Set(const std::string& key, const std::string& value)
{
    int64_t n = 0;
    // Unknown keys are ignored. conn and scanoptions both append to aScanOptions, so repeated
    // entries accumulate, while deviceoptions and channels replace the earlier list. An empty conn
    // value adds nothing.
    if (key == "driver")
        strDriver = value;
    else if (key == "conn" && !value.empty())
        aScanOptions.emplace_back("conn", value);
    else if (key == "scanoptions")
        for (auto& option : SplitOptions(value))
            aScanOptions.push_back(option);
    else if (key == "deviceoptions")
        aDeviceOptions = SplitOptions(value);
    else if (key == "channels")
        aChannels = SplitList(value, ",: ");
    else if (key == "triggerbit" && Integer(value, &n))
        nTriggerBit = static_cast<int>(std::clamp<int64_t>(n, 0, 31));
    else if (key == "memorysamples" && Integer(value, &n))
        nMemorySamples = std::clamp<int64_t>(n, 16, MaxMemorySamples);
    else if (key == "loglevel" && Integer(value, &n))
        nLogLevel = static_cast<int>(std::clamp<int64_t>(n, 0, 5));
    else if (key == "logfile")
        strLogFile = value;
}

} // namespace sorelsigrok
