/*
 * Turns a CSV capture of logic samples into an IPodSource: each row becomes one 32-bit word per
 * pod, handed to CPodFileBuilder. Read takes a sample rate from leading ';' lines. ReadHeader then
 * accepts either a sigrok-cli header (an optional time-unit or 'Time' column, then one channel per
 * column, 32 to a pod) or columns naming a pod and a channel range like P0[B7:B0], which CheckPods
 * orders into pod sizes and bit shifts. ReadRow checks each row against the header and packs its
 * values. From the first time or sample number and the step between the first two rows, Read
 * derives the first sample and the period.
 */
#include "data/CCsvReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "data/CPodFileBuilder.h"
#include "data/CTextStream.h"
#include "data/IPodSource.h"

namespace varnel {

namespace {

// Strips spaces and tabs, then one pair of enclosing double quotes; quotes inside are kept, and
// spaces within the quotes stay, so ' "x" ' gives x.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        s = s.substr(1, s.size() - 2);
    return s;
}

// Every comma splits, even one between quotes; an empty line gives one empty field and a trailing
// comma an empty last field. The views point into line, so they last only as long as its buffer.
void Split(std::string_view line, std::vector<std::string_view>& fields)
{
    fields.clear();
    for (;;) {
        const size_t comma = line.find(',');
        fields.push_back(Trim(line.substr(0, comma)));
        if (comma == std::string_view::npos)
            return;
        line.remove_prefix(comma + 1);
    }
}

// The whole text must be a number in the base: from_chars takes no leading '+' or space, so '12a'
// or ' 12' fails, while a leading '-' is accepted; out-of-range values fail.
bool ParseInt(std::string_view s, int base, int64_t* out)
{
    int64_t v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        return false;
    *out = v;
    return true;
}

// "B12" → 12.
bool ParseChannel(std::string_view s, int* out)
{
    int64_t v = 0;
    // The digit test after 'B' rejects 'B-1', which ParseInt alone would accept; numbers from
    // MaxColumns up fail too.
    if (s.size() < 2 || s[0] != 'B' || !std::isdigit(static_cast<unsigned char>(s[1])) ||
        !ParseInt(s.substr(1), 10, &v) || v >= CCsvReader::MaxColumns)
        return false;
    *out = int(v);
    return true;
}

std::string Quote(std::string_view s)
{
    // At most 40 characters of the text, so a long field cannot swamp an error message.
    return "'" + std::string(s.substr(0, 40)) + "'";
}

} // namespace

bool CCsvReader::Fail(const std::string& message)
{
    // Only the first message is kept, prefixed with the line being read, so a later failure cannot
    // hide the cause.
    if (m_strError.empty())
        m_strError = "line " + std::to_string(m_nLine) + ": " + message;
    return false;
}

// Seconds per unit of a sigrok-cli time column type; 0 when it is not one.
double TimeUnit(std::string_view name)
{
    // Names must match exactly in lower case; the caller lowercases the header field first.
    static const std::pair<std::string_view, double> units[] = {
        {"seconds", 1}, {"milliseconds", 1e-3}, {"microseconds", 1e-6}, {"nanoseconds", 1e-9}, {"picoseconds", 1e-12}};
    for (const auto& [unit, seconds] : units)
        if (name == unit)
            return seconds;
    return 0;
}

std::string Lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

void CCsvReader::ReadComment(std::string_view line)
{
    // "; Samplerate: 200 kHz"
    constexpr std::string_view key = "; Samplerate: ";
    // Other comment lines are ignored. For '200 kHz' the rate is 200 and the unit 'kHz', giving
    // 1/(200*1e3) = 5e-6 seconds. An unknown or differently cased unit leaves the period unset,
    // and a later valid line replaces an earlier one.
    if (line.substr(0, key.size()) != key)
        return;
    std::string_view rest = line.substr(key.size());
    double rate = 0;
    const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), rate);
    // !(rate > 0) also rejects a parsed NaN.
    if (r.ec != std::errc() || !(rate > 0))
        return;
    const std::string_view unit = Trim(rest.substr(size_t(r.ptr - rest.data())));
    static const std::pair<std::string_view, double> scales[] = {{"Hz", 1}, {"kHz", 1e3}, {"MHz", 1e6}, {"GHz", 1e9}};
    for (const auto& [name, scale] : scales)
        if (unit == name)
            m_dCommentPeriod = 1 / (rate * scale);
}

bool CCsvReader::ReadChannelHeader()
{
    // Returns false without an error when the header is not of this form, so ReadHeader can try
    // the pod form; the only error here is too many columns.
    const std::string first = Lower(m_aFields[0]);
    const double unit = TimeUnit(first);
    // With a unit column, every later field must be 'logic'; without one, every field must be, and
    // then there is no index column.
    const bool types = std::all_of(m_aFields.begin() + (unit > 0 ? 1 : 0), m_aFields.end(),
                                   [](std::string_view f) { return f == "logic"; });
    // A 'Time' header with no field that looks like a pod column (P...[) is taken as channel
    // names, one channel per column.
    const bool named = first == "time" && std::none_of(m_aFields.begin() + 1, m_aFields.end(), [](std::string_view f) {
                           return f.size() > 1 && f[0] == 'P' && f.find('[') != std::string_view::npos;
                       });
    if ((!types || m_aFields.size() < (unit > 0 ? 2u : 1u)) && (!named || m_aFields.size() < 2))
        return false;
    m_bTime = unit > 0 || named;
    m_bIndexColumn = m_bTime;
    m_dTimeUnit = unit; // a "Time" column names no unit
    const int from = m_bIndexColumn ? 1 : 0;
    const int channels = int(m_aFields.size()) - from;
    if (channels > MaxColumns)
        return Fail("more than " + std::to_string(MaxColumns) + " value columns");
    for (int i = 0; i < channels; ++i) {
        // Channel i goes to pod i/32 at bit i%32: with 40 columns, channel 35 is bit 3 of pod 1,
        // and m_aPodBits becomes {32, 8}.
        m_aColumns.push_back({i / 32, i, 1, i % 32, {}});
        if (named)
            m_aColumns.back().aNames.emplace_back(m_aFields[size_t(from + i)]);
    }
    for (int i = 0; i < channels; i += 32)
        m_aPodBits.push_back(std::min(32, channels - i));
    return true;
}

bool CCsvReader::ReadHeader(std::string_view line)
{
    if (line.substr(0, 3) == "\xEF\xBB\xBF")
        line.remove_prefix(3); // a byte-order mark
    Split(line, m_aFields);
    // A header of the first form either succeeds or fails with an error; only a false without an
    // error goes on to the pod form.
    if (ReadChannelHeader() || !m_strError.empty())
        return m_strError.empty();
    const std::string first = Lower(m_aFields[0]);
    if (first != "time" && first != "sample")
        return Fail("the first column is " + Quote(m_aFields[0]) + ", not 'time' or 'sample'");
    m_bTime = first == "time";
    if (m_aFields.size() < 2)
        return Fail("the header names no value columns");
    if (m_aFields.size() > size_t(MaxColumns) + 1)
        return Fail("more than " + std::to_string(MaxColumns) + " value columns");
    for (size_t i = 1; i < m_aFields.size(); ++i) {
        std::string_view name = m_aFields[i];
        std::vector<std::string> names;
        // Text after '=' names the column's channels, split at '|', highest channel first, as in
        // 'P0[B3:B0]=a|b|c|d'.
        if (const size_t eq = name.find('='); eq != std::string_view::npos) {
            for (std::string_view rest = name.substr(eq + 1);;) {
                const size_t bar = rest.find('|');
                names.emplace_back(rest.substr(0, bar));
                if (bar == std::string_view::npos)
                    break;
                rest.remove_prefix(bar + 1);
            }
            name = name.substr(0, eq);
        }
        const std::string bad = "column " + std::to_string(i + 1) + ": " + Quote(name) +
                                " does not name a pod and its channels like P0[B7:B0] or P0[B3]";
        const size_t open = name.find('[');
        int64_t pod = 0;
        // The pod number lies between 'P' and '['; 'P[B0]' leaves it empty and fails.
        if (name.size() < 2 || name[0] != 'P' || open == std::string_view::npos || name.back() != ']' ||
            !ParseInt(name.substr(1, open - 1), 10, &pod) || pod < 0 || pod >= CPodFileBuilder::MaxPods)
            return Fail(bad);
        const std::string_view range = name.substr(open + 1, name.size() - open - 2);
        const size_t colon = range.find(':');
        int hi = 0, lo = 0;
        // Without a colon, both ends come from the whole range, so 'P0[B3]' is channel 3 alone; a
        // column spans 1 to 32 channels, written high end first.
        if (!ParseChannel(range.substr(0, colon), &hi) ||
            !ParseChannel(colon == std::string_view::npos ? range : range.substr(colon + 1), &lo) || lo > hi ||
            hi - lo >= 32)
            return Fail(bad);
        if (!names.empty() && int(names.size()) != hi - lo + 1)
            return Fail("column " + std::to_string(i + 1) + ": " + std::to_string(names.size()) + " names for " +
                        std::to_string(hi - lo + 1) + " channels");
        // The shift is left at 0 here; CheckPods sets it once the pod sizes are known.
        m_aColumns.push_back({int(pod), lo, hi - lo + 1, 0, std::move(names)});
    }
    return CheckPods();
}

std::vector<std::vector<std::string>> CCsvReader::ChannelNames() const
{
    std::vector<std::vector<std::string>> names(m_aPodBits.size());
    for (size_t pod = 0; pod < names.size(); ++pod)
        names[pod].resize(size_t(m_aPodBits[pod]));
    for (const Column& c : m_aColumns)
        for (size_t k = 0; k < c.aNames.size(); ++k)
            names[size_t(c.nPod)][size_t(c.nShift + c.nBits - 1) - k] = c.aNames[k];
    return names;
}

bool CCsvReader::CheckPods()
{
    // Pods in order of their numbers; each pod's columns side by side.
    std::vector<Column> sorted = m_aColumns;
    std::sort(sorted.begin(), sorted.end(),
              [](const Column& a, const Column& b) { return a.nPod != b.nPod ? a.nPod < b.nPod : a.nLow < b.nLow; });
    int next = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        const Column& c = sorted[i];
        // m_aPodBits is empty here, so the first column must be pod 0, and each later pod must
        // follow the one before without a gap.
        if (c.nPod != int(m_aPodBits.size()) - 1) {
            if (c.nPod != int(m_aPodBits.size()))
                return Fail("the header has no columns of pod P" + std::to_string(m_aPodBits.size()));
            m_aPodBits.push_back(0);
        }
        // Channel numbers run on across pods, as in P0[B7:B0] then P1[B11:B8]; a gap, an overlap
        // or a duplicate leaves nLow different from next.
        if (c.nLow != next)
            return Fail("the columns do not name channel B" + std::to_string(next) +
                        " exactly once (pods number their channels on from the pod before)");
        next += c.nBits;
        m_aPodBits.back() += c.nBits;
        if (m_aPodBits.back() > 32)
            return Fail("pod P" + std::to_string(c.nPod) + " has more than 32 channels");
    }
    // Each column's place in its pod.
    for (Column& c : m_aColumns) {
        int podFirst = 0;
        for (int p = 0; p < c.nPod; ++p)
            podFirst += m_aPodBits[size_t(p)];
        // The shift is the column's first channel less the pod's first: with P0 holding 8
        // channels, P1[B15:B12] gets 12 - 8 = 4.
        c.nShift = c.nLow - podFirst;
    }
    return true;
}

bool CCsvReader::ReadRow(std::string_view line, int64_t row, uint32_t* values)
{
    Split(line, m_aFields);
    const size_t from = m_bIndexColumn ? 1 : 0;
    if (m_aFields.size() != m_aColumns.size() + from)
        return Fail(std::to_string(m_aFields.size()) + " values, but the header has " +
                    std::to_string(m_aColumns.size() + from) + " columns");
    const std::string_view first = m_aFields[0];
    if (!m_bIndexColumn) {
        m_nFirstSample = 0;
    } else if (m_bTime) {
        double t = 0;
        const auto r = std::from_chars(first.data(), first.data() + first.size(), t);
        if (first.empty() || r.ec != std::errc() || r.ptr != first.data() + first.size() || !std::isfinite(t))
            return Fail("column 1: " + Quote(first) + " is not a time");
        // Only the first two times count: the first is the start and their difference the period;
        // later times are not checked.
        if (row == 0)
            m_dFirstTime = t;
        else if (row == 1)
            m_dPeriod = t - m_dFirstTime;
    } else {
        int64_t s = 0;
        if (!ParseInt(first, 10, &s) || s < -CPodFileBuilder::MaxSamples || s > CPodFileBuilder::MaxSamples)
            return Fail("column 1: " + Quote(first) + " is not a sample number");
        // Sample numbers must rise by one per counted row: if the first is -5, the tenth row must
        // read 4.
        if (row == 0)
            m_nFirstSample = s;
        else if (s != m_nFirstSample + row)
            return Fail("sample " + std::to_string(s) + " where sample " + std::to_string(m_nFirstSample + row) +
                        " should be");
    }
    // Each row starts from all-zero pods, since columns only set bits.
    std::fill(values, values + m_aPodBits.size(), 0u);
    for (size_t i = 0; i < m_aColumns.size(); ++i) {
        const Column& c = m_aColumns[i];
        std::string_view text = m_aFields[i + from];
        // '0x' with no digits is read as decimal and fails.
        const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
        int64_t v = 0;
        if (!ParseInt(hex ? text.substr(2) : text, hex ? 16 : 10, &v) || v < 0)
            return Fail("column " + std::to_string(i + from + 1) + ": " + Quote(text) + " is not a value");
        // A 4-bit column takes 0 to 15, so '0x1F' fails; a 32-bit column is checked against
        // 0xFFFFFFFF directly.
        if (c.nBits < 32 ? v >= (int64_t(1) << c.nBits) : v > 0xFFFFFFFFll)
            return Fail("column " + std::to_string(i + from + 1) + ": " + Quote(text) + " does not fit in " +
                        std::to_string(c.nBits) + " bits");
        values[c.nPod] |= uint32_t(v) << c.nShift;
    }
    return true;
}

std::unique_ptr<IPodSource> CCsvReader::Read(const std::string& path, size_t bufferBytes, std::string& error,
                                             std::string& notice)
{
    CCsvReader reader;
    // A zero buffer size chooses the stream's default.
    CTextStream in(bufferBytes ? bufferBytes : CTextStream::DefaultBufferBytes);
    std::string_view line;
    if (!in.Open(path)) {
        error = in.Error();
        return nullptr;
    }
    bool any = false;
    // Leading ';' lines are comments; the first other line, even an empty one, is the header. any
    // stays false when the stream ends first.
    while ((any = in.NextLine(line)) && !line.empty() && line[0] == ';')
        reader.ReadComment(line);
    if (!any) {
        error = in.Failed() ? in.Error() : "the file is empty";
        return nullptr;
    }
    // Set before ReadHeader, so its errors name the header's line.
    reader.m_nLine = in.Line();
    CPodFileBuilder out;
    if (!reader.ReadHeader(line) || !out.Start(reader.m_aPodBits)) {
        // The reader's message is set only when the reader failed; otherwise the builder's error
        // is given.
        error = !reader.m_strError.empty() ? reader.m_strError : out.Error();
        return nullptr;
    }
    std::vector<uint32_t> values(reader.m_aPodBits.size());
    int64_t row = 0;
    while (in.NextLine(line)) {
        reader.m_nLine = in.Line();
        // Blank lines are skipped without counting as a row, so they do not break sample
        // numbering.
        if (Trim(line).empty())
            continue;
        if (!reader.ReadRow(line, row, values.data()) || !out.Append(values.data())) {
            error = !reader.m_strError.empty() ? reader.m_strError : out.Error();
            return nullptr;
        }
        ++row;
    }
    if (in.Failed()) {
        error = in.Error();
        return nullptr;
    }
    if (row == 0) {
        error = "the file has a header but no rows of samples";
        return nullptr;
    }
    double period = 0;
    int64_t first = reader.m_nFirstSample;
    if (reader.m_bTime) {
        const double step = reader.m_dPeriod > 0 ? reader.m_dPeriod : 0;
        // The first time becomes a sample number in steps of the period: times 0.5 and 0.501 give
        // step 0.001 and first 500. The quotient is clamped before rounding so llround cannot
        // overflow.
        first = step > 0 ? std::llround(std::clamp(reader.m_dFirstTime / step, -2e9, 2e9)) : 0;
        // A 'Time' column has unit 0, so its period is 0 and the comment's rate is used instead.
        period = step * reader.m_dTimeUnit;
    }
    if (period <= 0)
        period = reader.m_dCommentPeriod;
    // A single row gives no step, so then there is no period to report lost.
    if (reader.m_bTime && period <= 0 && row > 1)
        notice = "the time column names no unit: the sample period is not kept.";
    out.SetChannelNames(reader.ChannelNames());
    // The first sample is held between -MaxSamples and 0: a capture starting at sample 500 starts
    // at 0, while one at -5 keeps -5.
    auto source = out.Finish(int(std::clamp<int64_t>(first, -CPodFileBuilder::MaxSamples, 0)), period);
    if (!source)
        error = out.Error();
    return source;
}

} // namespace varnel
