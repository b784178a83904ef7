/*
 * Collects the result of one engine compare. The engine calls OnDifference for each differing
 * position, and the report records, up to the limit, every pod whose two values differ there;
 * SetTotal then stores the count the compare returned. PrintText and Json read the width, offsets
 * and first and last difference from the engine's settings, so the engine must outlive the report.
 */
#include "CCompareReport.h"

#include <algorithm>
#include <cstdio>

#include "app/CCompareEngine.h"
#include "data/IPodSource.h"
#include "platform/Format.h"

namespace varnel {

namespace {

// A JSON string literal.
std::string Quoted(const std::string& text)
{
    std::string q = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\')
            q += '\\', q += char(c);
        else if (c < 0x20)
            q += Format("\\u%04x", c);
        else
            q += char(c);
    }
    return q + "\"";
}

// Returns one more than the position of the highest set bit: 0xFF gives 8 and 0 gives 0.
int BitsOf(uint32_t mask)
{
    int bits = 0;
    while (bits < 32 && (mask >> bits))
        ++bits;
    return bits;
}

} // namespace

CCompareReport::CCompareReport(const CCompareEngine& engine, int maxListed, std::string a, std::string b)
    : m_engine(engine), m_nMaxListed(maxListed), m_strA(std::move(a)), m_strB(std::move(b))
{
}

void CCompareReport::OnDifference(int position)
{
    // Once the list is full, later positions are ignored; the total still comes from SetTotal.
    if (int(m_aListed.size()) >= m_nMaxListed)
        return;
    CListed listed{position, {}};
    // Values are read from the engine at the time of the call. Only pods whose two values differ
    // at this position are kept.
    for (int p = 0; p < m_engine.ComparedPods(); ++p) {
        const uint32_t a = m_engine.OutputValue(p, position);
        const uint32_t b = m_engine.InputValue(p, position);
        if (a != b)
            listed.aPods.push_back({p, a, b});
    }
    m_aListed.push_back(std::move(listed));
}

void CCompareReport::AddNote(const std::string& text, bool bSay)
{
    if (bSay)
        std::fprintf(stderr, "varnel-cli: %s\n", text.c_str());
    m_aNotes.push_back(text);
}

int CCompareReport::Compared() const
{
    // A negative length is shown as 0 positions compared.
    return std::max(m_engine.Settings().m_nLength, 0);
}

// Hexadecimal with as many digits as the compared bits take.
std::string CCompareReport::Hex(uint32_t v) const
{
    // Uses a quarter of the compared bits rounded up, and at least one digit: a 12-bit mask gives
    // 3 digits, so 5 prints as 0x005.
    const int digits = std::max((BitsOf(m_engine.Settings().m_nMask) + 3) / 4, 1);
    return Format("0x%0*x", digits, v);
}

void CCompareReport::PrintText(FILE* to) const
{
    const CCompareSettings& s = m_engine.Settings();
    std::fprintf(to, "A: %s\nB: %s\n", m_strA.c_str(), m_strB.c_str());
    const int pods = m_engine.ComparedPods();
    std::fprintf(to, "Compared %d positions (%d pod%s, low %d bits, offsets %d,%d): ", Compared(), pods,
                 pods == 1 ? "" : "s", BitsOf(s.m_nMask), s.m_nOutputOffset, s.m_nInputOffset);
    // With no differences, nothing is printed after the counts.
    if (m_nTotal == 0) {
        std::fprintf(to, "no differences.\n");
        return;
    }
    std::fprintf(to, "%d differing position%s, first %d, last %d.\n", m_nTotal, m_nTotal == 1 ? "" : "s",
                 s.m_nFirstDiff, s.m_nLastDiff);
    if (m_aListed.empty())
        return;
    std::fprintf(to, "%10s  %3s  %-10s  %s\n", "position", "pod", "A", "B");
    for (const CListed& l : m_aListed)
        for (const CPodValues& v : l.aPods)
            std::fprintf(to, "%10d  %3d  %-10s  %s\n", l.nPosition, v.nPod, Hex(v.a).c_str(), Hex(v.b).c_str());
    // The tail counts the positions beyond the list: 25 differences with 20 listed add "... 5
    // more".
    if (m_nTotal > int(m_aListed.size()))
        std::fprintf(to, "... %d more differing positions\n", m_nTotal - int(m_aListed.size()));
}

std::string CCompareReport::Json() const
{
    const CCompareSettings& s = m_engine.Settings();
    std::string j = "{\"a\":" + Quoted(m_strA) + ",\"b\":" + Quoted(m_strB);
    j += Format(",\"pods\":%d,\"width\":%d,\"offsets\":[%d,%d],\"compared\":%d,\"differences\":%d",
                m_engine.ComparedPods(), BitsOf(s.m_nMask), s.m_nOutputOffset, s.m_nInputOffset, Compared(), m_nTotal);
    // First and last are null when nothing differs.
    j += m_nTotal ? Format(",\"first\":%d,\"last\":%d", s.m_nFirstDiff, s.m_nLastDiff)
                  : std::string(",\"first\":null,\"last\":null");
    j += ",\"listed\":[";
    for (size_t i = 0; i < m_aListed.size(); ++i) {
        const CListed& l = m_aListed[i];
        j += Format("%s{\"position\":%d,\"pods\":[", i ? "," : "", l.nPosition);
        for (size_t k = 0; k < l.aPods.size(); ++k) {
            const CPodValues& v = l.aPods[k];
            j += Format("%s{\"pod\":%d,\"a\":\"%s\",\"b\":\"%s\"}", k ? "," : "", v.nPod, Hex(v.a).c_str(),
                        Hex(v.b).c_str());
        }
        j += "]}";
    }
    // "more" is never negative.
    j += Format("],\"more\":%d,\"notes\":[", std::max(m_nTotal - int(m_aListed.size()), 0));
    for (size_t i = 0; i < m_aNotes.size(); ++i)
        j += (i ? "," : "") + Quoted(m_aNotes[i]);
    return j + "]}";
}

} // namespace varnel
