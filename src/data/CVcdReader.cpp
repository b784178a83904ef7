/*
 * Reads a value change dump into pods in two passes over the text. ReadDefinitions turns the $var
 * declarations into wires, notes the time unit and any trigger comment, lays the wires' bits into
 * pods of at most 32 bits, and remembers where the body starts. ScanChanges reads the body without
 * applying it, checks every change and time, and finds the first and last times and the smallest
 * step. Read derives the sample step and count from that scan. WriteSamples then seeks back and
 * replays the body, emitting the pod state for each sample due before every new time.
 */
#include "data/CVcdReader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>

#include "data/CPodFileBuilder.h"
#include "data/CTextStream.h"
#include "data/IPodSource.h"

namespace varnel {

namespace {

// Times and counts are capped at 2^62, so the difference of two accepted times fits in int64.
constexpr int64_t kMaxTime = int64_t(1) << 62;
constexpr std::string_view kTriggerComment = "Trigger at sample ";
// Cap on the text kept from one section, such as a time scale or a comment.
constexpr size_t kMaxSectionText = 4096;

// A whole decimal number of digits only; false for anything else or above
// limit.
bool ParseCount(std::string_view text, int64_t limit, int64_t* out)
{
    // At most 19 digits, as many as an int64 holds.
    if (text.empty() || text.size() > 19)
        return false;
    int64_t v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars accepts a leading '-', so v < 0 refuses negative numbers. A '+', any trailing
    // character, or a value above limit is refused too.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v < 0 || v > limit)
        return false;
    *out = v;
    return true;
}

// Seconds per tick of a $timescale text ("1 ns", "10ps"); 0 when it is not
// one.
double ParseTimeScale(std::string text)
{
    // Blanks are removed, so "10 ps" and "10ps" read alike.
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    static const std::pair<const char*, double> units[] = {{"fs", 1e-15}, {"ps", 1e-12}, {"ns", 1e-9},
                                                           {"us", 1e-6},  {"ms", 1e-3},  {"s", 1.0}};
    for (const auto& [name, seconds] : units) {
        const std::string unit = name;
        // A unit matches only at the end of the text and only after at least one character. The
        // text before it is then the number.
        if (text.size() <= unit.size() || text.compare(text.size() - unit.size(), unit.size(), unit) != 0)
            continue;
        const std::string number = text.substr(0, text.size() - unit.size());
        // The first unit that matches decides the result. "100us" gives 100 * 1e-6, while "5ns"
        // gives 0 without trying the other units.
        if (number == "1" || number == "10" || number == "100")
            return std::stoi(number) * seconds;
        return 0;
    }
    return 0;
}

// The level a value character stands for.
enum Level : uint8_t { kLow, kHigh, kUnknown, kNotALevel };

struct LevelTable {
    Level a[256];
    constexpr LevelTable() : a()
    {
        for (Level& l : a)
            l = kNotALevel;
        // Built from const char*, these views stop before the NUL, so NUL remains kNotALevel.
        for (unsigned char c : std::string_view("0lL"))
            a[c] = kLow;
        for (unsigned char c : std::string_view("1hH"))
            a[c] = kHigh;
        for (unsigned char c : std::string_view("xXzZuUwW-"))
            a[c] = kUnknown;
    }
};
constexpr LevelTable kLevels;

Level LevelOf(char c)
{
    return kLevels.a[static_cast<unsigned char>(c)];
}

bool IsValueChar(char c)
{
    return LevelOf(c) != kNotALevel;
}

bool IsSkippedType(std::string_view type)
{
    // Declarations of these types are recorded and their changes dropped. Every other type is read
    // as bits.
    return type == "real" || type == "realtime" || type == "real_parameter" || type == "string";
}

} // namespace

bool CVcdReader::Fail(const CTextStream& in, const std::string& message)
{
    // Only the first message is kept, prefixed with the line of the stream's last word.
    if (m_strError.empty())
        m_strError = "line " + std::to_string(in.Line()) + ": " + message;
    return false;
}

bool CVcdReader::SkipSection(CTextStream& in, std::string* text)
{
    // Taken before reading, so a section missing its $end is reported at its keyword's line.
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
            // Only what is left under the cap is appended. For example, with 4,090 bytes kept and
            // a blank added, a 20-byte word adds 5 bytes.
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
        // The three words before the reference are the type, the size and the code. An $end among
        // them means the declaration is short.
        if (!in.NextWord(word) || word == "$end")
            return in.Failed() ? false : Fail(in, "an incomplete $var declaration");
        part = word;
    }
    std::string name;
    // The rest up to $end is the reference name, its words joined by single blanks, for example
    // "data [7:0]".
    if (!SkipSection(in, &name))
        return false;
    const std::string& type = parts[0];
    if (IsSkippedType(type)) {
        // A code names either bits or a skipped variable, never both, because their changes could
        // not be told apart.
        if (m_codes.Find(parts[2]) != CVcdCodeIndex::NotFound)
            return Fail(in, "the " + type + " variable '" + name + "' shares its code with a wire of bits");
        m_skippedIds.insert(parts[2]);
        m_aSkipped.push_back(name + " (" + type + ")");
        return true;
    }
    int64_t bits = 0;
    // The size must be from 1 to MaxChannels.
    if (!ParseCount(parts[1], MaxChannels, &bits) || bits < 1)
        return Fail(in, "the variable '" + name + "' has a bad size '" + parts[1] + "'");
    if (m_skippedIds.count(parts[2]))
        return Fail(in, "the variable '" + name + "' shares its code with a variable that is not bits");
    if (m_nChannels + bits > MaxChannels)
        return Fail(in, "more than " + std::to_string(MaxChannels) + " channels; at most " +
                            std::to_string(MaxChannels) + " (" + std::to_string(CPodFileBuilder::MaxPods) +
                            " pods of 32) can be read");
    Wire wire;
    wire.nBits = int(bits);
    // bNewScope is used up by the first wire after a $scope or $upscope. Layout then starts a pod
    // there when grouping by scope.
    wire.bNewScope = m_bNewScope;
    wire.strName = name;
    m_bNewScope = false;
    m_nChannels += int(bits);
    // Several wires may share one code. Each wire joins that code's list, and every change to the
    // code updates all of them.
    const int code = m_codes.Add(parts[2]);
    m_aCodeWires.resize(size_t(m_codes.Count()));
    m_aCodeWires[size_t(code)].push_back(int(m_aWires.size()));
    m_aWires.push_back(wire);
    return true;
}

bool CVcdReader::Layout(bool bByScope)
{
    // Fills pods in declaration order. A new pod opens when the last one is full or, when grouping
    // by scope, at the first wire of a new scope. By scope, a wire of up to 32 bits also moves to
    // a fresh pod rather than straddling two. Wider wires are cut into segments. Example without
    // scope: two 20-bit wires make pod 0 of 20+12 bits and pod 1 of 8 bits; by scope, they make
    // pods of 20 and 20.
    m_aPodBits.clear();
    for (Wire& wire : m_aWires) {
        wire.aSegments.clear();
        for (int from = 0; from < wire.nBits;) {
            const bool full = m_aPodBits.empty() || m_aPodBits.back() == 32;
            if (full || (from == 0 && bByScope && wire.bNewScope)) {
                // Going past MaxPods returns false. The caller then tries again without grouping
                // by scope.
                if (int(m_aPodBits.size()) >= CPodFileBuilder::MaxPods)
                    return false;
                m_aPodBits.push_back(0);
            }
            // By scope, a wire that fits a pod is not split over two.
            if (bByScope && from == 0 && wire.nBits <= 32 && m_aPodBits.back() + wire.nBits > 32) {
                if (int(m_aPodBits.size()) >= CPodFileBuilder::MaxPods)
                    return false;
                m_aPodBits.push_back(0);
            }
            Segment seg;
            seg.nPod = int(m_aPodBits.size()) - 1;
            seg.nShift = m_aPodBits.back();
            // A segment takes as many of the wire's remaining bits as the pod has room for. nFrom
            // is the wire's bit index at the segment's lowest bit.
            seg.nBits = std::min(wire.nBits - from, 32 - seg.nShift);
            seg.nFrom = from;
            wire.aSegments.push_back(seg);
            m_aPodBits.back() += seg.nBits;
            from += seg.nBits;
        }
    }
    return true;
}

// Names one bit of a reference. Blanks are removed, and a trailing [msb:lsb] range is replaced by
// that bit's index, counted from lsb in the range's direction. For example, "data [7:0]" bit 2
// gives "data[2]", and "d[0:7]" bit 2 gives "d[5]". Without a range, a wide wire gets "[bit]"
// appended. A 1-bit wire keeps its name as written.
std::string CVcdReader::BitName(std::string_view reference, int bits, int bit)
{
    std::string text;
    for (char c : reference)
        if (c != ' ')
            text.push_back(c);
    const size_t open = text.rfind('[');
    if (open == std::string::npos || text.back() != ']')
        return bits == 1 ? text : text + "[" + std::to_string(bit) + "]";
    const std::string range = text.substr(open + 1, text.size() - open - 2);
    const size_t colon = range.find(':');
    int64_t msb = 0, lsb = 0;
    if (bits == 1 || colon == std::string::npos || !ParseCount(range.substr(0, colon), kMaxTime, &msb) ||
        !ParseCount(range.substr(colon + 1), kMaxTime, &lsb))
        return bits == 1 ? text : text + "[" + std::to_string(bit) + "]";
    const int64_t index = msb >= lsb ? lsb + bit : lsb - bit;
    return text.substr(0, open) + "[" + std::to_string(index) + "]";
}

std::vector<std::vector<std::string>> CVcdReader::ChannelNames() const
{
    // Each pod's list is sized by its bit count from Layout, and every segment fills in its own
    // bits.
    std::vector<std::vector<std::string>> names(m_aPodBits.size());
    for (size_t pod = 0; pod < names.size(); ++pod)
        names[pod].resize(size_t(m_aPodBits[pod]));
    for (const Wire& wire : m_aWires)
        for (const Segment& seg : wire.aSegments)
            for (int k = 0; k < seg.nBits; ++k)
                names[size_t(seg.nPod)][size_t(seg.nShift + k)] = BitName(wire.strName, wire.nBits, seg.nFrom + k);
    return names;
}

bool CVcdReader::ReadSection(CTextStream& in, std::string_view word)
{
    // The keyword is kept: reading the section moves the stream on.
    const std::string keyword(word);
    if (keyword == "$var")
        return ReadVar(in);
    if (keyword == "$scope" || keyword == "$upscope") {
        // Marks the next declared wire as starting a scope group for Layout.
        m_bNewScope = true;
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
        // Only the digits right after the prefix are taken. "Trigger at sample 250 of 1000" gives
        // 250. A number that does not parse leaves the trigger unchanged.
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
            // Grouping by scope is tried first. When it would need more than MaxPods pods, the
            // plain packing is used instead.
            if (!Layout(true) && !Layout(false))
                return Fail(in, "the channels do not fit " + std::to_string(CPodFileBuilder::MaxPods) + " pods");
            // The body's start is recorded so WriteSamples can replay it after the scan.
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
    // The word is never empty, because NextWord returns at least one byte.
    const char c = word[0];
    std::string_view value, id;
    // A scalar change is a level character followed directly by the code, as in "1!".
    if (IsValueChar(c)) {
        value = word.substr(0, 1);
        id = word.substr(1);
    } else if (c == 'b' || c == 'B' || c == 'r' || c == 'R' || c == 's' || c == 'S') {
        // The value is copied: reading the wire's code may refill the
        // stream's buffer under it.
        m_strValue.assign(word.substr(1));
        value = m_strValue;
        if (!in.NextWord(id))
            return in.Failed() ? false : Fail(in, "a value without its wire");
        // Real and string changes are dropped for skipped variables; on a wire of bits they are an
        // error.
        if (c != 'b' && c != 'B') {
            if (m_skippedIds.count(id))
                return true;
            return Fail(in, m_codes.Find(id) != CVcdCodeIndex::NotFound
                                ? "a real or string value for the wire of bits '" + std::string(id.substr(0, 40)) + "'"
                                : "value change of the unknown wire '" + std::string(id.substr(0, 40)) + "'");
        }
        // Every character after 'b' must be a level, so "b10x1" is accepted and "b12" is refused.
        if (value.empty() || !std::all_of(value.begin(), value.end(), IsValueChar))
            return Fail(in, "'b" + std::string(value.substr(0, 40)) + "' is not a vector value");
    } else {
        return Fail(in, "unexpected '" + std::string(word.substr(0, 40)) + "'");
    }
    const int code = m_codes.Find(id);
    if (code == CVcdCodeIndex::NotFound) {
        if (m_skippedIds.count(id))
            return Fail(in, "a bit value for the variable '" + std::string(id.substr(0, 40)) + "' that is not bits");
        return Fail(in, "value change of the unknown wire '" + std::string(id.substr(0, 40)) + "'");
    }
    // During the scan apply is false, so each change is only checked and the state stays
    // unchanged.
    if (apply)
        for (const int w : m_aCodeWires[size_t(code)])
            Apply(m_aWires[size_t(w)], value);
    return true;
}

void CVcdReader::Apply(const Wire& wire, std::string_view value)
{
    if (wire.nBits == 1) { // the value's last digit is the wire's level
        const Level level = LevelOf(value.back());
        Set(wire.aSegments[0], level == kHigh ? 1u : 0u, level == kUnknown ? 1u : 0u);
        return;
    }
    // A short value is extended with 0, or with x or z when it starts with
    // one.
    const char first = value[0];
    // Bits are read from the value's end, so bit 0 is its last character. For example, "b1x" on a
    // 4-bit wire gives bit 0 unknown, bit 1 high, and bits 2 and 3 low, because the value starts
    // with '1'.
    const char extend = (first == 'x' || first == 'X' || first == 'z' || first == 'Z') ? first : '0';
    const int size = int(value.size());
    for (const Segment& seg : wire.aSegments) {
        uint32_t v = 0, u = 0;
        // The loop works from the segment's top bit down, so bit j ends up at position j of v and
        // u.
        for (int j = seg.nBits - 1; j >= 0; --j) {
            const int bit = seg.nFrom + j;
            const Level level = LevelOf(bit < size ? value[size_t(size - 1 - bit)] : extend);
            v = (v << 1) | (level == kHigh ? 1u : 0u);
            u = (u << 1) | (level == kUnknown ? 1u : 0u);
        }
        Set(seg, v, u);
    }
}

void CVcdReader::Set(const Segment& seg, uint32_t high, uint32_t unknown)
{
    // The mask covers the segment's bits in the pod word. A 32-bit segment is handled apart,
    // because shifting 1 by 32 is undefined.
    const uint32_t mask = (seg.nBits >= 32 ? 0xFFFFFFFFu : (1u << seg.nBits) - 1) << seg.nShift;
    uint32_t& state = m_aState[size_t(seg.nPod)];
    uint32_t bits = (high << seg.nShift) & mask;
    unknown = (unknown << seg.nShift) & mask;
    // Unknown bits carry no high bit, so they stay 0 unless the option reads them as 1 or as the
    // pod's previous level at those bits.
    if (m_eUnknown == CPodOpenOptions::Unknown::One)
        bits |= unknown;
    else if (m_eUnknown == CPodOpenOptions::Unknown::Previous)
        bits = (bits & ~unknown) | (state & unknown);
    state = (state & ~mask) | bits;
    uint32_t& now = m_aUnknown[size_t(seg.nPod)];
    // The unknown bits of this segment are replaced, so a known value clears those bits.
    now = (now & ~mask) | unknown;
}

// Hands the current state to the builder for count samples. Those samples count as unknown when
// any pod holds an unknown bit, and every unknown channel is remembered for Notice.
bool CVcdReader::Emit(CPodFileBuilder& out, int64_t count)
{
    bool any = false;
    for (size_t p = 0; p < m_aUnknown.size(); ++p)
        if (m_aUnknown[p]) {
            m_aUnknownSeen[p] |= m_aUnknown[p];
            any = true;
        }
    m_nUnknownSamples += any ? count : 0;
    return out.Append(m_aState.data(), count);
}

std::string CVcdReader::Notice() const
{
    std::string text;
    int channels = 0;
    // Counts the channels that were unknown at any sample, once each.
    for (const uint32_t seen : m_aUnknownSeen)
        channels += std::popcount(seen);
    if (channels > 0) {
        // The wording follows the option's enum value.
        static const char* const as[] = {"0", "1", "the value before"};
        text = std::to_string(channels) + (channels == 1 ? " channel" : " channels") +
               " held an unknown level (x, z, u, w or -) in " + std::to_string(m_nUnknownSamples) +
               (m_nUnknownSamples == 1 ? " sample" : " samples") + "; read as " + as[int(m_eUnknown)] + ".";
    }
    if (!m_aSkipped.empty()) {
        if (!text.empty())
            text += "\n";
        text += "Skipped the variables that are not bits:";
        // At most 20 names are listed, and the remainder is given as a count.
        for (size_t i = 0; i < m_aSkipped.size() && i < 20; ++i)
            text += (i ? ", " : " ") + m_aSkipped[i];
        if (m_aSkipped.size() > 20)
            text += " and " + std::to_string(m_aSkipped.size() - 20) + " more";
        text += ".";
    }
    return text;
}

bool CVcdReader::ScanChanges(CTextStream& in, Scan& scan)
{
    std::string_view word;
    while (in.NextWord(word)) {
        if (word[0] == '#') {
            int64_t t = 0;
            // A time is '#' followed by digits only.
            if (!ParseCount(word.substr(1), kMaxTime, &t))
                return Fail(in, "'" + std::string(word.substr(0, 40)) + "' is not a time");
            if (scan.nFirstTime < 0) {
                scan.nFirstTime = t;
            } else if (t < scan.nLastTime) {
                // Times may repeat but never go back.
                return Fail(in, "time " + std::to_string(t) + " comes after time " + std::to_string(scan.nLastTime));
            } else if (t > scan.nLastTime) {
                const int64_t step = t - scan.nLastTime;
                // The smallest positive step between times is kept; 0 means no step has been seen
                // yet.
                scan.nMinStep = scan.nMinStep ? std::min(scan.nMinStep, step) : step;
            } else {
                // A repeated time does not reset bLastHasChanges.
                continue; // the same time again
            }
            scan.nLastTime = t;
            scan.bLastHasChanges = false;
        } else if (word == "$comment") {
            if (!SkipSection(in, nullptr))
                return false;
        } else if (word == "$dumpvars" || word == "$dumpall" || word == "$dumpon" || word == "$dumpoff" ||
                   word == "$end") {
            // These keywords only frame the dump; the changes inside them are read as plain
            // changes.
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
        // Only times and no changes, or an empty body, leave nothing to sample.
        m_strError = "the dump holds no value changes";
        return false;
    }
    return true;
}

bool CVcdReader::WriteSamples(CTextStream& in, const Scan& scan, int64_t step, int64_t count, CPodFileBuilder& out)
{
    // The state is reset before the replay, because the scan applied nothing.
    m_aState.assign(m_aPodBits.size(), 0);
    m_aUnknown.assign(m_aPodBits.size(), 0);
    m_aUnknownSeen.assign(m_aPodBits.size(), 0);
    in.Seek(m_nBodyOffset, m_nBodyLine);
    int64_t k = 0;
    // The samples due before time t: those at first + k * step < t. Times
    // and the step reach kMaxTime, so the division is rounded up without
    // adding the step to the distance.
    auto emitBefore = [&](int64_t t) {
        const int64_t distance = t - scan.nFirstTime;
        // Example: with a first time of 100, a step of 10 and t = 125, the distance of 25 makes 3
        // samples due, at 100, 110 and 120. They hold the state from before time 125's changes.
        const int64_t due = distance > 0 ? std::min(count, distance / step + (distance % step != 0)) : 0;
        if (due <= k)
            return true;
        const int64_t n = due - k;
        k = due;
        return Emit(out, n);
    };
    std::string_view word;
    while (in.NextWord(word)) {
        if (word[0] == '#') {
            int64_t t = 0;
            // The scan already checked every time, so the result is not tested again here.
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
    return k >= count || out.Append(m_aState.data(), count - k);
}

std::unique_ptr<IPodSource> CVcdReader::Read(const std::string& path, const CPodOpenOptions& options,
                                             std::string& error, std::string& notice)
{
    CVcdReader reader;
    reader.m_eUnknown = options.eUnknown;
    const double period = options.dPeriod;
    // A buffer size of 0 takes the stream's default.
    CTextStream in(options.nTextBufferBytes ? options.nTextBufferBytes : CTextStream::DefaultBufferBytes);
    Scan scan;
    // A failure before any writing reports the stream's error first, otherwise the reader's.
    if (!in.Open(path) || !reader.ReadDefinitions(in) || !reader.ScanChanges(in, scan)) {
        error = in.Failed() ? in.Error() : reader.m_strError;
        return nullptr;
    }
    // Without a period, the smallest step between times is one sample. A dump with a single time
    // gets a step of 1.
    int64_t step = scan.nMinStep > 0 ? scan.nMinStep : 1;
    if (period > 0) {
        // The period in dump ticks, rounded. For example, 20 ns with a 1 ns unit gives 20. A
        // period under half a tick rounds to 0 and is refused.
        const double ticks = std::round(period / reader.m_dUnit);
        if (!(ticks >= 1) || ticks > double(kMaxTime)) {
            error = "the period does not fit the dump's time unit (" + std::to_string(reader.m_dUnit) + " s)";
            return nullptr;
        }
        step = int64_t(ticks);
    }
    const int64_t span = scan.nLastTime - scan.nFirstTime;
    // The count covers the samples from the first time up to the last, plus one for the last time
    // when it has changes. For example, times 0 to 100 with a step of 10 and changes at 100 give
    // 11. At least one sample is always read.
    const int64_t count = std::max<int64_t>(span / step + (scan.bLastHasChanges ? 1 : 0), 1);
    if (count > CPodFileBuilder::MaxSamples) {
        error = "the dump spans " + std::to_string(count) + " samples; at most " +
                std::to_string(CPodFileBuilder::MaxSamples) + " can be read (give a longer period)";
        return nullptr;
    }
    CPodFileBuilder out;
    if (!out.Start(reader.m_aPodBits) || !out.Reserve(count) || !reader.WriteSamples(in, scan, step, count, out)) {
        // The reader's message comes first, then the stream's, then the builder's.
        error = !reader.m_strError.empty() ? reader.m_strError : in.Failed() ? in.Error() : out.Error();
        return nullptr;
    }
    // A trigger within the samples makes the first index negative, so trigger sample number
    // m_nTrigger gets index 0.
    const int first = reader.m_nTrigger > 0 && reader.m_nTrigger <= count ? -int(reader.m_nTrigger) : 0;
    out.SetChannelNames(reader.ChannelNames());
    out.SetStartTime(double(scan.nFirstTime) * reader.m_dUnit);
    // A sample's period in seconds is the step in ticks times the dump's unit.
    auto source = out.Finish(first, double(step) * reader.m_dUnit);
    if (!source)
        error = out.Error();
    else
        notice = reader.Notice();
    return source;
}

} // namespace varnel
