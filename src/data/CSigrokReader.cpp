#include "data/CSigrokReader.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "data/CPodFileBuilder.h"
#include "data/IPodSource.h"
#include "platform/CLargePageBuffer.h"

namespace varnel {

namespace {

// Closes the archive when it goes.
struct CZip {
    zip_t* p = nullptr;
    ~CZip()
    {
        if (p)
            zip_discard(p);
    }
};

struct CZipEntry {
    zip_file_t* p = nullptr;
    ~CZipEntry()
    {
        if (p)
            zip_fclose(p);
    }
};

std::string Trim(std::string_view s)
{
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos)
        return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(a, b - a + 1));
}

// The whole of a small entry; false with error set when it is missing, too
// large or cannot be read.
bool ReadSmallEntry(zip_t* zip, const char* name, int64_t limit, std::string& text, std::string& error)
{
    zip_stat_t st;
    const zip_int64_t index = zip_name_locate(zip, name, 0);
    if (index < 0 || zip_stat_index(zip, zip_uint64_t(index), 0, &st) != 0) {
        error = std::string("the archive has no '") + name + "' entry; it is not a sigrok session";
        return false;
    }
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > zip_uint64_t(limit)) {
        error = std::string("the '") + name + "' entry is larger than " + std::to_string(limit) + " bytes";
        return false;
    }
    CZipEntry entry{zip_fopen_index(zip, zip_uint64_t(index), 0)};
    text.assign(size_t(st.size), '\0');
    if (!entry.p || zip_fread(entry.p, text.data(), st.size) != zip_int64_t(st.size)) {
        error = std::string("the '") + name +
                "' entry cannot be read: " + (entry.p ? zip_file_strerror(entry.p) : zip_strerror(zip));
        return false;
    }
    return true;
}

// The keys of the first section that names a capture file.
std::map<std::string, std::string> DeviceSection(const std::string& metadata)
{
    std::map<std::string, std::string> section, found;
    size_t at = 0;
    while (at <= metadata.size()) {
        size_t end = metadata.find('\n', at);
        if (end == std::string::npos)
            end = metadata.size();
        const std::string line = Trim(std::string_view(metadata).substr(at, end - at));
        at = end + 1;
        if (!line.empty() && line[0] == '[') {
            if (section.count("capturefile"))
                return section;
            section.clear();
        } else if (const size_t eq = line.find('='); eq != std::string::npos) {
            section[Trim(std::string_view(line).substr(0, eq))] = Trim(std::string_view(line).substr(eq + 1));
        }
    }
    return section.count("capturefile") ? section : found;
}

bool ParseInt(const std::string& text, int64_t lo, int64_t hi, int64_t* out)
{
    int64_t v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

// A sample rate as "1000000", "1000000 Hz", "1 MHz", "2.5 kHz"; "0 Hz" (what
// sigrok-cli stores when it knows no rate) is 0; -1 when it is none.
double ParseRate(const std::string& text)
{
    double v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (r.ec != std::errc() || !(v >= 0) || !std::isfinite(v))
        return -1;
    const std::string unit = Trim(std::string_view(r.ptr, size_t(end - r.ptr)));
    static const std::pair<const char*, double> units[] = {{"", 1},    {"Hz", 1},    {"k", 1e3}, {"kHz", 1e3},
                                                           {"M", 1e6}, {"MHz", 1e6}, {"G", 1e9}, {"GHz", 1e9}};
    for (const auto& [name, scale] : units)
        if (unit == name)
            return v * scale;
    return -1;
}

// The samples the capture's entries hold by the sizes the archive states,
// known before any is expanded (appending stops at the limit all the same).
int64_t StatedSamples(zip_t* zip, const std::string& capture, int64_t unit)
{
    uint64_t bytes = 0;
    for (int chunk = 1;; ++chunk) {
        zip_int64_t index = zip_name_locate(zip, (capture + "-" + std::to_string(chunk)).c_str(), 0);
        const bool whole = index < 0 && chunk == 1;
        if (whole)
            index = zip_name_locate(zip, capture.c_str(), 0);
        zip_stat_t st;
        if (index < 0 || zip_stat_index(zip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            break;
        bytes += st.size;
        if (whole || bytes / uint64_t(unit) > uint64_t(INT64_MAX / 2))
            break;
    }
    return int64_t(bytes / uint64_t(unit));
}

// Largest entry expanded in one piece; a larger one is read in blocks.
constexpr zip_uint64_t kWholeEntryBytes = zip_uint64_t(32) << 20;

struct CDecompressor {
    libdeflate_decompressor* p = libdeflate_alloc_decompressor();
    ~CDecompressor()
    {
        if (p)
            libdeflate_free_decompressor(p);
    }
};

// Memory the entries of one session are read with.
struct CEntryBuffers {
    CDecompressor inflate;
    CLargePageBuffer packed;    // an entry as the archive stores it
    CLargePageBuffer data;      // its samples
    std::vector<uint8_t> block; // a block of an entry the zip library expands
    // The start of a sample the last entry ended in: a writer that stores
    // the capture in entries of a fixed size splits samples across them.
    std::vector<uint8_t> partial;
};

// Appends the samples in n bytes of the capture that follow those appended
// so far; a sample that does not end in them waits in buffers.partial.
// False when out refuses them (out.Error() says why).
bool AppendBytes(const uint8_t* p, size_t n, size_t unit, CPodFileBuilder& out, CEntryBuffers& buffers)
{
    std::vector<uint8_t>& partial = buffers.partial;
    if (!partial.empty()) {
        const size_t take = std::min(n, unit - partial.size());
        partial.insert(partial.end(), p, p + take);
        p += take;
        n -= take;
        if (partial.size() < unit)
            return true;
        if (!out.AppendPacked(partial.data(), unit, 1))
            return false;
        partial.clear();
    }
    const size_t whole = n - n % unit;
    if (whole > 0 && !out.AppendPacked(p, unit, int64_t(whole / unit)))
        return false;
    partial.assign(p + whole, p + n);
    return true;
}

// Whether the entry is stored or deflated, not encrypted, and states its
// sizes and checksum, small enough to be expanded in one piece.
bool IsWholeEntry(const zip_stat_t& st)
{
    const zip_uint64_t needed =
        ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_CRC;
    return (st.valid & needed) == needed && st.encryption_method == ZIP_EM_NONE &&
           (st.comp_method == ZIP_CM_STORE || st.comp_method == ZIP_CM_DEFLATE) && st.size <= kWholeEntryBytes &&
           st.comp_size <= kWholeEntryBytes;
}

// The whole entry's samples into buffers.data: its stored bytes read in
// one piece and expanded in one go, then checked against the checksum the
// archive states, as the zip library checks an entry it expands itself.
bool ExpandWholeEntry(zip_t* zip, zip_uint64_t index, const zip_stat_t& st, CEntryBuffers& buffers, std::string& error)
{
    CZipEntry entry{zip_fopen_index(zip, index, ZIP_FL_COMPRESSED)};
    if (!entry.p) {
        error = std::string(" cannot be read: ") + zip_strerror(zip);
        return false;
    }
    const size_t packed = size_t(st.comp_size), size = size_t(st.size);
    if (!buffers.packed.Reserve(packed + 1) || !buffers.data.Reserve(size + 1) || !buffers.inflate.p) {
        error = " cannot be read: out of memory";
        return false;
    }
    for (size_t held = 0; held < packed;) {
        const zip_int64_t n = zip_fread(entry.p, buffers.packed.Data() + held, packed - held);
        if (n <= 0) {
            error = std::string(" cannot be read: ") + (n < 0 ? zip_file_strerror(entry.p) : "the archive ends early");
            return false;
        }
        held += size_t(n);
    }
    if (st.comp_method == ZIP_CM_STORE) {
        if (packed != size) {
            error = " cannot be read: its stored size is not its size";
            return false;
        }
        std::memcpy(buffers.data.Data(), buffers.packed.Data(), size);
    } else if (libdeflate_deflate_decompress(buffers.inflate.p, buffers.packed.Data(), packed, buffers.data.Data(),
                                             size, nullptr) != LIBDEFLATE_SUCCESS) {
        error = " cannot be read: its compressed data is damaged";
        return false;
    }
    if (libdeflate_crc32(0, buffers.data.Data(), size) != st.crc) {
        error = " cannot be read: its data does not match its checksum";
        return false;
    }
    return true;
}

// Appends the samples of one capture entry; false with error set (the text
// that follows "entry 'name'") when it cannot be read, or with out.Error()
// set when out refuses them.
bool AppendEntry(zip_t* zip, zip_uint64_t index, size_t unit, CPodFileBuilder& out, CEntryBuffers& buffers,
                 std::string& error)
{
    zip_stat_t st;
    if (zip_stat_index(zip, index, 0, &st) == 0 && IsWholeEntry(st)) {
        return ExpandWholeEntry(zip, index, st, buffers, error) &&
               AppendBytes(buffers.data.Data(), size_t(st.size), unit, out, buffers);
    }
    // Expanded by the zip library, block by block.
    CZipEntry entry{zip_fopen_index(zip, index, 0)};
    if (!entry.p) {
        error = std::string(" cannot be read: ") + zip_strerror(zip);
        return false;
    }
    std::vector<uint8_t>& buffer = buffers.block;
    buffer.resize(unit << 16);
    for (;;) {
        const zip_int64_t n = zip_fread(entry.p, buffer.data(), buffer.size());
        if (n < 0) {
            error = std::string(" cannot be read: ") + zip_file_strerror(entry.p);
            return false;
        }
        if (n == 0)
            return true;
        if (!AppendBytes(buffer.data(), size_t(n), unit, out, buffers))
            return false;
    }
}

} // namespace

struct CSigrokReader::CArchive {
    CZip zip;
    std::map<std::string, std::string> device;
    std::string capture;
    CEntryBuffers buffers;
};

CSigrokReader::CSigrokReader() = default;
CSigrokReader::~CSigrokReader() = default;

bool CSigrokReader::Open(const std::string& path, std::string& error)
{
    m_pArchive = std::make_unique<CArchive>();
    int zerr = 0;
    zip_t*& zip = m_pArchive->zip.p;
    zip = zip_open(path.c_str(), ZIP_RDONLY, &zerr);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, zerr);
        error = zerr == ZIP_ER_NOZIP ? "this is not a zip archive, so not a sigrok session"
                                     : std::string("the archive cannot be opened: ") + zip_error_strerror(&e);
        zip_error_fini(&e);
        return false;
    }
    std::string version, metadata;
    if (!ReadSmallEntry(zip, "version", 16, version, error))
        return false;
    if (Trim(version) != "2") {
        error = "entry 'version': session version '" + Trim(version).substr(0, 16) + "' cannot be read (only 2)";
        return false;
    }
    if (!ReadSmallEntry(zip, "metadata", MaxMetadataBytes, metadata, error))
        return false;
    auto& device = m_pArchive->device;
    device = DeviceSection(metadata);
    int64_t probes = 0, unit = 1;
    if (device.empty()) {
        error = "entry 'metadata': no device section names a capture file";
        return false;
    }
    if (!ParseInt(device["total probes"], 1, MaxProbes, &probes)) {
        error = "entry 'metadata': 'total probes' is '" + device["total probes"].substr(0, 20) + "', not 1 to " +
                std::to_string(MaxProbes) + " (a session without logic channels cannot be read)";
        return false;
    }
    if (device.count("unitsize") && !ParseInt(device["unitsize"], (probes + 7) / 8, MaxUnitSize, &unit)) {
        error = "entry 'metadata': unit size '" + device["unitsize"].substr(0, 20) + "' does not fit " +
                std::to_string(probes) + " probes";
        return false;
    }
    m_nUnit = std::max<int64_t>(unit, (probes + 7) / 8);
    if (device.count("samplerate") && (m_dRate = ParseRate(device["samplerate"])) < 0) {
        error = "entry 'metadata': the sample rate '" + device["samplerate"].substr(0, 40) + "' is not one";
        return false;
    }
    m_aBits.clear();
    for (int64_t left = probes; left > 0; left -= 32)
        m_aBits.push_back(int(std::min<int64_t>(left, 32)));
    m_pArchive->capture = device["capturefile"];
    return true;
}

int64_t CSigrokReader::StoredSamples() const
{
    return StatedSamples(m_pArchive->zip.p, m_pArchive->capture, m_nUnit);
}

std::vector<std::vector<std::string>> CSigrokReader::ChannelNames() const
{
    std::vector<std::vector<std::string>> names(m_aBits.size());
    const auto& device = m_pArchive->device;
    for (size_t pod = 0; pod < m_aBits.size(); ++pod)
        for (int bit = 0; bit < m_aBits[pod]; ++bit) {
            const auto it = device.find("probe" + std::to_string(32 * pod + size_t(bit) + 1));
            names[pod].push_back(it == device.end() ? std::string() : it->second);
        }
    return names;
}

std::string CSigrokReader::Notice() const
{
    int64_t analog = 0;
    const auto it = m_pArchive->device.find("total analog");
    if (it == m_pArchive->device.end() || !ParseInt(it->second, 1, 1 << 20, &analog))
        return {};
    return std::to_string(analog) + (analog == 1 ? " analog channel is" : " analog channels are") +
           " not read; Varnel reads the logic channels only.";
}

bool CSigrokReader::ReadSamples(CPodFileBuilder& out, std::string& error)
{
    zip_t* zip = m_pArchive->zip.p;
    const std::string& capture = m_pArchive->capture;
    m_pArchive->buffers.partial.clear();
    std::string last = capture;
    for (int chunk = 1;; ++chunk) {
        std::string name = capture + "-" + std::to_string(chunk);
        zip_int64_t index = zip_name_locate(zip, name.c_str(), 0);
        if (index < 0 && chunk == 1 && (index = zip_name_locate(zip, capture.c_str(), 0)) >= 0)
            name = capture;
        if (index < 0)
            break;
        if (!AppendEntry(zip, zip_uint64_t(index), size_t(m_nUnit), out, m_pArchive->buffers, error)) {
            // What out refuses (the sample limit, a cancelled load, a failed
            // write) is about the load, not the entry.
            error = out.Error().empty() ? "entry '" + name + "'" + error : out.Error();
            return false;
        }
        last = name;
        if (name == capture)
            break;
    }
    if (!m_pArchive->buffers.partial.empty()) {
        error = "entry '" + last + "' does not hold whole samples of " + std::to_string(m_nUnit) +
                " bytes: the capture ends inside a sample";
        return false;
    }
    if (out.Count() == 0) {
        error = "the session holds no logic samples ('" + capture + "-1' is missing or empty)";
        return false;
    }
    return true;
}

std::unique_ptr<IPodSource> CSigrokReader::Read(const std::string& path, std::string& error, std::string& notice)
{
    CSigrokReader reader;
    if (!reader.Open(path, error))
        return nullptr;
    CPodFileBuilder out;
    if (!out.Start(reader.PodBits()) || !out.Reserve(reader.StoredSamples())) {
        error = out.Error();
        return nullptr;
    }
    if (!reader.ReadSamples(out, error))
        return nullptr;
    out.SetChannelNames(reader.ChannelNames());
    auto source = out.Finish(0, reader.Period());
    if (!source)
        error = out.Error();
    else
        notice = reader.Notice();
    return source;
}

} // namespace varnel
