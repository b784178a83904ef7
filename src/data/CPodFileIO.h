#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "data/IPodSource.h"

namespace varnel {

class CSignalFile;

// How a file is read: options of the formats that need them.
struct CPodOpenOptions {
    // What a VCD bit of unknown level (x, z, u, w, -) reads as: 0, 1 or the
    // bit's value before it.
    enum class Unknown { Zero, One, Previous };

    // VCD: the time between two samples in seconds; 0 samples at the dump's
    // smallest time step.
    double dPeriod = 0;
    Unknown eUnknown = Unknown::Zero;
    // VCD and CSV: bytes read from the file at a time; 0 for the usual size.
    size_t nTextBufferBytes = 0;
};

// How a file is written: options of the formats that need them.
struct CPodSaveOptions {
    // Sample period in seconds written with the data; 0 takes the source's.
    double dPeriod = 0;
    // .sig and .asc hold one pod: the pod they are written from.
    int nPod = 0;
    // .asc: start each line with the sample's time.
    bool bTimeColumn = false;
    // CSV: channels per value column; 0 writes one column per pod.
    int nBitsPerColumn = 0;
    // CSV: values in decimal instead of hexadecimal.
    bool bDecimal = false;
};

// Reads and writes pods in every file format Varnel knows, choosing the
// format by the file name's last extension (letter case ignored):
//   .sig  signal file (one pod)            read and write
//   .asc  text, one line per sample         write
//   .vcd  value change dump                 read and write
//   .sr   sample session (zip, version 2)   read and write
//   .csv  comma-separated values            read and write
// Files come from outside: every reader checks counts and sizes, and a file
// it refuses gets a message naming the line or entry. Memory stays flat with
// the file's size: readers and writers stream. The foreign formats are read
// into temporary signal files (one per pod, deleted when the source is
// destroyed) that the returned source reads through a window.
class CPodFileIO {
public:
    enum class Format { Unknown, Signal, Text, Vcd, Sigrok, Csv };

    // The format a file name asks for.
    static Format FormatOf(const std::string& path);
    // Whether the format can be read / written.
    static bool CanRead(Format format);
    static bool CanWrite(Format format);

    // Opens a file for reading: a source of its pods, or null with error set
    // to a message for the user.
    static std::unique_ptr<IPodSource> Open(const std::string& path, std::string& error);
    static std::unique_ptr<IPodSource> Open(const std::string& path, const CPodOpenOptions& options,
                                            std::string& error);
    // The same; notice is set to what the file holds that was not read
    // exactly (unknown levels, variables that are not bits), empty when
    // every value was read as it is.
    static std::unique_ptr<IPodSource> Open(const std::string& path, const CPodOpenOptions& options, std::string& error,
                                            std::string& notice);

    // Writes every pod of the source (.sig, .asc: options.nPod) to path. The
    // target is replaced only when the whole file was written; false with
    // error set otherwise. Pods of different first index or length are
    // written over the indices any of them covers; a pod's samples outside
    // its own range are written as 0.
    static bool Save(const IPodSource& source, const std::string& path, const CPodSaveOptions& options,
                     std::string& error);
    // The same in the given format, whatever the name (a temporary file).
    // Nothing is written when the target's volume has less room than the
    // file takes at the least (LeastBytes).
    static bool Save(const IPodSource& source, const std::string& path, Format format, const CPodSaveOptions& options,
                     std::string& error);
    // A signal file written a pod at a time, as Save writes one: StartSignal
    // opens path for saving with the sample format that holds a pod of the
    // given width (false with error set when it cannot be made); the samples
    // follow, in the pod's words; WriteSignalHeader states count samples
    // from index first (before 0: the pretrigger) and the sample period, and
    // may come before or after them. The file's FinishSave completes it.
    static bool StartSignal(CSignalFile& out, const std::string& path, int bits, std::string& error);
    static bool WriteSignalHeader(CSignalFile& out, int count, int first, double period);
    // The bytes a save of source in format takes at the least, known before
    // writing: the whole size of a .sig, a line a sample of .asc and .csv; 0
    // for .vcd and .sr, whose size depends on the data.
    static uint64_t LeastBytes(const IPodSource& source, Format format, const CPodSaveOptions& options);
    // Whether the volume that holds path has room for bytes more; false with
    // error set to a message naming both figures and the volume otherwise.
    static bool HasRoomFor(const std::string& path, uint64_t bytes, std::string& error);

    // What writing the source in the format does not keep: the start time
    // of data that does not start at 0, which only a value change dump
    // holds. Empty when the format keeps it all.
    static std::string SaveNotice(const IPodSource& source, Format format);

    // File dialog filters ("Description|*.ext") of the formats that can be
    // read / written, the signal file first.
    static std::vector<std::string> OpenFilters();
    static std::vector<std::string> SaveFilters();
};

} // namespace varnel
