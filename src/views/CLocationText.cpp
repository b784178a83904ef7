/*
 * Formats the list view's location column, its caption and the Go to editor's text, in decimal or
 * hexadecimal. Every number goes through Number, so the column, the editor's first text and
 * ParseGoTo all use the same signed-hex form.
 */
#include "views/CLocationText.h"

#include "resources/CStringTable.h"

#include <charconv>
#include <cstdio>
#include <algorithm>

namespace varnel {

namespace {

constexpr int kCaptionHex = 61221;
constexpr int kCaptionDec = 61222;

// A signed number in the radix: "%d", or "%X" of the magnitude with a minus
// sign for negative locations.
std::string Number(int value, bool bHex)
{
    char buf[16];
    if (!bHex) {
        std::snprintf(buf, sizeof buf, "%d", value);
    } else {
        // The magnitude is taken in 64 bits so INT_MIN works: -2147483648 gives 2147483648,
        // printed "-80000000"; -5 gives "-5" and 255 gives "FF".
        const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<long long>(value) : value;
        std::snprintf(buf, sizeof buf, "%s%llX", value < 0 ? "-" : "", magnitude);
    }
    return buf;
}

} // namespace

std::string CLocationText::Line(int location, bool bHex)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%10s", Number(location, bHex).c_str());
    return buf;
}

std::string CLocationText::Column(int first, int rows, bool bHex)
{
    std::string text;
    // Counted in long long so first + rows cannot overflow; the column stops at INT_MAX, and rows
    // of zero or less give an empty string.
    for (long long n = first; n < static_cast<long long>(first) + rows && n <= 0x7fffffffLL; ++n) {
        text += Line(static_cast<int>(n), bHex);
        text += '\n';
    }
    return text;
}

int CLocationText::CaptionId(bool bHex)
{
    return bHex ? kCaptionHex : kCaptionDec;
}

std::string CLocationText::Caption(bool bHex)
{
    return CStringTable::Load(CaptionId(bHex));
}

std::string CLocationText::GoToText(int first, bool bHex)
{
    return Number(first, bHex);
}

std::optional<int> CLocationText::ParseGoTo(std::string_view text, bool bHex)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes a leading minus but no plus or "0x", and out-of-range text fails: in hex "
    // -1A " gives -26, while "80000000" gives nullopt.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, bHex ? 16 : 10);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::optional<int> CLocationText::TriggerRowTop(int first, int rowHeight, bool bPretrigger)
{
    if (!bPretrigger || first > 0)
        return std::nullopt;
    // Sample 0 is row -first, so first -3 with rows 16 high gives 48; the product is clamped to
    // INT_MAX.
    return static_cast<int>(std::min<long long>(-static_cast<long long>(first) * rowHeight, 0x7fffffffLL));
}

} // namespace varnel
