/*
 * Holds the state the simulated drivers share: an INI reader, a simulated clock derived from
 * scaled monotonic time, the output boards with their playback runs, and the wire model.
 * Output-side code records runs in Bench().aOutputs. Input-side code maps its board number to a
 * wired output board, picks the run active at a given time, asks CPlayback::Value for the sample
 * at a position, and passes it through WireValue's faults. Trigger pulses come from the same runs,
 * at the start of each pass.
 */
#include "SimBench.h"

#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/ReadRegularFile.h"

#include "platform/IniLines.h"
#include "platform/ParseInteger.h"
#include "platform/TextCase.h"

namespace simbench {

namespace {

using varnel::Lower;

double RealSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Simulated time is dBaseSim plus the real time elapsed since dBaseReal, multiplied by dScale. The
// real base is taken when Clock() is first called.
struct CClock {
    double dBaseReal = RealSeconds();
    double dBaseSim = 0;
    double dScale = 1;
};

CClock& Clock()
{
    static CClock clock;
    return clock;
}

} // namespace

// --- configuration -----------------------------------------------------------

bool CIni::Read(const std::string& path)
{
    // Clearing first means a failed read leaves no entries rather than stale ones from an earlier
    // file.
    m_aSections.clear();
    // Only a regular file of a sensible size is read: a FIFO or a device
    // named like the configuration must neither block nor fill the memory.
    std::string text;
    if (!varnel::ReadRegularFile(path, MaxFileBytes, &text))
        return false;
    // A key repeated within a section keeps the last value assigned.
    varnel::ForEachIniEntry(text, [this](const std::string& section, const std::string& key, const std::string& value) {
        m_aSections[section][key] = value;
    });
    return true;
}

// Names are lower-cased before lookup, so "Driver" and "driver" find the same section.
bool CIni::Has(const std::string& section, const std::string& key) const
{
    auto s = m_aSections.find(Lower(section));
    return s != m_aSections.end() && s->second.count(Lower(key)) != 0;
}

std::string CIni::Text(const std::string& section, const std::string& key, const std::string& def) const
{
    auto s = m_aSections.find(Lower(section));
    if (s == m_aSections.end())
        return def;
    auto k = s->second.find(Lower(key));
    return k == s->second.end() ? def : k->second;
}

// A missing or empty value gives def. So does trailing text, because nUsed must cover the whole
// value; e.g. "0x10" reads 16, while "12abc" gives def.
int64_t CIni::Int(const std::string& section, const std::string& key, int64_t def) const
{
    const std::string text = Text(section, key, "");
    if (text.empty())
        return def;
    // Decimal, 0x hexadecimal or 0 octal; a number too large for 64 bits
    // reads as the nearest limit. The value ends at a NUL byte.
    const std::string_view value(text.c_str());
    const varnel::ParsedInteger n = varnel::ParseInteger(value, 0);
    return n.nUsed == value.size() ? n.nValue : def;
}

// strtod must consume the whole text and give a finite value; e.g. "1.5ms" or "inf" give def.
double CIni::Real(const std::string& section, const std::string& key, double def) const
{
    const std::string text = Text(section, key, "");
    if (text.empty())
        return def;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v) ? v : def;
}

// dladdr names the loaded file that contains address, and its folder is returned. A name without a
// slash, or a failed lookup, gives ".".
std::string ConfigDirectory(const void* address)
{
    if (const char* dir = std::getenv("VARNEL_SIM_CONFIG_DIR"); dir && *dir)
        return dir;
    Dl_info info{};
    if (dladdr(address, &info) && info.dli_fname) {
        std::string path = info.dli_fname;
        const size_t slash = path.rfind('/');
        return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    }
    return ".";
}

// --- the clock -----------------------------------------------------------------

double Now()
{
    CClock& c = Clock();
    return c.dBaseSim + (RealSeconds() - c.dBaseReal) * c.dScale;
}

// Rebases at the current simulated time so Now() does not jump. For example, at simulated 10 s,
// switching from scale 1 to 100 makes Now() read 110 one real second later. A scale that is not
// positive and finite becomes 1.
void SetTimeScale(double scale)
{
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 1;
    CClock& c = Clock();
    const double now = Now();
    c.dBaseReal = RealSeconds();
    c.dBaseSim = now;
    c.dScale = scale;
}

double TimeScale()
{
    return Clock().dScale;
}

CBench& Bench()
{
    static CBench bench;
    return bench;
}

// Deterministic: the same input always yields the same output, so a bit error at sample n repeats
// identically every time that sample is read.
uint64_t Mix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// --- playback ---------------------------------------------------------------------

uint32_t CPlayback::Value(int64_t n) const
{
    // Negative positions, an empty pass and a missing memory all read 0.
    if (n < 0 || nPassLength <= 0 || !pMemory)
        return 0;
    // Sample n is output at dStart + n / dRate; samples at or after the stop time read 0.
    if (dRate > 0 && dStart + static_cast<double>(n) / dRate >= dStop)
        return 0;
    // For example, with nPassLength 350, n = 720 is pass 2 at position 20 within the pass.
    const int64_t pass = n / nPassLength;
    if (nLoop > 0 && pass >= nLoop)
        return 0;
    const int64_t within = n % nPassLength;
    // Pieces are sorted by their cumulative nEnd, so upper_bound finds the first piece ending
    // after within.
    auto it =
        std::upper_bound(aPieces.begin(), aPieces.end(), within, [](int64_t w, const CPiece& p) { return w < p.nEnd; });
    if (it == aPieces.end())
        return 0;
    // For example, a piece of 100 samples × 3 ending at 300 starts at 0, and within = 250 maps to
    // sample nStart + 50.
    const int64_t pieceStart = it->nEnd - it->nCount * it->nRepeat;
    const int64_t index = it->nStart + (within - pieceStart) % it->nCount;
    if (index < 0 || index >= static_cast<int64_t>(pMemory->size()))
        return 0;
    return (*pMemory)[static_cast<size_t>(index)] & nMask;
}

// For example, 2 passes of 1000 samples at 1e6 end at dStart + 0.002 s. Endless runs, and runs
// without a rate, report 1e300.
double CPlayback::End() const
{
    if (nLoop <= 0 || dRate <= 0)
        return 1e300;
    return dStart + static_cast<double>(nLoop) * static_cast<double>(nPassLength) / dRate;
}

// Returns the newest run started at or before t, even one that has already stopped; Value then
// reads zeros past dStop.
const CPlayback* CSimOutputBoard::RunAt(double t) const
{
    for (auto it = aRuns.rbegin(); it != aRuns.rend(); ++it)
        if ((*it)->dStart <= t)
            return it->get();
    return nullptr;
}

// Input board i reads output board i; input boards beyond the last output board all read the last
// one. For example, with 3 outputs, input 5 maps to index 2.
int WiredOutput(int inputBoard)
{
    const int n = static_cast<int>(Bench().aOutputs.size());
    if (n == 0 || inputBoard < 1)
        return -1;
    return std::min(inputBoard, n) - 1;
}

// Unlike RunAt, this returns a shared_ptr, so a capture keeps its run alive after StartBoard drops
// it from aRuns.
std::shared_ptr<const CPlayback> WiredRunAt(int inputBoard, double t)
{
    const int o = WiredOutput(inputBoard);
    if (o < 0)
        return nullptr;
    const auto& runs = Bench().aOutputs[static_cast<size_t>(o)].aRuns;
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
        if ((*it)->dStart <= t)
            return *it;
    return nullptr;
}

uint32_t WireValue(const CPlayback* run, double x, uint32_t mask)
{
    const CWireFaults& f = Bench().faults;
    uint32_t v = 0;
    // The small tolerance lets a position such as 4.9999999 from floating-point arithmetic count
    // as sample 5. nDelay then shifts to an earlier output sample.
    const int64_t n = static_cast<int64_t>(std::floor(x + 1e-6)) - f.nDelay;
    if (run) {
        v = run->Value(n);
        if (f.nErrorPpm != 0) {
            const uint64_t h = Mix(f.nErrorSeed + static_cast<uint64_t>(n));
            // The low part of the hash decides an error with probability nErrorPpm per million.
            // The high 32 bits choose which bit flips within the mask width; e.g. mask 0xFF gives
            // width 8.
            if (h % 1000000u < f.nErrorPpm) {
                const int width = mask == 0 ? 1 : 32 - __builtin_clz(mask);
                v ^= 1u << ((h >> 32) % static_cast<uint64_t>(width));
            }
        }
    }
    // Inversion and stuck bits also apply to an idle wire, where no run exists and v starts at 0.
    v ^= f.nInvert;
    v &= ~f.nStuck0;
    v |= f.nStuck1;
    return v & mask;
}

bool NextTriggerPulse(int inputBoard, double t, double until, double* when, std::shared_ptr<const CPlayback>* run,
                      double* position)
{
    const int o = WiredOutput(inputBoard);
    if (o < 0)
        return false;
    bool found = false;
    for (const auto& r : Bench().aOutputs[static_cast<size_t>(o)].aRuns) {
        if (r->nPassLength <= 0 || r->dRate <= 0)
            continue;
        const double passTime = static_cast<double>(r->nPassLength) / r->dRate;
        // Finds the first pass start at or after t: p = ceil((t − dStart) / passTime). The
        // tolerance lets a pulse exactly at t count, and runs starting after t give p = 0.
        double p = std::ceil((t - r->dStart) / passTime - 1e-9);
        if (p < 0)
            p = 0;
        if (r->nLoop > 0 && p >= r->nLoop)
            continue;
        const double at = r->dStart + p * passTime;
        // Pulses at or after the run's stop, or later than until, are skipped. Across runs, the
        // earliest pulse wins.
        if (at >= r->dStop || at > until || (found && at >= *when))
            continue;
        found = true;
        *when = at;
        *run = r;
        *position = p * static_cast<double>(r->nPassLength);
    }
    return found;
}

} // namespace simbench
