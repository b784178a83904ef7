/*
 * Converts one sample file into another for the command line, along one of three paths.
 * Signal-file input is opened with the File Format choices built from the options and either
 * streamed chunk by chunk into a .sig or .asc file (Write) or wrapped as pods and saved through
 * CPodFileIO (Save). VCD, sigrok and CSV input is opened as a pod source and saved the same way. A
 * sigrok session written to a .sig goes straight through CSigrokToSignal. Run parses and checks
 * every option before any file is opened, and the members it sets are read later by Choice, Save
 * and SaveOne.
 */
#include "CConvertCommand.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "CCliArguments.h"
#include "platform/CConsolePlatform.h"
#include "data/CFilePods.h"
#include "data/CSignalFile.h"
#include "data/CSignalHeader.h"
#include "data/CSigrokToSignal.h"
#include "data/SampleFormat.h"
#include "resources/CStringTable.h"

namespace varnel {

const char* CConvertCommand::Help() const
{
    return "Usage: varnel-cli convert IN OUT [options]\n"
           "\n"
           "Reads a signal file (.sig), a value change dump (.vcd), a sigrok session (.sr)\n"
           "or comma-separated values (.csv) and writes its samples in the format OUT's\n"
           "extension names: .sig (a signal file of the given width), .asc (text, one\n"
           "line per sample), .vcd, .sr or .csv. The options from --bits to --to read\n"
           "signal files (IN.sig).\n"
           "\n"
           "  --bits N              width of the written samples: 8, 12, 16, 24 or 32\n"
           "                        (default: the width of IN)\n"
           "  --time-column         text files: start each line with the sample's time\n"
           "  --read-option OPT     straight-sign (default), straight-zero or multiplexed\n"
           "  --start-bit N         first bit taken from each stored value (default 0)\n"
           "  --width N             bits taken from each stored value (default: IN's width)\n"
           "  --from-start          read from the beginning instead of the trigger point\n"
           "  --to N                read up to sample N (default: the end)\n"
           "  --period SECONDS      the sample period: where IN.vcd is sampled (default:\n"
           "                        its smallest time step), and the period written\n"
           "  --pod N               OUT.sig, OUT.asc: the pod written (default 0)\n"
           "  --bits-per-column N   OUT.csv: N channels per column (default: one per pod)\n"
           "  --decimal             OUT.csv: decimal values (default: hexadecimal)\n"
           "  --help                show this help\n";
}

CFileFormatChoice CConvertCommand::Choice(const CFileFormatRequest& request) const
{
    CFileFormatChoice c;
    // Without --from-start reading begins at the trigger point: a file with trigger address 500
    // and --to 900 yields nStart 500 and nEnd 900, while --from-start gives nStart 0.
    c.nStart = m_bFromStart ? 0 : request.nTriggerAddress;
    c.nEnd = m_nTo >= 0 ? m_nTo : request.nSampleCount;
    c.nStartBit = m_nStartBit;
    // A width of 0 means no --width was given, so the file's own sample width is taken.
    c.nWidth = m_nWidth ? m_nWidth : request.nSampleBits;
    c.nReadOption = m_nReadOption;
    return c;
}

int CConvertCommand::Run(const std::vector<std::string>& args)
{
    if (PrintHelpIfAsked(args))
        return ExitOk;
    // The value options and the flags are declared separately so that a flag never consumes the
    // following argument as its value.
    CCliArguments a({"bits", "read-option", "start-bit", "width", "to", "period", "pod", "bits-per-column", "unknown"},
                    {"time-column", "from-start", "decimal"});
    // Each Number call stops at the first option that is malformed or out of range, and a.Error()
    // then describes it; options that were not given keep their member defaults.
    if (!a.Parse(args) || !a.Number("bits", 1, 32, &m_nBits) || !a.Number("start-bit", 0, 31, &m_nStartBit) ||
        !a.Number("width", 1, 32, &m_nWidth) || !a.Number("to", 0, 0x7FFFFFFF, &m_nTo) ||
        !a.Number("pod", 0, 1000, &m_save.nPod) || !a.Number("bits-per-column", 1, 32, &m_save.nBitsPerColumn))
        return UsageError(a.Error());
    if (a.Positional().size() != 2)
        return UsageError("give an input and an output file");
    if (auto period = a.Value("period")) {
        char* end = nullptr;
        m_save.dPeriod = std::strtod(period->c_str(), &end);
        // strtod must consume the whole string, so "1e-8s" fails. The test !(x > 0) rejects zero,
        // negatives and NaN in one step, and periods above 1e6 seconds are refused.
        if (period->empty() || *end != '\0' || !(m_save.dPeriod > 0) || m_save.dPeriod > 1e6)
            return UsageError("--period must be a time in seconds, such as 1e-8");
    }
    if (auto unknown = a.Value("unknown")) {
        if (*unknown == "0")
            m_open.eUnknown = CPodOpenOptions::Unknown::Zero;
        else if (*unknown == "1")
            m_open.eUnknown = CPodOpenOptions::Unknown::One;
        else if (*unknown == "previous")
            m_open.eUnknown = CPodOpenOptions::Unknown::Previous;
        else
            return UsageError("--unknown must be 0, 1 or previous");
    }
    m_bPodGiven = a.Has("pod");
    m_save.bDecimal = a.Has("decimal");
    m_save.bTimeColumn = a.Has("time-column");
    // Any other name is a signal file, as it always was.
    auto isInterchange = [](const std::string& path) {
        // The format comes from the path's extension alone.
        const auto f = CPodFileIO::FormatOf(path);
        return f == CPodFileIO::Format::Vcd || f == CPodFileIO::Format::Sigrok || f == CPodFileIO::Format::Csv;
    };
    if (isInterchange(a.Positional()[0])) {
        // Interchange input never passes through CSignalFile, so options that only reach its
        // reader are refused rather than silently ignored.
        for (const char* signalOnly : {"bits", "read-option", "start-bit", "width", "to", "from-start"})
            if (a.Has(signalOnly))
                return UsageError(std::string("--") + signalOnly + " reads signal files (.sig) only");
        return Interchange(a.Positional()[0], a.Positional()[1]);
    }
    // From here on the input is a signal file, so --unknown, which only the interchange open
    // options use, is an error.
    if (a.Has("unknown"))
        return UsageError("--unknown reads value change dumps (.vcd) only");
    // When --bits is 0 the width is taken from the file after it opens, so it is checked against
    // the signal widths there instead.
    if (m_nBits && !SampleFormat::IsSignalWidth(m_nBits))
        return UsageError("--bits must be 8, 12, 16, 24 or 32");
    // Example: --start-bit 20 with --width 16 reaches bit 36 and is refused; with --width 12 it
    // ends exactly at 32 and passes.
    if (m_nWidth && m_nStartBit + m_nWidth > 32)
        return UsageError("--start-bit plus --width must not exceed 32");
    if (auto opt = a.Value("read-option")) {
        if (*opt == "straight-sign")
            m_nReadOption = CSignalFile::ReadSignExtended;
        else if (*opt == "straight-zero")
            m_nReadOption = CSignalFile::ReadZeroFilled;
        else if (*opt == "multiplexed")
            m_nReadOption = CSignalFile::ReadMultiplexed;
        else
            return UsageError("unknown read option '" + *opt + "'");
    }
    m_bFromStart = a.Has("from-start");
    m_bTimeColumn = a.Has("time-column");
    const std::string& inPath = a.Positional()[0];
    const std::string& outPath = a.Positional()[1];

    CSignalFile in;
    int result = CSignalFile::OpenNotFound;
    // With a width given, Open may ask the File Format question for a file of another width, and
    // the answer scope makes Choice supply the answer for as long as the scope is alive.
    if (m_nBits) {
        // The File Format question is answered from the options.
        CConsolePlatform::CFileFormatAnswerScope answer([this](const CFileFormatRequest& r) { return Choice(r); });
        result = in.Open(inPath.c_str(), m_nBits, false, false);
    } else {
        // The file's own width: opened once, so that its notices show once,
        // and read at the width its header gives.
        result = in.Open(inPath.c_str(), 32, false, false);
        // The file is opened at 32 bits and its destination width is then reset to the header's
        // own width. Because m_nBits now equals the header width, the check below applies the
        // option choices.
        if (result == CSignalFile::OpenOk) {
            m_nBits = in.m_header.nSampleBits;
            if (!SampleFormat::IsSignalWidth(m_nBits))
                return Failure(inPath + ": samples of " + std::to_string(m_nBits) + " bits; give --bits");
            in.m_nDestBits = m_nBits;
        }
    }
    if (result != CSignalFile::OpenOk)
        return OpenFailure(inPath, result);
    // A file of the wanted width asks no question: the options apply here.
    if (in.m_header.nSampleBits == m_nBits) {
        CFileFormatRequest r;
        r.nSampleBits = in.m_header.nSampleBits;
        r.nTriggerAddress = in.m_header.nTriggerAddress;
        r.nSampleCount = in.m_header.nSampleCount;
        if (!in.ApplyFormatChoice(Choice(r)))
            return ExitFailed;
    }
    if (isInterchange(outPath)) {
        // The samples as the read options deliver them, index 0 at the trigger.
        CFilePods pods(in, in.m_header.ExternalClockPeriod());
        return Save(pods, outPath);
    }
    return Write(in, outPath);
}

int CConvertCommand::Interchange(const std::string& inPath, const std::string& outPath)
{
    // Only the sigrok-to-.sig pairing takes the direct route. Every other pairing opens the input
    // as a pod source and saves it with Save.
    if (CPodFileIO::FormatOf(inPath) == CPodFileIO::Format::Sigrok &&
        CPodFileIO::FormatOf(outPath) == CPodFileIO::Format::Signal)
        return SigrokToSignal(inPath, outPath);
    std::string error, notice;
    // --period also sets where a value change dump is sampled, not just the period that is
    // written.
    m_open.dPeriod = m_save.dPeriod;
    auto source = CPodFileIO::Open(inPath, m_open, error, notice);
    if (!source) {
        std::fprintf(stderr, "varnel-cli: %s\n", error.c_str());
        // A file that cannot be opened counts as a usage error, the same as a bad option.
        return ExitUsage;
    }
    if (!notice.empty())
        std::fprintf(stderr, "varnel-cli: %s: %s\n", inPath.c_str(), notice.c_str());
    return Save(*source, outPath);
}

int CConvertCommand::Save(const IPodSource& source, const std::string& outPath)
{
    const auto format = CPodFileIO::FormatOf(outPath);
    // .asc and .sig hold a single pod, so --pod must name one of the source's pods. Example: a
    // source of 3 pods with --pod 3 is refused with the message "0 to 2".
    const bool onePod = format == CPodFileIO::Format::Text || format == CPodFileIO::Format::Signal;
    if (onePod && m_save.nPod >= source.GetPodCount())
        return Failure("--pod " + std::to_string(m_save.nPod) + ": the input holds " +
                       std::to_string(source.GetPodCount()) + " pods (0 to " +
                       std::to_string(source.GetPodCount() - 1) + ")");
    // When no --pod is given, a multi-pod source is split into one file per pod. A single-pod
    // source goes to OUT itself.
    if (onePod && !m_bPodGiven && source.GetPodCount() > 1)
        return SavePerPod(source, outPath);
    return SaveOne(source, outPath);
}

int CConvertCommand::SigrokToSignal(const std::string& inPath, const std::string& outPath)
{
    CSigrokToSignal convert;
    std::string error;
    if (!convert.Open(inPath, error)) {
        std::fprintf(stderr, "varnel-cli: %s: %s\n", inPath.c_str(), error.c_str());
        return ExitUsage;
    }
    const std::vector<int>& bits = convert.PodBits();
    const int pods = int(bits.size());
    // This is the same range check as Save, made against the pod widths the session reports.
    if (m_save.nPod >= pods)
        return Failure("--pod " + std::to_string(m_save.nPod) + ": the input holds " + std::to_string(pods) +
                       " pods (0 to " + std::to_string(pods - 1) + ")");
    std::vector<CSigrokToSignal::Target> targets;
    // Example: a session of 2 pods written to cap.sig with no --pod produces targets cap-P0.sig
    // and cap-P1.sig.
    if (m_bPodGiven || pods == 1)
        targets.push_back({m_save.nPod, outPath});
    else
        for (int pod = 0; pod < pods; ++pod)
            targets.push_back({pod, PodPath(outPath, pod)});
    // A failed read keeps the usage exit status that Interchange also uses; a failed write goes
    // through Failure instead.
    switch (convert.Write(targets, m_save.dPeriod, error)) {
    case CSigrokToSignal::Result::ReadFailed:
        std::fprintf(stderr, "varnel-cli: %s: %s\n", inPath.c_str(), error.c_str());
        return ExitUsage;
    case CSigrokToSignal::Result::WriteFailed:
        return Failure(error);
    case CSigrokToSignal::Result::Written:
        break;
    }
    if (const std::string notice = convert.Notice(); !notice.empty())
        std::fprintf(stderr, "varnel-cli: %s: %s\n", inPath.c_str(), notice.c_str());
    for (const auto& t : targets)
        PrintPodWritten(int(convert.Count()), t.nPod, bits[size_t(t.nPod)], t.strPath);
    return ExitOk;
}

std::string CConvertCommand::PodPath(const std::string& outPath, int pod)
{
    const size_t dot = outPath.rfind('.');
    const size_t slash = outPath.rfind('/');
    // A dot counts as the extension's start only when it lies after the last slash. "out/cap.sig"
    // with pod 2 gives "out/cap-P2.sig", while "dir.v1/cap" gives "dir.v1/cap-P2" because its dot
    // sits in a folder name.
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExt ? outPath.substr(0, dot) : outPath;
    const std::string ext = hasExt ? outPath.substr(dot) : std::string();
    return stem + "-P" + std::to_string(pod) + ext;
}

void CConvertCommand::PrintPodWritten(int count, int pod, int bits, const std::string& path)
{
    std::printf("Wrote %d samples of pod %d (%d %s) to %s\n", count, pod, bits, bits == 1 ? "channel" : "channels",
                path.c_str());
}

int CConvertCommand::SavePerPod(const IPodSource& source, const std::string& outPath)
{
    for (int pod = 0; pod < source.GetPodCount(); ++pod) {
        // SaveOne and the save options read the pod from m_save.nPod, so it is set before each
        // file is written and is left on the last pod afterwards.
        m_save.nPod = pod;
        if (const int result = SaveOne(source, PodPath(outPath, pod)); result != ExitOk)
            return result;
    }
    return ExitOk;
}

int CConvertCommand::SaveOne(const IPodSource& source, const std::string& outPath)
{
    std::string error;
    if (!CPodFileIO::Save(source, outPath, m_save, error))
        return Failure(error);
    const auto format = CPodFileIO::FormatOf(outPath);
    if (const std::string notice = CPodFileIO::SaveNotice(source, format); !notice.empty())
        std::fprintf(stderr, "varnel-cli: %s: %s\n", outPath.c_str(), notice.c_str());
    // Single-pod formats report the pod that was written. Multi-pod formats report the longest
    // pod's length, for example 1000 when the pods hold 1000 and 800 samples.
    if (format == CPodFileIO::Format::Text || format == CPodFileIO::Format::Signal) {
        PrintPodWritten(source.GetLength(m_save.nPod), m_save.nPod, source.GetBits(m_save.nPod), outPath);
        return ExitOk;
    }
    int64_t samples = 0;
    for (int pod = 0; pod < source.GetPodCount(); ++pod)
        samples = std::max<int64_t>(samples, source.GetLength(pod));
    std::printf("Wrote %lld samples of %d pods to %s\n", static_cast<long long>(samples), source.GetPodCount(),
                outPath.c_str());
    return ExitOk;
}

int CConvertCommand::Write(CSignalFile& in, const std::string& outPath)
{
    const int count = in.GetSampleCount();
    const int bytes = SampleFormat::BytesForBits(m_nBits);
    std::string error;
    // Text output is checked below with its own line length, because its size does not follow from
    // the sample width.
    if (CSignalFile::TypeFromName(outPath) != CSignalSaveInfo::TypeText &&
        !CPodFileIO::HasRoomFor(outPath, CSignalHeader::Size + uint64_t(count) * uint64_t(bytes), error))
        return Failure(outPath + ": " + error);
    CSignalFile out;
    CSignalSaveInfo info;
    if (!out.OpenForSave(&info, outPath.c_str(), false))
        return Failure("could not create " + outPath);
    const bool text = info.m_nType == CSignalSaveInfo::TypeText;
    info.m_bTimeColumn = m_bTimeColumn;
    // These period and time values are what the optional time column of a text file starts from.
    info.m_dPeriod = 1;
    info.m_dTime = 0;
    bool ok = true;
    if (text) {
        out.m_header.nSampleBits = static_cast<int16_t>(m_nBits);
        // Text size is the length of one line times the number of samples.
        const uint64_t total = uint64_t(CSignalFile::TextLineLength(info)) * uint64_t(count);
        if (!out.CheckDiskSpace(total, nullptr, nullptr))
            return Failure("not enough free space for " + outPath);
    } else {
        out.m_header.SetSampleFormat(m_nBits);
        // Binary output gets its header written before any samples, with pattern addresses that
        // cover count samples.
        out.m_header.SetPatternAddresses(count);
        ok = out.WriteHeader();
    }
    // Samples are copied in blocks of 65536, so memory stays bounded whatever the file length; at
    // 16 bits the buffer holds 131072 bytes. A failed read or write ends the loop, and FinishSave
    // is passed that outcome.
    const int chunk = 65536;
    std::vector<uint8_t> buf(size_t(chunk) * bytes);
    for (int done = 0; ok && done < count;) {
        const int n = std::min(chunk, count - done);
        ok = in.ReadSamples(buf.data(), done, n);
        if (ok && text)
            out.WriteText(buf.data(), unsigned(n) * bytes, &info);
        else if (ok)
            ok = out.WriteSamples(buf.data(), -1, uint64_t(n) * bytes);
        done += n;
    }
    if (!out.FinishSave(ok))
        return Failure("could not write " + outPath);
    std::printf("Wrote %d samples of %d bits to %s\n", count, m_nBits, outPath.c_str());
    return ExitOk;
}

} // namespace varnel
