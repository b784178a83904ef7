/*
 * Turns compare's options into CCompareEngine settings and runs one compare into a new
 * CCompareReport; Parse must come before Run. Each Run reattaches the engine to the two sources,
 * caps the width by each side's narrowest pod, and notes pod counts or widths that differ. A note
 * goes to stderr only the first time this object sees its text, so repeated cycles stay quiet.
 */
#include "CComparison.h"

#include <algorithm>
#include <climits>

#include "CCliArguments.h"
#include "data/IPodSource.h"
#include "platform/ParseInteger.h"

namespace varnel {

namespace {

// The smallest width among the first `pods` pods.
int NarrowestPod(const IPodSource& s, int pods)
{
    // Starts at 32, so with no pods the width is not capped below 32.
    int bits = 32;
    for (int p = 0; p < pods; ++p)
        bits = std::min(bits, s.GetBits(p));
    return bits;
}

bool ParseOffsets(const std::string& text, int* out, int* in)
{
    // Splits at the first comma: "-3,5" gives -3 and 5, while a second comma makes the second part
    // fail to parse.
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    const std::string a = text.substr(0, comma), b = text.substr(comma + 1);
    const ParsedInteger x = ParseInteger(a, 10), y = ParseInteger(b, 10);
    // A part counts as whole only when every character was used, the value fit, and it lies in
    // int's range; an empty part fails because no character was used.
    auto whole = [](const ParsedInteger& n, const std::string& t) {
        return n.nUsed && n.nUsed == t.size() && n.bInRange && n.nValue >= INT_MIN && n.nValue <= INT_MAX;
    };
    if (!whole(x, a) || !whole(y, b))
        return false;
    *out = static_cast<int>(x.nValue);
    *in = static_cast<int>(y.nValue);
    return true;
}

} // namespace

const char* CComparison::Help()
{
    return "  --width N             compare the low N bits (default: all the bits both sides have)\n"
           "  --offsets OUT,IN      compare sample OUT + k of A with sample IN + k of B (default 0,0;\n"
           "                        sample 0 is the trigger sample)\n"
           "  --length N            compare at most N positions (default: as many as both have)\n"
           "  --max N               list at most N differing positions (default 20)\n"
           "  --json                print the result as one JSON object\n";
}

bool CComparison::Parse(CCliArguments& args, std::string& error)
{
    // Each Number call leaves the member's default in place when its option is absent.
    if (!args.Number("width", 1, 32, &m_nWidth) || !args.Number("length", 0, INT_MAX, &m_nLength) ||
        !args.Number("max", 0, INT_MAX, &m_nMax)) {
        error = args.Error();
        return false;
    }
    if (auto offsets = args.Value("offsets")) {
        if (!ParseOffsets(*offsets, &m_nOutputOffset, &m_nInputOffset)) {
            error = "--offsets must be two whole numbers OUT,IN, not '" + *offsets + "'";
            return false;
        }
        // Only an explicit --offsets switches the offset mode on and enables the nothing-compared
        // check.
        m_bOffsets = true;
    }
    m_bJson = args.Has("json");
    return true;
}

std::string CComparison::NothingCompared(const IPodSource& a, const IPodSource& b, const CCompareReport& report) const
{
    // Returns empty unless explicit offsets left no positions while both files hold samples.
    if (!m_bOffsets || report.Compared() > 0 || a.GetLength(0) <= 0 || b.GetLength(0) <= 0)
        return {};
    return "nothing to compare: the offsets " + std::to_string(m_nOutputOffset) + "," + std::to_string(m_nInputOffset) +
           " leave no sample of A (" + std::to_string(a.GetLength(0)) + " samples) to pair with one of B (" +
           std::to_string(b.GetLength(0)) + " samples)";
}

// The text goes into every report, but insert's second value is true only the first time this
// object sees it, so it reaches stderr once.
void CComparison::Note(const std::string& text, CCompareReport& report)
{
    // Said once, however many cycles compare the same way.
    report.AddNote(text, m_said.insert(text).second);
}

void CComparison::NoteMismatches(const IPodSource& a, const IPodSource& b, CCompareReport& report)
{
    const int pods = m_engine.ComparedPods();
    if (a.GetPodCount() != b.GetPodCount())
        Note("A has " + std::to_string(a.GetPodCount()) + " pods and B " + std::to_string(b.GetPodCount()) +
                 ": the first " + std::to_string(pods) + " compared",
             report);
    // The width compared for a pod is the smallest of its two widths and --width.
    for (int p = 0; p < pods; ++p)
        if (a.GetBits(p) != b.GetBits(p))
            Note("pod " + std::to_string(p) + " has " + std::to_string(a.GetBits(p)) + " bits in A and " +
                     std::to_string(b.GetBits(p)) + " in B: the low " +
                     std::to_string(std::min({a.GetBits(p), b.GetBits(p), m_nWidth})) + " bits compared",
                 report);
}

std::unique_ptr<CCompareReport> CComparison::Run(IPodSource& a, IPodSource& b, const std::string& nameA,
                                                 const std::string& nameB)
{
    // Any marking from an earlier compare is ended before the engine is reattached to new sources.
    m_engine.EndCompareMarking();
    m_engine.Attach(&a, &b);
    const int pods = std::min(a.GetPodCount(), b.GetPodCount());
    // Both sides' narrowest pods cap the width, as the boards do in the
    // application.
    m_engine.SetBoardBits(NarrowestPod(a, pods), NarrowestPod(b, pods));
    CCompareSettings& s = m_engine.Settings();
    s.m_nWidth = m_nWidth;
    // The mode follows whether --offsets was given.
    s.m_nMode = m_bOffsets ? 2 : 1;
    // ResetCompareLength sets the default length; a --length that is not negative then overrides
    // it.
    m_engine.ResetCompareLength();
    if (m_nLength >= 0)
        s.m_nLength = m_nLength;
    auto report = std::make_unique<CCompareReport>(m_engine, m_nMax, nameA, nameB);
    NoteMismatches(a, b, *report);
    // The engine reports each difference to the report's OnDifference and returns the total, which
    // is stored once the compare has finished.
    report->SetTotal(m_engine.Compare(m_nOutputOffset, m_nInputOffset, report.get()));
    return report;
}

} // namespace varnel
