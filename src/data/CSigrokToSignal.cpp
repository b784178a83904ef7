/*
 * Converts an opened sigrok session into one signal file per target pod in a single pass. Write
 * first checks every target's volume for room, then starts one signal file per target and gives
 * the builder a per-pod list of files, null for pods not written. The reader's samples stream
 * through the builder straight into those files. Only after all samples are read does Write write
 * each header and start each writeback, and then commit the files one by one. Open must come
 * before Write, because the pod bits and the stored sample count both come from the reader.
 */
#include "data/CSigrokToSignal.h"

#include <memory>

#include "data/CPodFileBuilder.h"
#include "data/CPodFileIO.h"
#include "data/CSignalFile.h"
#include "data/CSignalHeader.h"
#include "data/SampleFormat.h"

namespace varnel {

bool CSigrokToSignal::Open(const std::string& path, std::string& error)
{
    return m_reader.Open(path, error);
}

CSigrokToSignal::Result CSigrokToSignal::Write(const std::vector<Target>& targets, double period, std::string& error)
{
    const std::vector<int>& bits = m_reader.PodBits();
    const int64_t stated = m_reader.StoredSamples();
    std::vector<std::unique_ptr<CSignalFile>> files(bits.size());
    std::vector<CSignalFile*> into(bits.size(), nullptr);
    for (const Target& t : targets) {
        const int bytes = SampleFormat::BytesForBits(bits[size_t(t.nPod)]);
        // Room is checked for every target before any file is started, so a full volume is
        // reported before anything is written. The size is the header plus the session's stated
        // sample count at the pod's word size.
        if (!CPodFileIO::HasRoomFor(t.strPath, CSignalHeader::Size + uint64_t(stated) * uint64_t(bytes), error)) {
            error = t.strPath + ": " + error;
            return Result::WriteFailed;
        }
    }
    for (const Target& t : targets) {
        // Files are indexed by pod, so the builder finds each pod's file at its own position and
        // leaves pods without a target null.
        auto& file = files[size_t(t.nPod)];
        file = std::make_unique<CSignalFile>();
        if (!CPodFileIO::StartSignal(*file, t.strPath, bits[size_t(t.nPod)], error))
            return Result::WriteFailed;
        into[size_t(t.nPod)] = file.get();
    }
    CPodFileBuilder out;
    if (!out.StartInto(bits, into) || !out.Reserve(stated)) {
        error = out.Error();
        return Result::ReadFailed;
    }
    if (!m_reader.ReadSamples(out, error) || !out.Complete()) {
        // An error the reader has already set is kept. The builder's own message is used only when
        // the reader gave none.
        if (error.empty())
            error = out.Error();
        // The builder tells whether a file write failed or the session's data was refused, and the
        // result reports which.
        return out.WriteFailed() ? Result::WriteFailed : Result::ReadFailed;
    }
    m_nCount = out.Count();
    // A period of 0 or less falls back to the one the session itself states.
    const double written = period > 0 ? period : m_reader.Period();
    // Every file's last bytes go to the disk together before the first one
    // is committed, so each commit's flush finds little left to write.
    for (const Target& t : targets) {
        CSignalFile& file = *files[size_t(t.nPod)];
        if (!CPodFileIO::WriteSignalHeader(file, int(m_nCount), 0, written)) {
            error = "could not write " + t.strPath;
            return Result::WriteFailed;
        }
        file.StartWriteback();
    }
    for (const Target& t : targets)
        if (!files[size_t(t.nPod)]->FinishSave(true)) {
            error = "could not write " + t.strPath;
            return Result::WriteFailed;
        }
    return Result::Written;
}

} // namespace varnel
