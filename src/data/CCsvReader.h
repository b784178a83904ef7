#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class IPodSource;

// Reads comma-separated values in the layout CCsvWriter writes: a header row
// whose first column is "time" or "sample" and whose other columns name a
// pod and its channels ("P0[B7:B0]", "P0[B8]"), then one row per sample with
// values in hexadecimal (0x prefix) or decimal. The columns of a pod must
// cover its channels without gap or overlap, the pods numbered from 0 and
// their channels counted on across the pods. The first "sample" value is the
// first index; a "time" column gives the period (the difference of the first
// two times) and the first index (first time / period). The file comes from
// outside: an empty file, a bad header, a row of another number of values,
// a value that is not a number or does not fit its column, get a message
// naming the line (and column). Rows are read one at a time.
class CCsvReader {
public:
    static constexpr int MaxColumns = 2048;

    static std::unique_ptr<IPodSource> Read(const std::string& path, std::string& error);

private:
    struct Column {
        int nPod = 0;
        int nLow = 0; // first channel, counted across the pods
        int nBits = 0;
        int nShift = 0; // within the pod
    };

    CCsvReader() = default;
    bool ReadHeader(std::string_view line);
    bool CheckPods();
    bool ReadRow(std::string_view line, int64_t row, uint32_t* values);
    bool Fail(const std::string& message);

    std::vector<Column> m_aColumns;
    std::vector<int> m_aPodBits;
    bool m_bTime = false;
    double m_dFirstTime = 0;
    double m_dPeriod = 0;
    int64_t m_nFirstSample = 0;
    int64_t m_nLine = 0;
    std::vector<std::string_view> m_aFields;
    std::string m_strError;
};

} // namespace varnel
