#include "CSigrokConfig.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

#include "platform/ParseInteger.h"
#include "platform/ReadRegularFile.h"
#include "platform/TextCase.h"

namespace sorelsigrok {

namespace {

using varnel::Lower;
using varnel::Trim;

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
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            section = Lower(Trim(line.substr(1, line.find(']') - 1)));
            continue;
        }
        const size_t eq = line.find('=');
        if (section != "sigrok" || eq == std::string::npos)
            continue;
        const std::string key = Lower(Trim(line.substr(0, eq)));
        const std::string value = Trim(line.substr(eq + 1));
        int64_t n = 0;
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
}

} // namespace sorelsigrok
