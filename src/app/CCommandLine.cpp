/*
 * Sorts the arguments into the two board switches and a list of files to open; each switch's
 * number goes through AtoI.
 */
#include "app/CCommandLine.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "platform/ParseInteger.h"

namespace varnel {

namespace {

// True when text begins with prefix, letters compared without regard to case.
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const std::string_view p(prefix);
    if (text.size() < p.size())
        return false;
    // Only the prefix's length of text is compared, so "/INDIN=3" matches too. The size check
    // above keeps this compare within text.
    return std::equal(p.begin(), p.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

constexpr const char* kInputSwitch = "/indin=";
constexpr const char* kOutputSwitch = "/indout=";

} // namespace

int CCommandLine::AtoI(const std::string& text)
{
    const ParsedInteger r = ParseInteger(text, 10);
    // A parsed value beyond the int range is clamped to INT_MIN or INT_MAX rather than wrapped.
    return static_cast<int>(std::clamp<int64_t>(r.nValue, INT_MIN, INT_MAX));
}

void CCommandLine::Parse(const std::vector<std::string>& args)
{
    for (const std::string& arg : args) {
        if (StartsWithNoCase(arg, kInputSwitch))
            m_nSelectedInput = AtoI(arg.substr(std::char_traits<char>::length(kInputSwitch)));
        else if (StartsWithNoCase(arg, kOutputSwitch))
            m_nSelectedOutput = AtoI(arg.substr(std::char_traits<char>::length(kOutputSwitch)));
        else if (!arg.empty())
            m_aFiles.push_back(arg);
    }
}

void CCommandLine::Parse(int argc, const char* const* argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i] ? argv[i] : "");
    Parse(args);
}

} // namespace varnel
