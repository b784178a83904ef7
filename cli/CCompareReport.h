#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/ICompareObserver.h"

namespace varnel {

class CCompareEngine;

// The result of one comparison as compare and run print it: the counts, the
// first and last difference and up to a given number of differing positions
// with both values of every pod that differs there. It follows the engine's
// full compare, so it holds no more than the positions it lists.
class CCompareReport : public ICompareObserver {
public:
    // a, b: what the two sides are (file names) for the reader.
    CCompareReport(const CCompareEngine& engine, int maxListed, std::string a, std::string b);

    void OnDifference(int position) override;
    // Something the reader should know about what was compared (pods or
    // widths that differ); kept for --json, and said on standard error when
    // bSay is set.
    void AddNote(const std::string& text, bool bSay);
    // After the compare: the number of differing positions it returned.
    void SetTotal(int total) { m_nTotal = total; }
    int Total() const { return m_nTotal; }
    // The positions compared (0 when the offsets or the length left none).
    int Compared() const;

    void PrintText(FILE* to) const;
    // The report as one JSON object.
    std::string Json() const;

private:
    struct CPodValues {
        int nPod;
        uint32_t a, b;
    };
    struct CListed {
        int nPosition;
        std::vector<CPodValues> aPods;
    };
    std::string Hex(uint32_t v) const;

    const CCompareEngine& m_engine;
    int m_nMaxListed;
    std::string m_strA, m_strB;
    std::vector<CListed> m_aListed;
    std::vector<std::string> m_aNotes;
    int m_nTotal = 0;
};

} // namespace varnel
