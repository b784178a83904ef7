/*
 * Writes a pod source as a value change dump. WriteHeader declares one 1-bit wire per channel,
 * with a scope per pod. Write then walks the samples through CPodBlockReader, compares each pod's
 * word with the last one written, and prints only the changed bits under a time stamp. COutput
 * gathers the text and appends it to a CAtomicFile in pieces of about 1 MiB. The file is committed
 * only when reading and writing both succeeded, and discarded on a read error.
 */
#include "data/CVcdWriter.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <vector>

#include "data/CAtomicFile.h"
#include "data/CPodBlockReader.h"
#include "data/IPodSource.h"
#include "platform/IPlatform.h"

namespace varnel {

namespace {

// Output gathered in memory and appended to the new file in large pieces.
class COutput {
public:
    // The slack past Limit is there because FlushIfFull runs only after a whole sample's text has
    // been added.
    explicit COutput(CAtomicFile& file) : m_file(file) { m_text.reserve(Limit + 4096); }
    void Add(std::string_view s) { m_text.append(s); }
    void Add(char c) { m_text.push_back(c); }
    void AddNumber(int64_t v)
    {
        // 24 characters hold any int64_t in decimal, sign included, so to_chars cannot run out of
        // room.
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        m_text.append(buf, r.ptr);
    }
    // True without writing while under Limit; otherwise it flushes and returns whether the append
    // succeeded.
    bool FlushIfFull() { return m_text.size() < Limit || Flush(); }
    bool Flush()
    {
        const bool ok = m_file.Append(m_text.data(), m_text.size());
        // The text is cleared even when Append fails; Write sees the false and stops.
        m_text.clear();
        return ok;
    }

private:
    static constexpr size_t Limit = 1 << 20;
    CAtomicFile& m_file;
    std::string m_text;
};

void WriteHeader(COutput& out, const CPodBlockReader& reader, const std::string& timescale, bool period)
{
    out.Add("$version Varnel " VARNEL_VERSION " $end\n");
    if (!period)
        out.Add("$comment The data has no sample period: 1 sample = 1 ns. $end\n");
    // A negative first index is a pretrigger: with First() at -100 the comment reads "Trigger at
    // sample 100", counted from the first sample written.
    if (reader.First() < 0) {
        out.Add("$comment Trigger at sample ");
        out.AddNumber(-reader.First());
        out.Add(": the samples before it are the pretrigger. $end\n");
    }
    out.Add("$timescale " + timescale + " $end\n$scope module varnel $end\n");
    for (int pod = 0; pod < reader.PodCount(); ++pod) {
        out.Add("$scope module P" + std::to_string(pod) + " $end\n");
        for (int bit = 0; bit < reader.Bits(pod); ++bit) {
            const int channel = reader.FirstChannel(pod) + bit;
            const std::string name = reader.Name(pod, bit);
            // Channels are numbered across the pods (FirstChannel plus the bit); an unnamed
            // channel is written as B and that number.
            out.Add("$var wire 1 " + CVcdWriter::IdCode(channel) + " " +
                    (name.empty() ? "B" + std::to_string(channel) : name) + " $end\n");
        }
        out.Add("$upscope $end\n");
    }
    out.Add("$upscope $end\n$enddefinitions $end\n");
}

} // namespace

std::string CVcdWriter::IdCode(int channel)
{
    std::string id;
    // Base-94 digits, lowest first, from '!' upward: channel 0 is "!", channel 94 is "!\"". The
    // do-while gives channel 0 one character.
    do {
        id.push_back(char('!' + channel % 94));
        channel /= 94;
    } while (channel > 0);
    return id;
}

namespace {

// Whether value is a whole number of units, below 1e15 of them.
bool Whole(double value, double unit)
{
    const double n = value / unit;
    // The tolerance is one millionth of the count, and at least 1e-6 for counts below 1; the 1e15
    // bound keeps the count far inside int64_t.
    return n < 1e15 && std::fabs(n - std::round(n)) <= 1e-6 * std::max(n, 1.0);
}

int64_t TicksOf(double value, double unit)
{
    // The clamp keeps llround in range and turns a negative time into 0.
    return std::llround(std::clamp(value / unit, 0.0, 1e15));
}

} // namespace

std::string CVcdWriter::TimeScale(double period, int64_t* ticks, double start, int64_t* startTicks)
{
    static const char* const units[] = {"s", "ms", "us", "ns", "ps", "fs"};
    *ticks = 1;
    // The start only counts when startTicks is asked for and it is positive and finite.
    if (!startTicks || !(start > 0) || !std::isfinite(start))
        start = 0;
    if (startTicks)
        *startTicks = TicksOf(start, 1e-9);
    if (!(period > 0) || !std::isfinite(period))
        return "1 ns";
    // The largest unit of which the period (and the start) is a whole
    // number of ticks.
    for (int u = 0; u < 6; ++u) {
        // Within each unit the larger multiples are tried first. A period of 10 ns gives "10 ns"
        // with 1 tick; 25 ns fails at 10 ns (2.5) and gives "1 ns" with 25 ticks.
        for (int mult : {100, 10, 1}) {
            const double unit = mult * std::pow(10.0, -3.0 * u);
            if (period / unit >= 1 && Whole(period, unit) && Whole(start, unit)) {
                *ticks = std::llround(period / unit);
                if (startTicks)
                    *startTicks = TicksOf(start, unit);
                return std::to_string(mult) + " " + units[u];
            }
        }
    }
    *ticks = std::max<int64_t>(TicksOf(period, 1e-15), 1);
    if (startTicks)
        *startTicks = TicksOf(start, 1e-15);
    return "1 fs";
}

bool CVcdWriter::Write(const IPodSource& source, const std::string& path, double period, std::string& error)
{
    CPodBlockReader reader(source);
    if (reader.Channels() == 0 || reader.Count() <= 0) {
        error = "there are no samples to write";
        return false;
    }
    // The source's period may also be 0; then TimeScale gives 1 ns and the header says so.
    if (period <= 0)
        period = source.GetSamplePeriod();
    int64_t ticks = 1, start = 0;
    const std::string timescale = TimeScale(period, &ticks, source.GetStartTime(), &start);

    CAtomicFile file(path);
    if (!file.Open()) {
        error = "could not create the file: " + Platform().ErrorText(file.Error());
        return false;
    }
    COutput out(file);
    WriteHeader(out, reader, timescale, period > 0);

    std::vector<std::string> ids;
    for (int c = 0; c < reader.Channels(); ++c)
        ids.push_back(IdCode(c) + "\n");
    std::vector<uint32_t> last(size_t(reader.PodCount()), 0);
    int64_t k = 0;
    bool ok = true;
    for (int n; ok && (n = reader.Next()) > 0;) {
        for (int i = 0; ok && i < n; ++i, ++k) {
            bool stamped = false;
            for (int pod = 0; pod < reader.PodCount(); ++pod) {
                const uint32_t v = reader.Values(pod)[i];
                // The first sample gives every wire its value.
                uint32_t diff = k == 0 ? 0xFFFFFFFFu >> (32 - reader.Bits(pod)) : v ^ last[size_t(pod)];
                if (diff == 0)
                    continue;
                last[size_t(pod)] = v;
                // One time stamp per sample, and only when some pod changed: start + k × ticks.
                if (!stamped) {
                    out.Add('#');
                    out.AddNumber(start + k * ticks);
                    out.Add('\n');
                    stamped = true;
                }
                const int base = reader.FirstChannel(pod);
                // Each pass clears the lowest set bit and writes that channel's level and its id.
                for (; diff; diff &= diff - 1) {
                    const int bit = std::countr_zero(diff);
                    out.Add(char('0' + ((v >> bit) & 1)));
                    out.Add(ids[size_t(base + bit)]);
                }
            }
            ok = out.FlushIfFull();
        }
    }
    // A bare stamp one sample past the last, at start + Count() × ticks, ends the last sample.
    out.Add('#');
    out.AddNumber(start + reader.Count() * ticks);
    out.Add('\n');
    // On a read error the new file is discarded before anything is committed, so the target stays
    // unchanged.
    if (!reader.Error().empty()) {
        error = reader.Error();
        file.Discard();
        return false;
    }
    if (!ok || !out.Flush() || !file.Commit()) {
        error = "could not write the file: " + Platform().ErrorText(file.Error());
        return false;
    }
    return true;
}

} // namespace varnel
