/*
 * Writes pod data as a sigrok srzip archive. Write checks the channel count, adds the version and
 * metadata entries from strings held in memory, and adds one zip entry per chunk of ChunkSamples
 * samples whose bytes come from ChunkCallback. The zip library calls that callback while zip_close
 * writes the archive. All chunks therefore share one CPodBlockReader, and each chunk seeks it to
 * its own start when opened. Pack turns each block the reader yields into unit-size bytes with pod
 * bits ORed in at their channel offsets.
 */
#include "data/CSigrokWriter.h"

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <vector>

#include "data/CAtomicZipTarget.h"
#include "data/CPodBlockReader.h"
#include "data/IPodSource.h"

namespace varnel {

namespace {

// One logic chunk, packed from the pods while the zip library reads it.
struct CChunk {
    // Every chunk points at the same reader, so each open seeks it to nStart before any data is
    // read.
    CPodBlockReader* pReader = nullptr;
    int64_t nStart = 0; // first sample, counted from the reader's first
    int64_t nCount = 0;
    int nUnit = 1;
    std::vector<uint8_t> aPacked; // the current block, packed
    // Read position inside aPacked; when it reaches the end, the next block is packed.
    size_t nPos = 0;
    int64_t nPacked = 0; // samples packed so far
    // Reported to the zip library through ZIP_SOURCE_ERROR. Write initialises it before the source
    // is made and finalises it after the archive is closed or discarded.
    zip_error_t error{};
};

// Packs one block of the reader into unit-size samples.
void Pack(const CPodBlockReader& reader, int n, int unit, std::vector<uint8_t>& out)
{
    // The buffer is zeroed because pods are ORed in, and bits of two pods can share one byte.
    out.assign(size_t(n) * size_t(unit), 0);
    for (int pod = 0; pod < reader.PodCount(); ++pod) {
        const uint32_t* v = reader.Values(pod);
        const int first = reader.FirstChannel(pod);
        const int byte = first / 8, shift = first % 8;
        // A 32-bit word shifted by up to 7 bits covers at most 5 bytes, and the unit's end caps
        // this. Example: a pod starting at channel 36 begins in byte 4 at shift 4, so with unit 5
        // the span is 1.
        const int span = std::min(5, unit - byte); // bytes a pod's bits can touch
        for (int i = 0; i < n; ++i) {
            uint64_t w = uint64_t(v[i]) << shift;
            uint8_t* p = &out[size_t(i) * size_t(unit) + size_t(byte)];
            // The loop stops once the remaining bits are zero, because ORing zero changes nothing.
            for (int b = 0; b < span && w; ++b, w >>= 8)
                p[b] |= uint8_t(w);
        }
    }
}

zip_int64_t ChunkCallback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto& c = *static_cast<CChunk*>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        // Each open restarts this chunk at its own first sample, because all chunks share the
        // reader.
        c.pReader->SeekTo(c.nStart);
        c.aPacked.clear();
        c.nPos = 0;
        c.nPacked = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        auto* out = static_cast<uint8_t*>(data);
        zip_uint64_t done = 0;
        while (done < len) {
            if (c.nPos == c.aPacked.size()) {
                // The chunk's count has been reached. Returning fewer bytes than asked tells the
                // zip library the entry ends here.
                if (c.nPacked >= c.nCount)
                    break;
                const int n = c.pReader->Next();
                // The reader ran out before the chunk's count. This is reported as a read error,
                // which makes zip_close fail.
                if (n <= 0) {
                    zip_error_set(&c.error, ZIP_ER_READ, EIO);
                    return -1;
                }
                // A block can run past the chunk's end, so only the samples that belong to this
                // chunk are packed. The next chunk seeks to its own start and packs the rest
                // itself.
                const int take = int(std::min<int64_t>(n, c.nCount - c.nPacked));
                Pack(*c.pReader, take, c.nUnit, c.aPacked);
                c.nPacked += take;
                c.nPos = 0;
            }
            const size_t n = std::min<size_t>(len - done, c.aPacked.size() - c.nPos);
            std::memcpy(out + done, &c.aPacked[c.nPos], n);
            c.nPos += n;
            done += n;
        }
        return zip_int64_t(done);
    }
    case ZIP_SOURCE_CLOSE:
        c.aPacked = {};
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        // The entry's full size is known before any data is read: the samples times the bytes per
        // sample.
        st->size = zip_uint64_t(c.nCount) * zip_uint64_t(c.nUnit);
        st->mtime = std::time(nullptr);
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&c.error, data, len);
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // Only these commands are handled; any other goes to the default case and fails with
        // ZIP_ER_OPNOTSUPP.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&c.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

std::string Metadata(const CPodBlockReader& reader, double period, int unit)
{
    std::string m = "[global]\nsigrok version=0.5.2\n\n[device 1]\ncapturefile=logic-1\n";
    m += "total probes=" + std::to_string(reader.Channels()) + "\n";
    if (period > 0)
        m += "samplerate=" + std::to_string(std::llround(1.0 / period)) + " Hz\n";
    m += "total analog=0\n";
    for (int pod = 0; pod < reader.PodCount(); ++pod) {
        for (int bit = 0; bit < reader.Bits(pod); ++bit) {
            const int c = reader.FirstChannel(pod) + bit;
            const std::string name = reader.Name(pod, bit);
            // Probes are numbered from 1 across all pods, while the fallback name counts from 0.
            // For example, an unnamed channel 0 becomes probe1=B0.
            m += "probe" + std::to_string(c + 1) + "=" + (name.empty() ? "B" + std::to_string(c) : name) + "\n";
        }
    }
    m += "unitsize=" + std::to_string(unit) + "\n";
    return m;
}

bool AddBuffer(zip_t* zip, const char* name, const std::string& text)
{
    // With a last argument of 0 the source does not free the text, so the string must outlive
    // zip_close. Write keeps both strings alive until then.
    zip_source_t* src = zip_source_buffer(zip, text.data(), text.size(), 0);
    if (!src)
        return false;
    if (zip_file_add(zip, name, src, ZIP_FL_ENC_UTF_8) < 0) {
        // zip_file_add did not take ownership of the source, so it is freed here.
        zip_source_free(src);
        return false;
    }
    return true;
}

std::string ZipError(zip_t* zip)
{
    return zip_error_strerror(zip_get_error(zip));
}

} // namespace

bool CSigrokWriter::Write(const IPodSource& source, const std::string& path, double period, std::string& error)
{
    CPodBlockReader reader(source);
    if (reader.Channels() == 0 || reader.Count() <= 0) {
        error = "there are no samples to write";
        return false;
    }
    if (reader.Channels() > MaxChannels) {
        error = "a session file of " + std::to_string(reader.Channels()) + " channels cannot be written (at most " +
                std::to_string(MaxChannels) + ")";
        return false;
    }
    if (period <= 0)
        period = source.GetSamplePeriod();
    // Bytes per sample, rounded up: 9 channels take 2 bytes.
    const int unit = (reader.Channels() + 7) / 8;
    CAtomicZipTarget target(path);
    zip_t* zip = target.Create(error);
    if (!zip)
        return false;
    const std::string version = "2";
    const std::string metadata = Metadata(reader, period, unit);
    bool ok = AddBuffer(zip, "version", version) && AddBuffer(zip, "metadata", metadata);
    // The chunk count is rounded up. For example, 5,000,000 samples at 4,194,304 per chunk make 2
    // chunks, the second holding 805,696 samples.
    const int64_t chunks = (reader.Count() + ChunkSamples - 1) / ChunkSamples;
    // The vector is sized once, up front, because libzip keeps a pointer to each element. Growing
    // it later would move the elements.
    std::vector<CChunk> parts(static_cast<size_t>(chunks));
    for (int64_t i = 0; ok && i < chunks; ++i) {
        CChunk& c = parts[size_t(i)];
        c.pReader = &reader;
        c.nStart = i * ChunkSamples;
        // The last chunk holds only the remainder of the samples.
        c.nCount = std::min(ChunkSamples, reader.Count() - c.nStart);
        c.nUnit = unit;
        zip_error_init(&c.error);
        zip_source_t* src = zip_source_function(zip, ChunkCallback, &c);
        const std::string name = "logic-1-" + std::to_string(i + 1);
        const zip_int64_t index = src ? zip_file_add(zip, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        // A source the archive did not take is freed here, and the loop stops because ok becomes
        // false.
        if (src && index < 0)
            zip_source_free(src);
        // The fastest deflate level: logic data compresses well at any level.
        ok = index >= 0 && zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) == 0;
    }
    // zip_close runs every chunk callback and writes the archive. The error structures are
    // finalised only afterwards, because the callbacks use them.
    if (ok && zip_close(zip) == 0) {
        for (CChunk& c : parts)
            zip_error_fini(&c.error);
        return true;
    }
    // A reader error explains a failed chunk read better than libzip's general message does.
    error = !reader.Error().empty() ? reader.Error() : "could not write the file: " + ZipError(zip);
    zip_discard(zip);
    for (CChunk& c : parts)
        zip_error_fini(&c.error);
    return false;
}

} // namespace varnel
