#pragma once
#include <memory>
#include <set>
#include <string>

#include "CCompareReport.h"
#include "app/CCompareEngine.h"

namespace varnel {

class CCliArguments;
class IPodSource;

// The comparison compare and run share: the options --width, --offsets,
// --length, --max and --json, and one compare of two pod sources through
// the compare engine, as the application's Compare does it.
class CComparison {
public:
    // The options' help lines.
    static const char* Help();
    // Names of the options with a value and of the flags, for CCliArguments.
    static std::set<std::string> ValueOptions() { return {"width", "offsets", "length", "max"}; }
    static std::set<std::string> Flags() { return {"json"}; }

    // Reads the options; FALSE with error set when one is malformed.
    bool Parse(CCliArguments& args, std::string& error);
    bool Json() const { return m_bJson; }

    // Compares b with a (a plays the Output pane, b the Input pane) and
    // returns the report; the engine stays readable through the report.
    std::unique_ptr<CCompareReport> Run(IPodSource& a, IPodSource& b, const std::string& nameA,
                                        const std::string& nameB);

    // Why the offsets left no position to compare of two sources that both
    // hold samples (a comparison of nothing is no result); empty when the
    // report compared positions or no offsets were given.
    std::string NothingCompared(const IPodSource& a, const IPodSource& b, const CCompareReport& report) const;

private:
    // Tells the reader about pods and widths the two sides do not share.
    void NoteMismatches(const IPodSource& a, const IPodSource& b, CCompareReport& report);
    void Note(const std::string& text, CCompareReport& report);

    CCompareEngine m_engine;
    int m_nWidth = 32;
    int m_nLength = -1; // -1: the shorter data
    bool m_bOffsets = false;
    int m_nOutputOffset = 0;
    int m_nInputOffset = 0;
    int m_nMax = 20;
    bool m_bJson = false;
    std::set<std::string> m_said; // notes already said on standard error
};

} // namespace varnel
