/*
 * Chooses a file format from the name's extension and hands each open or save to that format's
 * reader or writer. Signal files are opened and saved here directly, one pod to a file, while text
 * output goes through CTextSaver. Save first checks that the volume has room for the lower bound
 * LeastBytes gives, and does so before anything is created. An error that does not already begin
 * with the path gets the path put in front of it.
 */
#include "data/CPodFileIO.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "data/CCsvReader.h"
#include "data/CCsvWriter.h"
#include "data/CFileSetPods.h"
#include "data/CSigrokReader.h"
#include "data/CSigrokWriter.h"
#include "data/CSignalFile.h"
#include "data/CSignalHeader.h"
#include "data/CTextSaver.h"
#include "data/CVcdReader.h"
#include "data/CVcdWriter.h"
#include "data/PodSamples.h"
#include "data/SampleFormat.h"
#include "platform/CFileDescriptor.h"
#include "platform/IPlatform.h"
#include "resources/CStringTable.h"

namespace varnel {

namespace {

// The signal-file width that stores samples of the given width.
int SignalWidthFor(int bits)
{
    // The smallest signal width that holds the bits: 10 bits give 12, 20 give 24, and more than 32
    // still give 32.
    for (int w : {8, 12, 16, 24, 32})
        if (bits <= w)
            return w;
    return 32;
}

// The width a signal file is read in: its own, when samples of that width
// can be delivered (no File Format question is asked then).
int OwnWidth(const std::string& path)
{
    // Opened only to read the header; a failed open or a short read gives 32.
    CFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    uint8_t raw[CSignalHeader::Size];
    if (!fd.IsOpen() || ::pread(fd.Get(), raw, sizeof raw, 0) != ssize_t(sizeof raw))
        return 32;
    CSignalHeader h;
    h.Decode(raw);
    // A stored width that is not a signal width also falls back to 32.
    return SampleFormat::IsSignalWidth(h.nSampleBits) ? h.nSampleBits : 32;
}

std::unique_ptr<IPodSource> OpenSignal(const std::string& path, std::string& error)
{
    auto file = std::make_unique<CSignalFile>();
    // Read in the file's own width, so samples come out as they are stored.
    const int result = file->Open(path.c_str(), OwnWidth(path), false, true);
    if (result != CSignalFile::OpenOk) {
        error = path + ": " + CStringTable::Load(result);
        return nullptr;
    }
    // The sample period is the header's external clock period.
    auto source = std::make_unique<CFileSetPods>(file->m_header.ExternalClockPeriod());
    if (!source->AddFile(std::move(file))) {
        error = path + ": the file holds no samples that can be read";
        return nullptr;
    }
    return source;
}

bool CheckPod(const IPodSource& source, int pod, std::string& error)
{
    // Also rejects a pod whose width no signal format holds.
    if (pod < 0 || pod >= source.GetPodCount() || !SampleFormat::IsValidWidth(source.GetBits(pod))) {
        error = "there is no pod " + std::to_string(pod) + " with data to write";
        return false;
    }
    return true;
}

bool SaveSignal(const IPodSource& source, const std::string& path, const CPodSaveOptions& options, std::string& error)
{
    const int pod = options.nPod;
    if (!CheckPod(source, pod, error))
        return false;
    const int bits = source.GetBits(pod);
    const int bytes = SampleFormat::BytesForBits(bits);
    const int first = source.GetFirstIndex(pod);
    // A negative length counts as 0, which writes a header and no samples.
    const int count = std::max(source.GetLength(pod), 0);
    CSignalFile out;
    if (!CPodFileIO::StartSignal(out, path, bits, error))
        return false;
    // A positive period from the options overrides the source's.
    bool ok = CPodFileIO::WriteSignalHeader(out, count, first,
                                            options.dPeriod > 0 ? options.dPeriod : source.GetSamplePeriod());
    std::vector<uint8_t> buffer;
    for (int done = 0; ok && done < count;) {
        // Each read asks for at most kReadRunSamples and may return fewer; done advances by what
        // came back.
        const auto run = source.ReadRun(pod, first + done, std::min(count - done, kReadRunSamples), buffer);
        // Whole samples only: 7 bytes of 2-byte samples count as 3, and 6 bytes are written.
        const int got = static_cast<int>(run.size()) / bytes;
        ok = got > 0 && out.WriteSamples(run.data(), -1, uint64_t(got) * bytes);
        // A read with no data ends the loop, with an error naming the sample index.
        if (got <= 0)
            error = "pod " + std::to_string(pod) + " has no data at sample " + std::to_string(first + done);
        done += got;
    }
    // FinishSave is told whether everything went well; a message set earlier is kept over the
    // generic one.
    if (!out.FinishSave(ok)) {
        if (error.empty())
            error = "could not write " + path;
        return false;
    }
    return true;
}

bool SaveText(const IPodSource& source, const std::string& path, const CPodSaveOptions& options, std::string& error)
{
    if (!CheckPod(source, options.nPod, error))
        return false;
    CSignalFile out;
    CSignalSaveInfo info;
    if (!out.OpenForSave(&info, path.c_str(), false)) {
        error = "could not create " + path;
        return false;
    }
    info.m_bTimeColumn = options.bTimeColumn;
    const double period = options.dPeriod > 0 ? options.dPeriod : source.GetSamplePeriod();
    // Nanoseconds for the time column; with no known period each sample counts as 1.
    info.m_dPeriod = period > 0 ? period * 1e9 : 1.0;
    if (!CTextSaver::Save(out, info, source, options.nPod)) {
        error = "could not write " + path;
        return false;
    }
    return true;
}

} // namespace

CPodFileIO::Format CPodFileIO::FormatOf(const std::string& path)
{
    // Only the name part is searched, so a dot in a folder name is ignored; data.SIG gives sig
    // after lowering.
    const std::string name = CSignalFile::NamePart(path);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return Format::Unknown;
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == "sig")
        return Format::Signal;
    if (ext == "asc")
        return Format::Text;
    if (ext == "vcd")
        return Format::Vcd;
    if (ext == "sr")
        return Format::Sigrok;
    if (ext == "csv")
        return Format::Csv;
    return Format::Unknown;
}

bool CPodFileIO::CanRead(Format format)
{
    // Text is the one known format that can be written but not read.
    return format == Format::Signal || format == Format::Vcd || format == Format::Sigrok || format == Format::Csv;
}

bool CPodFileIO::CanWrite(Format format)
{
    return format != Format::Unknown;
}

std::unique_ptr<IPodSource> CPodFileIO::Open(const std::string& path, std::string& error)
{
    return Open(path, CPodOpenOptions{}, error);
}

std::unique_ptr<IPodSource> CPodFileIO::Open(const std::string& path, const CPodOpenOptions& options,
                                             std::string& error)
{
    std::string notice;
    return Open(path, options, error, notice);
}

std::unique_ptr<IPodSource> CPodFileIO::Open(const std::string& path, const CPodOpenOptions& options,
                                             std::string& error, std::string& notice)
{
    error.clear();
    notice.clear();
    std::unique_ptr<IPodSource> source;
    switch (FormatOf(path)) {
    case Format::Signal:
        // OpenSignal puts the path in its own messages, so it returns here directly.
        return OpenSignal(path, error);
    case Format::Vcd:
        source = CVcdReader::Read(path, options, error, notice);
        break;
    case Format::Sigrok:
        source = CSigrokReader::Read(path, error, notice);
        break;
    case Format::Csv:
        source = CCsvReader::Read(path, options.nTextBufferBytes, error, notice);
        break;
    case Format::Text:
        error = path + ": text files (.asc) are written only; open the signal file, VCD, .sr or CSV file instead";
        return nullptr;
    case Format::Unknown:
        error = path + ": unknown file type; Varnel reads .sig, .vcd, .sr and .csv files";
        return nullptr;
    }
    // The path is put in front unless the message already starts with it; a path that appears
    // later in the message is still added.
    if (!source && error.find(path) != 0)
        error = path + ": " + error;
    return source;
}

bool CPodFileIO::StartSignal(CSignalFile& out, const std::string& path, int bits, std::string& error)
{
    CSignalSaveInfo info;
    if (!out.OpenForSave(&info, path.c_str(), false)) {
        error = "could not create " + path;
        return false;
    }
    out.m_header.SetSampleFormat(SignalWidthFor(bits));
    return true;
}

bool CPodFileIO::WriteSignalHeader(CSignalFile& out, int count, int first, double period)
{
    // A negative first gives a pretrigger of -first, capped at count: first -50 with count 20
    // gives 20.
    out.m_header.SetCaptureAddresses(count, first < 0 ? int(std::min<int64_t>(-int64_t(first), count)) : 0);
    out.m_header.SetExternalClockPeriod(period);
    return out.WriteHeader();
}

bool CPodFileIO::Save(const IPodSource& source, const std::string& path, const CPodSaveOptions& options,
                      std::string& error)
{
    return Save(source, path, FormatOf(path), options, error);
}

bool CPodFileIO::Save(const IPodSource& source, const std::string& path, Format format, const CPodSaveOptions& options,
                      std::string& error)
{
    error.clear();
    bool ok = false;
    // Unknown formats skip the room check and fail below; a pod out of range needs 0 bytes here,
    // passes, and is reported by CheckPod.
    if (format != Format::Unknown && !HasRoomFor(path, LeastBytes(source, format, options), error)) {
        error = path + ": " + error;
        return false;
    }
    switch (format) {
    case Format::Signal:
        ok = SaveSignal(source, path, options, error);
        break;
    case Format::Text:
        ok = SaveText(source, path, options, error);
        break;
    case Format::Vcd:
        ok = CVcdWriter::Write(source, path, options.dPeriod, error);
        break;
    case Format::Sigrok:
        ok = CSigrokWriter::Write(source, path, options.dPeriod, error);
        break;
    case Format::Csv:
        ok = CCsvWriter::Write(source, path, options, error);
        break;
    case Format::Unknown:
        error = "unknown file type; Varnel writes .sig, .asc, .vcd, .sr and .csv files";
        break;
    }
    if (!ok && error.find(path) != 0)
        error = path + ": " + error;
    return ok;
}

uint64_t CPodFileIO::LeastBytes(const IPodSource& source, Format format, const CPodSaveOptions& options)
{
    const bool onePod = format == Format::Signal || format == Format::Text;
    if (onePod && (options.nPod < 0 || options.nPod >= source.GetPodCount()))
        return 0;
    const int from = onePod ? options.nPod : 0;
    const int to = onePod ? options.nPod + 1 : source.GetPodCount();
    uint64_t samples = 0;
    // The longest pod decides; the one-pod formats count only the chosen pod.
    for (int pod = from; pod < to; ++pod)
        samples = std::max<uint64_t>(samples, uint64_t(std::max(source.GetLength(pod), 0)));
    switch (format) {
    case Format::Signal:
        return CSignalHeader::Size + samples * uint64_t(SampleFormat::BytesForBits(source.GetBits(options.nPod)));
    case Format::Text:
        return samples * 2; // a digit and the line's end
    case Format::Csv: {
        // The index, then a comma and a digit a column, and the line's end.
        const uint64_t columns = options.nBitsPerColumn > 0 ? 1 : uint64_t(source.GetPodCount());
        return samples * (2 + 2 * columns);
    }
    default:
        // VCD and sigrok output need 0 bytes here, so their check always passes.
        return 0;
    }
}

bool CPodFileIO::HasRoomFor(const std::string& path, uint64_t bytes, std::string& error)
{
    const uint64_t free = Platform().FreeDiskSpace(path);
    if (bytes <= free)
        return true;
    error = "the file takes at least " + std::to_string(bytes) + " bytes, more than the " + std::to_string(free) +
            " bytes free on " + Platform().VolumeRoot(path) + "; nothing was written";
    return false;
}

std::string CPodFileIO::SaveNotice(const IPodSource& source, Format format)
{
    const double start = source.GetStartTime();
    // No notice when the data starts at 0, for VCD output, or for an unknown format.
    if (start == 0 || format == Format::Vcd || format == Format::Unknown)
        return {};
    static const char* const units[] = {"s", "ms", "us", "ns", "ps", "fs"};
    int u = 0;
    double value = start;
    // Multiplied by 1000 per unit until it is at least 1, down to fs at most: 0.0025 s gives 2.5
    // ms, 3e-7 s gives 300 ns.
    for (; u < 5 && std::fabs(value) < 1; ++u)
        value *= 1000;
    char text[64];
    std::snprintf(text, sizeof text, "%.9g %s", value, units[u]);
    return std::string("the data starts at ") + text +
           "; this format starts every file at 0: the start time is not kept";
}

std::vector<std::string> CPodFileIO::OpenFilters()
{
    // Each filter is a label and a pattern joined by |; .asc is absent because text files are
    // written only.
    return {"Sorelscope (*.sig)|*.sig", "Value Change Dump (*.vcd)|*.vcd", "Sample session (*.sr)|*.sr",
            "Comma-separated values (*.csv)|*.csv"};
}

std::vector<std::string> CPodFileIO::SaveFilters()
{
    return {"Sorelscope (*.sig)|*.sig", "ASCII (*.asc)|*.asc", "Value Change Dump (*.vcd)|*.vcd",
            "Sample session (*.sr)|*.sr", "Comma-separated values (*.csv)|*.csv"};
}

} // namespace varnel
