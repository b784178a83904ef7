/*
 * Parses text copied from a list view back into numbers and packs them into a CClipboardBlock.
 * Parse splits the text into lines, each line into fields and tokens via Fields, Groups and
 * Tokenize, converts tokens with ValueOf, and stops at the first bad line with its number and
 * reason. ToBlock gives value k of every row to the k-th destination pod from the left, checks
 * that it fits the pod's bits and shifts it to the pod's low bit. Line cuts a row's column span
 * out of its text.
 */
#include "views/CClipboardText.h"

#include <algorithm>

#include "data/IPodSource.h"
#include "data/SampleFormat.h"
#include "platform/Format.h"
#include "platform/TextCase.h"
#include "views/CListText.h"

namespace varnel {

namespace {

bool IsBlank(char ch)
{
    // '\r' counts as blank so lines ending in CRLF trim cleanly.
    return ch == ' ' || ch == '\t' || ch == '\r';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool HasHexPrefix(std::string_view s)
{
    return s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
}

int BaseOf(int format)
{
    // Any format other than binary or decimal is read as hexadecimal.
    return format == CListText::FORMAT_BINARY ? 2 : format == CListText::FORMAT_DECIMAL ? 10 : 16;
}

const char* BaseName(int base)
{
    return base == 2 ? "binary" : base == 10 ? "decimal" : "hexadecimal";
}

// The values of one line as strings of digits with their base: fields split
// at separators, the single-blank groups of a field joined unless the
// format is decimal or a group has a 0x prefix.
struct CToken {
    // Digits only, with any 0x prefix removed.
    std::string strDigits;
    int nBase = 16;
    std::string strShown; // as written, for the message
};

// Separators are ',', ';', tab, or two or more spaces; a single space stays inside a field. "1 0
// 11,2" gives "1 0", "11" and "2". "1,,2" or a trailing comma gives an empty field, which Tokenize
// rejects.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
        const bool bEnd = i == line.size();
        const bool bSep = !bEnd && (line[i] == ',' || line[i] == ';' || line[i] == '\t' ||
                                    (line[i] == ' ' && i + 1 < line.size() && line[i + 1] == ' '));
        if (!bEnd && !bSep)
            continue;
        fields.push_back(Trim(line.substr(start, i - start)));
        // A run of blanks is one separator.
        while (i + 1 < line.size() && line[i] == ' ' && line[i + 1] == ' ')
            ++i;
        start = i + 1;
    }
    return fields;
}

// Fields never keep two spaces in a row and are trimmed, so each group here is non-empty.
std::vector<std::string_view> Groups(std::string_view field)
{
    std::vector<std::string_view> groups;
    size_t start = 0;
    for (size_t i = 0; i <= field.size(); ++i) {
        if (i == field.size() || field[i] == ' ') {
            groups.push_back(field.substr(start, i - start));
            start = i + 1;
        }
    }
    return groups;
}

bool Tokenize(std::string_view line, int format, std::vector<CToken>& tokens, std::string& error)
{
    const int base = BaseOf(format);
    for (std::string_view field : Fields(line)) {
        if (field.empty()) {
            error = "has an empty value.";
            return false;
        }
        const auto groups = Groups(field);
        const bool bPrefixed = std::any_of(groups.begin(), groups.end(), HasHexPrefix);
        // Decimal text, or a field with a 0x group, gives one value per group, with hex groups in
        // base 16. Otherwise the groups are digit chunks of one value: binary "1010 0011" becomes
        // "10100011".
        if (base == 10 || bPrefixed) {
            for (std::string_view g : groups) {
                const bool bHex = HasHexPrefix(g);
                tokens.push_back({std::string(bHex ? g.substr(2) : g), bHex ? 16 : base, std::string(g)});
            }
        } else {
            CToken joined{{}, base, std::string(field)};
            for (std::string_view g : groups)
                joined.strDigits += g;
            tokens.push_back(std::move(joined));
        }
    }
    return true;
}

// The value of a token; false when a character is no digit of its base or
// the value needs more than 32 bits (then value is 2^32 - 1 for the message).
bool ValueOf(const CToken& token, uint64_t& value)
{
    value = 0;
    // A bare "0x" leaves no digits and is rejected here.
    if (token.strDigits.empty())
        return false;
    for (char ch : token.strDigits) {
        const int d = HexDigitValue(ch);
        if (d >= token.nBase)
            return false;
        // Saturating at 2^32 keeps the accumulator from overflowing on long inputs; Parse reports
        // anything above UINT32_MAX as too large.
        value = std::min<uint64_t>(value * uint64_t(token.nBase) + uint64_t(d), uint64_t(1) << 32);
    }
    return true;
}

} // namespace

std::string_view CClipboardText::Line(std::string_view rowText, int c0, int c1)
{
    // Negative columns count as 0, both ends are clamped to the text, and end is never before
    // begin.
    const size_t begin = std::min(size_t(std::max(c0, 0)), rowText.size());
    const size_t end = std::clamp(size_t(std::max(c1, 0)), begin, rowText.size());
    return Trim(rowText.substr(begin, end - begin));
}

std::string CClipboardText::Message(int line, const std::string& what)
{
    return Format("The text on the clipboard cannot be pasted: line %d %s", line, what.c_str());
}

CClipboardText::CParsed CClipboardText::Parse(std::string_view text, int format)
{
    CParsed parsed;
    parsed.nFormat = format;
    std::vector<std::string_view> lines;
    // start <= size lets a text ending in '\n' yield a last empty line, which the loop below
    // drops.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back(Trim(text.substr(start, end - start)));
        start = end + 1;
    }
    // Only trailing blank lines are dropped; a blank line in the middle is reported as empty.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    if (lines.empty()) {
        parsed.nBadLine = 1;
        parsed.strError = "is empty.";
        return parsed;
    }
    for (size_t n = 0; n < lines.size(); ++n) {
        const int lineNo = int(n) + 1;
        std::vector<CToken> tokens;
        std::string error;
        if (lines[n].empty())
            error = "is empty.";
        else
            Tokenize(lines[n], format, tokens, error);
        std::vector<uint32_t> values;
        for (const CToken& token : tokens) {
            if (!error.empty())
                break;
            uint64_t v = 0;
            if (!ValueOf(token, v))
                error = Format("has \"%s\", which is not a %s number.", token.strShown.c_str(), BaseName(token.nBase));
            else if (v > UINT32_MAX)
                error = Format("has \"%s\", which is larger than 32 bits.", token.strShown.c_str());
            values.push_back(uint32_t(v));
        }
        if (error.empty() && n > 0 && values.size() != parsed.aRows[0].size())
            error = Format("has %zu values, line 1 has %zu.", values.size(), parsed.aRows[0].size());
        if (!error.empty()) {
            parsed.nBadLine = lineNo;
            parsed.strError = error;
            return parsed;
        }
        parsed.aRows.push_back(std::move(values));
    }
    return parsed;
}

std::optional<CClipboardBlock> CClipboardText::ToBlock(const CParsed& parsed, const IPodSource& pods,
                                                       const CBitRange& range, std::string& error)
{
    std::vector<int> destPods;
    // Destination pods are listed left to right, only those with bits in the range.
    for (int p = range.nLeftPod; p >= range.nRightPod; --p)
        if (range.HasBits(p, pods.GetBits(p)))
            destPods.push_back(p);
    const size_t values = parsed.aRows.empty() ? 0 : parsed.aRows[0].size();
    // More values than pods is an error; fewer leaves the rightmost pods without a record.
    if (values > destPods.size()) {
        error = Message(1, Format("has %zu values, but the place it goes to has %zu pods.", values, destPods.size()));
        return std::nullopt;
    }
    CClipboardBlock block(static_cast<int>(parsed.aRows.size()));
    for (size_t k = 0; k < values; ++k) {
        const int p = destPods[k];
        const int low = range.Low(p);
        const int high = range.High(p, pods.GetBits(p));
        // For a pod range of bits 4..7 the width is 4: 0x1F is refused, while 0xA is stored as
        // 0xA0.
        const uint32_t fits = SampleFormat::Mask(high - low + 1);
        std::vector<uint32_t> column(parsed.aRows.size());
        for (size_t r = 0; r < parsed.aRows.size(); ++r) {
            const uint32_t v = parsed.aRows[r][k];
            if ((v & ~fits) != 0) {
                const std::string shown =
                    parsed.nFormat == CListText::FORMAT_DECIMAL ? Format("%u", v) : Format("0x%X", v);
                // r + 1 is the text line of the value, counted from 1 like Parse's line numbers.
                error = Message(int(r) + 1, Format("has %s, which does not fit into the %d bits of pod %d.",
                                                   shown.c_str(), high - low + 1, p + 1));
                return std::nullopt;
            }
            column[r] = v << low;
        }
        block.AddRecord(low, high, std::move(column));
    }
    return block;
}

} // namespace varnel
