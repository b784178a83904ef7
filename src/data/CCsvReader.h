#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class IPodSource;

// Reads comma-separated values in the layout CCsvWriter writes, or in the
// layouts of sigrok-cli's CSV output (see below): a header row
// whose first column is "time" or "sample" and whose other columns name a
// pod and its channels ("P0[B7:B0]", "P0[B8]"), optionally followed by "="
// and the channels' names from the highest, separated by '|'
// ("P0[B1:B0]=sda|scl"), then one row per sample with
// values in hexadecimal (0x prefix) or decimal. The columns of a pod must
// cover its channels without gap or overlap, the pods numbered from 0 and
// their channels counted on across the pods. The first "sample" value is the
// first index; a "time" column gives the period (the difference of the first
// two times) and the first index (first time / period). The file comes from
// outside: an empty file, a bad header, a row of another number of values,
// a value that is not a number or does not fit its column, get a message
// naming the line (and column). Rows are read one at a time.
//
// sigrok-cli's layouts: lines starting with ';' are comments ("; Samplerate:
// 200 kHz" gives the period); a row of column types ("logic", the first
// one a time unit such as "microseconds" when times are written), or a
// header of channel names after "Time" ("Time,D0,D1"), names one channel
// per column, packed into pods of 32 in column order. Values are 0 or 1.
class CCsvReader {
public:
    static constexpr int MaxColumns = 2048;

    // bufferBytes: bytes read from the file at a time, 0 for the usual size.
    // notice: set to what could not be kept (a period without a time unit).
    static std::unique_ptr<IPodSource> Read(const std::string& path, size_t bufferBytes, std::string& error,
                                            std::string& notice);

private:
    struct Column {
        int nPod = 0;
        int nLow = 0; // first channel, counted across the pods
        int nBits = 0;
        int nShift = 0;                  // within the pod
        std::vector<std::string> aNames; // its channels' names, the highest first; empty: none
    };

    CCsvReader() = default;
    bool ReadHeader(std::string_view line);
    // A header of column types or channel names (sigrok-cli); false when
    // the line is not one.
    bool ReadChannelHeader();
    void ReadComment(std::string_view line);
    bool CheckPods();
    // The channels' names, pod by pod, as the header gave them.
    std::vector<std::vector<std::string>> ChannelNames() const;
    bool ReadRow(std::string_view line, int64_t row, uint32_t* values);
    bool Fail(const std::string& message);

    std::vector<Column> m_aColumns;
    std::vector<int> m_aPodBits;
    bool m_bTime = false;
    bool m_bIndexColumn = true; // a first column of times or sample numbers
    double m_dTimeUnit = 1;     // seconds per unit of the time column; 0: not known
    double m_dCommentPeriod = 0;
    double m_dFirstTime = 0;
    double m_dPeriod = 0;
    int64_t m_nFirstSample = 0;
    int64_t m_nLine = 0;
    std::vector<std::string_view> m_aFields;
    std::string m_strError;
};

} // namespace varnel
