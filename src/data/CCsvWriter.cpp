/*
 * Writes a pod source as CSV. Columns splits each pod into column slices, and ColumnName labels
 * them. Write then streams the samples block by block from a CPodBlockReader into a CAtomicFile,
 * turning each row's pod values into one shifted, masked number per column through AddValue. The
 * header line waits in the buffer and goes out with the first block's rows. A reader error
 * discards the file, and the file is committed only when every append succeeded.
 */
#include "data/CCsvWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "data/CAtomicFile.h"
#include "data/CPodBlockReader.h"
#include "data/CPodFileIO.h"
#include "data/IPodSource.h"
#include "platform/IPlatform.h"

namespace varnel {

namespace {

struct Column {
    int nPod, nShift, nBits;
};

std::vector<Column> Columns(const CPodBlockReader& reader, int perColumn)
{
    std::vector<Column> columns;
    for (int pod = 0; pod < reader.PodCount(); ++pod) {
        const int bits = reader.Bits(pod);
        // With perColumn 0 a pod is one column. With 8, a 12-bit pod gives a column of bits 0 to 7
        // and a column of bits 8 to 11; the last column takes what remains.
        const int step = perColumn > 0 ? perColumn : bits;
        for (int shift = 0; shift < bits; shift += step)
            columns.push_back({pod, shift, std::min(step, bits - shift)});
    }
    return columns;
}

std::string ColumnName(const CPodBlockReader& reader, const Column& c)
{
    // Channels are counted across pods, so a pod whose first channel is 8 names its bit 0 "B8". A
    // one-channel column prints only "[B8]".
    const int lo = reader.FirstChannel(c.nPod) + c.nShift;
    const int hi = lo + c.nBits - 1;
    std::string name = "P" + std::to_string(c.nPod) + "[B" + std::to_string(hi);
    if (hi != lo)
        name += ":B" + std::to_string(lo);
    name += "]";
    // Named channels follow from the highest: "P0[B1:B0]=sda|scl"; an
    // unnamed one among them has an empty name.
    std::string names;
    bool any = false;
    for (int bit = c.nShift + c.nBits - 1; bit >= c.nShift; --bit) {
        const std::string one = reader.Name(c.nPod, bit);
        any = any || !one.empty();
        names += (bit == c.nShift + c.nBits - 1 ? "=" : "|") + one;
    }
    // When no channel of the column has a name, the suffix is dropped and the column keeps the
    // plain label.
    return any ? name + names : name;
}

void AddValue(std::string& out, uint32_t v, int bits, bool decimal)
{
    char buf[16];
    if (decimal) {
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, r.ptr);
        return;
    }
    static const char digits[] = "0123456789ABCDEF";
    out += "0x";
    // One hex digit is written per four bits, rounded up: a 12-bit column prints three digits
    // ("0xABC"), and a 1-bit column prints one.
    for (int d = (bits + 3) / 4 - 1; d >= 0; --d)
        out.push_back(digits[(v >> (4 * d)) & 15]);
}

} // namespace

bool CCsvWriter::Write(const IPodSource& source, const std::string& path, const CPodSaveOptions& options,
                       std::string& error)
{
    CPodBlockReader reader(source);
    if (reader.Channels() == 0 || reader.Count() <= 0) {
        error = "there are no samples to write";
        return false;
    }
    if (options.nBitsPerColumn < 0 || options.nBitsPerColumn > 32) {
        error = "bits per column must be 1 to 32 (0: one column per pod)";
        return false;
    }
    // A period given in the options overrides the source's. Without either, the first column
    // counts samples instead of giving times.
    const double period = options.dPeriod > 0 ? options.dPeriod : source.GetSamplePeriod();
    const std::vector<Column> columns = Columns(reader, options.nBitsPerColumn);
    CAtomicFile file(path);
    if (!file.Open()) {
        error = "could not create the file: " + Platform().ErrorText(file.Error());
        return false;
    }
    std::string out = period > 0 ? "time" : "sample";
    for (const Column& c : columns)
        out += "," + ColumnName(reader, c);
    out += "\n";
    bool ok = true;
    for (int n; ok && (n = reader.Next()) > 0;) {
        for (int i = 0; i < n; ++i) {
            const int64_t index = reader.BlockStart() + i;
            char buf[32];
            const int len = period > 0 ? std::snprintf(buf, sizeof buf, "%.12g", double(index) * period)
                                       : std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(index));
            out.append(buf, size_t(len));
            for (const Column& c : columns) {
                out.push_back(',');
                const uint32_t v = reader.Values(c.nPod)[i] >> c.nShift;
                // The mask is skipped at 32 bits because shifting 1u by 32 is undefined.
                AddValue(out, c.nBits >= 32 ? v : v & ((1u << c.nBits) - 1), c.nBits, options.bDecimal);
            }
            out.push_back('\n');
        }
        // Each block's text is appended and then the buffer is cleared, so memory holds at most
        // one block of rows. The first append also carries the header.
        ok = file.Append(out.data(), out.size());
        out.clear();
    }
    if (!reader.Error().empty()) {
        error = reader.Error();
        file.Discard();
        return false;
    }
    // The final append writes whatever is still buffered, which is the header alone when no block
    // was read.
    if (!ok || !file.Append(out.data(), out.size()) || !file.Commit()) {
        error = "could not write the file: " + Platform().ErrorText(file.Error());
        return false;
    }
    return true;
}

} // namespace varnel
