/*
 * Checks the options, maps the kind name through PatternKindOf and picks a writer from the output
 * file's type. Text and interchange files go through WritePods, which hands a CSynthPods to the
 * saver for that type. Every other type goes through WriteStreamed, which fills one block at a
 * time from a CPatternSynthesizer and appends it to the signal file after the header. Both writers
 * take the same length, bits and kind, and a false from either becomes a failure naming the file.
 */
#include "CSynthCommand.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "CCliArguments.h"
#include "PatternKinds.h"
#include "data/CSignalFile.h"
#include "data/CTextSaver.h"
#include "data/SampleFormat.h"
#include "patterns/CPatternSynthesizer.h"
#include "patterns/CSynthPods.h"

namespace varnel {

bool CSynthCommand::WriteStreamed(const std::string& path, int length, int bits, int kind)
{
    // The signal file a pattern save writes, made block by block: memory
    // stays at one block whatever the length.
    constexpr int kBlockBytes = 1 << 20;
    CSignalFile file;
    CSignalSaveInfo info;
    if (!file.OpenForSave(&info, path.c_str(), false))
        return false;
    file.m_header.SetSampleFormat(bits);
    file.m_header.SetPatternAddresses(length);
    const int bytes = SampleFormat::BytesForBits(bits);
    // With 4 bytes a sample, a block holds (1 << 20) / 4 = 262144 samples, so a length of 600000
    // is written in three passes of 262144, 262144 and 75712.
    const int perBlock = kBlockBytes / bytes;
    std::vector<uint8_t> block(size_t(perBlock) * bytes);
    CPatternSynthesizer synth(length, bits, kind);
    bool ok = file.WriteHeader();
    // done is 64-bit, so adding perBlock cannot overflow even when length is near 0x7FFFFFFF. The
    // loop stops at the first failed write, and a length of 0 writes only the header.
    for (int64_t done = 0; ok && done < length; done += perBlock) {
        const int n = int(std::min<int64_t>(perBlock, length - done));
        synth.Generate(block.data(), n);
        ok = file.WriteSamples(block.data(), -1, uint64_t(n) * bytes);
    }
    // The outcome of the header and sample writes goes to FinishSave, and its result is what the
    // caller sees.
    return file.FinishSave(ok);
}

bool CSynthCommand::WritePods(const std::string& path, int length, int bits, int kind)
{
    // Text and interchange files are written from the pattern made block by
    // block as the writer reads it, the same as a pattern item's save.
    CSynthPods pods(length, bits, kind);
    CSignalFile out;
    CSignalSaveInfo info;
    if (!out.OpenForSave(&info, path.c_str(), false))
        return false;
    // Only the text type uses the file opened here; every other type is saved through
    // SaveInterchange from info alone.
    if (info.m_nType == CSignalSaveInfo::TypeText)
        return CTextSaver::Save(out, info, pods, 0);
    return CSignalFile::SaveInterchange(info, pods);
}

const char* CSynthCommand::Help() const
{
    return "Usage: varnel-cli synth --kind KIND --bits N --length N OUT.sig\n"
           "\n"
           "Creates a pattern and saves it as a signal file (OUT.asc saves it as text,\n"
           "OUT.vcd, OUT.sr and OUT.csv in those formats). Every file is written in\n"
           "blocks: a pattern of any length takes little memory.\n"
           "\n"
           "  --kind KIND    counter, sine, triangle, square, ttl or empty\n"
           "  --bits N       sample width: 8, 12, 16, 24 or 32 (default 32)\n"
           "  --length N     number of samples (default 2048)\n"
           "  --help         show this help\n";
}

int CSynthCommand::Run(const std::vector<std::string>& args)
{
    if (PrintHelpIfAsked(args))
        return ExitOk;
    CCliArguments a({"kind", "bits", "length"}, {});
    int bits = 32;
    int length = 2048;
    // Number accepts any width from 1 to 32, and IsSignalWidth then narrows it to the five signal
    // widths. A length of 0 is allowed.
    if (!a.Parse(args) || !a.Number("bits", 1, 32, &bits) || !a.Number("length", 0, 0x7FFFFFFF, &length))
        return UsageError(a.Error());
    if (!SampleFormat::IsSignalWidth(bits))
        return UsageError("--bits must be 8, 12, 16, 24 or 32");
    if (a.Positional().size() != 1)
        return UsageError("give exactly one output file");
    const std::string kindName = a.Value("kind").value_or("");
    const int kind = PatternKindOf(kindName);
    if (kind < 0)
        return UsageError(kindName.empty() ? "--kind is required" : "unknown kind '" + kindName + "'");
    const std::string& out = a.Positional()[0];
    const int type = CSignalFile::TypeFromName(out);
    if (type != CSignalSaveInfo::TypeText && type != CSignalSaveInfo::TypeInterchange) {
        if (!WriteStreamed(out, length, bits, kind))
            return Failure("could not save " + out);
    } else if (!WritePods(out, length, bits, kind)) {
        return Failure("could not save " + out);
    }
    std::printf("Wrote %d samples of %d bits (%s) to %s\n", length, bits, kindName.c_str(), out.c_str());
    return ExitOk;
}

} // namespace varnel
