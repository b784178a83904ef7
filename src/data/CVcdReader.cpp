#include "data/CVcdReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "data/CPodFileBuilder.h"
#include "data/CTextStream.h"
#include "data/IPodSource.h"

namespace varnel {

namespace {

constexpr int64_t kMaxTime = int64_t(1) << 62;
constexpr std::string_view kTriggerComment = "Trigger at sample ";
constexpr size_t kMaxSectionText = 4096;

// A whole decimal number of digits only; false for anything else or above
// limit.
bool ParseCount(std::string_view text, int64_t limit, int64_t* out)
{
    if (text.empty() || text.size() > 19)
        return false;
    int64_t v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v < 0 || v > limit)
        return false;
    *out = v;
    return true;
}

// Seconds per tick of a $timescale text ("1 ns", "10ps"); 0 when it is not
// one.
double ParseTimeScale(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    static const std::pair<const char*, double> units[] = {{"fs", 1e-15}, {"ps", 1e-12}, {"ns", 1e-9},
                                                           {"us", 1e-6},  {"ms", 1e-3},  {"s", 1.0}};
    for (const auto& [name, seconds] : units) {
        const std::string unit = name;
        if (text.size() <= unit.size() || text.compare(text.size() - unit.size(), unit.size(), unit) != 0)
            continue;
        const std::string number = text.substr(0, text.size() - unit.size());
        if (number == "1" || number == "10" || number == "100")
            return std::stoi(number) * seconds;
        return 0;
    }
    return 0;
}

bool IsValueChar(char c)
{
    return c == '0' || c == '1' || c == 'x' || c == 'X' || c == 'z' || c == 'Z';
}

} // namespace

bool CVcdReader::Fail(const CTextStream& in, const std::string& message)
{
    if (m_strError.empty())
        m_strError = "line " + std::to_string(in.Line()) + ": " + message;
    return false;
}

bool CVcdReader::SkipSection(CTextStream& in, std::string* text)
{
    const int64_t line = in.Line();
    std::string_view word;
    while (in.NextWord(word)) {
        if (word == "$end")
            return true;
        // The kept text is capped, its blanks included: a section of
        // millions of words costs no more than a short one.
        if (text && text->size() < kMaxSectionText) {
            if (!text->empty())
                text->push_back(' ');
            text->append(word.substr(0, kMaxSectionText - text->size()));
        }
    }
    if (in.Failed())
        return false;
    m_strError = "line " + std::to_string(line) + ": the section has no $end";
    return false;
}

bool CVcdReader::ReadVar(CTextStream& in)
{
    std::string_view word;
    std::string parts[3];
    for (std::string& part : parts) {
        if (!in.NextWord(word) || word == "$end")
            return in.Failed() ? false : Fail(in, "an incomplete $var declaration");
        part = word;
    }
    std::string name;
    if (!SkipSection(in, &name))
        return false;
    const std::string& type = parts[0];
    if (type == "real" || type == "realtime" || type == "string")
        return Fail(in, "the " + type + " variable '" + name + "' cannot be read; only wires of bits can");
    int64_t bits = 0;
    if (!ParseCount(parts[1], MaxChannels, &bits) || bits < 1)
        return Fail(in, "the variable '" + name + "' has a bad size '" + parts[1] + "'");
    if (bits > MaxWireBits)
        return Fail(in, "the variable '" + name + "' has " + std::to_string(bits) + " bits; at most " +
                            std::to_string(MaxWireBits) + " can be read");
    if (m_nChannels + bits > MaxChannels)
        return Fail(in, "more than " + std::to_string(MaxChannels) + " channels");
    if (m_bNewPod || m_aPodBits.empty() || m_aPodBits.back() + bits > 32) {
        if (int(m_aPodBits.size()) >= CPodFileBuilder::MaxPods)
            return Fail(in, "more than " + std::to_string(CPodFileBuilder::MaxPods) + " pods");
        m_aPodBits.push_back(0);
        m_bNewPod = false;
    }
    Wire wire;
    wire.nPod = int(m_aPodBits.size()) - 1;
    wire.nShift = m_aPodBits.back();
    wire.nBits = int(bits);
    m_aPodBits.back() += int(bits);
    m_nChannels += int(bits);
    m_ids[parts[2]].push_back(int(m_aWires.size()));
    m_aWires.push_back(wire);
    return true;
}

bool CVcdReader::ReadSection(CTextStream& in, std::string_view keyword)
{
    if (keyword == "$var")
        return ReadVar(in);
    if (keyword == "$scope" || keyword == "$upscope") {
        EndPod();
        return SkipSection(in, nullptr);
    }
    std::string text;
    if (!SkipSection(in, &text))
        return false;
    if (keyword == "$timescale") {
        m_dUnit = ParseTimeScale(text);
        if (m_dUnit <= 0)
            return Fail(in, "the time scale '" + text + "' is not one of 1, 10 or 100 s, ms, us, ns, ps or fs");
    } else if (keyword == "$comment" && text.compare(0, kTriggerComment.size(), kTriggerComment) == 0) {
        std::string_view rest = std::string_view(text).substr(kTriggerComment.size());
        rest = rest.substr(0, rest.find_first_not_of("0123456789"));
        int64_t n = 0;
        if (ParseCount(rest, CPodFileBuilder::MaxSamples, &n))
            m_nTrigger = n;
    }
    return true;
}

bool CVcdReader::ReadDefinitions(CTextStream& in)
{
    std::string_view word;
    while (in.NextWord(word)) {
        if (word == "$enddefinitions") {
            if (!SkipSection(in, nullptr))
                return false;
            if (m_aWires.empty())
                return Fail(in, "the dump declares no wires");
            m_nBodyOffset = in.Offset();
            m_nBodyLine = in.Line();
            return true;
        }
        if (word.empty() || word[0] != '$')
            return Fail(in, "'" + std::string(word.substr(0, 40)) + "' outside a section");
        if (!ReadSection(in, word))
            return false;
    }
    if (in.Failed())
        return false;
    m_strError = in.Size() == 0 ? "the file is empty" : "the file has no $enddefinitions";
    return false;
}

bool CVcdReader::Change(CTextStream& in, std::string_view word, bool apply)
{
    const char c = word[0];
    std::string_view value, id;
    if (IsValueChar(c)) {
        value = word.substr(0, 1);
        id = word.substr(1);
    } else if (c == 'b' || c == 'B') {
        value = word.substr(1);
        if (!in.NextWord(id))
            return in.Failed() ? false : Fail(in, "a vector value without its wire");
        if (value.empty() || !std::all_of(value.begin(), value.end(), IsValueChar))
            return Fail(in, "'" + std::string(word.substr(0, 40)) + "' is not a vector value");
    } else if (c == 'r' || c == 'R') {
        return Fail(in, "a real value cannot be read; only wires of bits can");
    } else {
        return Fail(in, "unexpected '" + std::string(word.substr(0, 40)) + "'");
    }
    const auto it = m_ids.find(id);
    if (id.empty() || it == m_ids.end())
        return Fail(in, "value change of the unknown wire '" + std::string(id.substr(0, 40)) + "'");
    if (!apply)
        return true;
    // The low bits of the value; x and z read as 0, a short value is
    // extended with 0.
    uint32_t v = 0;
    const size_t from = value.size() > 32 ? value.size() - 32 : 0;
    for (size_t i = from; i < value.size(); ++i)
        v = (v << 1) | (value[i] == '1' ? 1u : 0u);
    for (const int w : it->second) {
        const Wire& wire = m_aWires[size_t(w)];
        const uint32_t mask = (wire.nBits >= 32 ? 0xFFFFFFFFu : (1u << wire.nBits) - 1) << wire.nShift;
        uint32_t& state = m_aState[size_t(wire.nPod)];
        state = (state & ~mask) | ((v << wire.nShift) & mask);
    }
    return true;
}

bool CVcdReader::ScanChanges(CTextStream& in, Scan& scan)
{
    std::string_view word;
    while (in.NextWord(word)) {
        if (word[0] == '#') {
            int64_t t = 0;
            if (!ParseCount(word.substr(1), kMaxTime, &t))
                return Fail(in, "'" + std::string(word.substr(0, 40)) + "' is not a time");
            if (scan.nFirstTime < 0) {
                scan.nFirstTime = t;
            } else if (t < scan.nLastTime) {
                return Fail(in, "time " + std::to_string(t) + " comes after time " + std::to_string(scan.nLastTime));
            } else if (t > scan.nLastTime) {
                const int64_t step = t - scan.nLastTime;
                scan.nMinStep = scan.nMinStep ? std::min(scan.nMinStep, step) : step;
            } else {
                continue; // the same time again
            }
            scan.nLastTime = t;
            scan.bLastHasChanges = false;
        } else if (word == "$comment") {
            if (!SkipSection(in, nullptr))
                return false;
        } else if (word == "$dumpvars" || word == "$dumpall" || word == "$dumpon" || word == "$dumpoff" ||
                   word == "$end") {
            continue;
        } else {
            if (!Change(in, word, false))
                return false;
            if (scan.nFirstTime < 0)
                scan.nFirstTime = scan.nLastTime = 0;
            scan.bLastHasChanges = true;
        }
    }
    if (in.Failed())
        return false;
    if (scan.nFirstTime < 0) {
        m_strError = "the dump holds no value changes";
        return false;
    }
    return true;
}

bool CVcdReader::WriteSamples(CTextStream& in, const Scan& scan, int64_t step, int64_t count, CPodFileBuilder& out)
{
    m_aState.assign(m_aPodBits.size(), 0);
    in.Seek(m_nBodyOffset, m_nBodyLine);
    int64_t k = 0;
    auto emitBefore = [&](int64_t t) {
        for (; k < count && scan.nFirstTime + k * step < t; ++k)
            if (!out.Append(m_aState.data()))
                return false;
        return true;
    };
    std::string_view word;
    while (in.NextWord(word)) {
        if (word[0] == '#') {
            int64_t t = 0;
            ParseCount(word.substr(1), kMaxTime, &t);
            if (!emitBefore(t))
                return false;
        } else if (word == "$comment") {
            if (!SkipSection(in, nullptr))
                return false;
        } else if (word[0] != '$' && !Change(in, word, true)) {
            return false;
        }
    }
    if (in.Failed())
        return false;
    // The samples still due, the last time's own among them (that time may
    // be the largest one accepted, which no later time follows).
    for (; k < count; ++k)
        if (!out.Append(m_aState.data()))
            return false;
    return true;
}

std::unique_ptr<IPodSource> CVcdReader::Read(const std::string& path, double period, std::string& error)
{
    CVcdReader reader;
    CTextStream in;
    Scan scan;
    if (!in.Open(path) || !reader.ReadDefinitions(in) || !reader.ScanChanges(in, scan)) {
        error = in.Failed() ? in.Error() : reader.m_strError;
        return nullptr;
    }
    int64_t step = scan.nMinStep > 0 ? scan.nMinStep : 1;
    if (period > 0) {
        const double ticks = std::round(period / reader.m_dUnit);
        if (!(ticks >= 1) || ticks > double(kMaxTime)) {
            error = "the period does not fit the dump's time unit (" + std::to_string(reader.m_dUnit) + " s)";
            return nullptr;
        }
        step = int64_t(ticks);
    }
    const int64_t span = scan.nLastTime - scan.nFirstTime;
    const int64_t count = std::max<int64_t>(span / step + (scan.bLastHasChanges ? 1 : 0), 1);
    if (count > CPodFileBuilder::MaxSamples) {
        error = "the dump spans " + std::to_string(count) + " samples; at most " +
                std::to_string(CPodFileBuilder::MaxSamples) + " can be read (give a longer period)";
        return nullptr;
    }
    CPodFileBuilder out;
    if (!out.Start(reader.m_aPodBits) || !out.Reserve(count) || !reader.WriteSamples(in, scan, step, count, out)) {
        error = !reader.m_strError.empty() ? reader.m_strError : in.Failed() ? in.Error() : out.Error();
        return nullptr;
    }
    const int first = reader.m_nTrigger > 0 && reader.m_nTrigger <= count ? -int(reader.m_nTrigger) : 0;
    auto source = out.Finish(first, double(step) * reader.m_dUnit);
    if (!source)
        error = out.Error();
    return source;
}

} // namespace varnel
