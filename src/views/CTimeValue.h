#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace varnel {

// Sample positions as texts a user reads and types: times with a unit
// ("1.5 us", "20 ms"), frequencies, and the readout of two cursors.
class CTimeValue {
public:
    // A time in seconds with 4 significant digits and the unit that keeps
    // the number between 1 and 1000: "10.00 us", "-2.500 ms", "0 s".
    static std::string Seconds(double seconds);
    // A frequency with 4 significant digits: "100.0 kHz", "1.000 GHz".
    static std::string Hertz(double hertz);
    // The position typed into Go to: a sample index ("1234", "-20") or, with
    // a sample period in seconds above 0, a time from the trigger sample with
    // a unit of s, ms, us (or µs) or ns ("1.5 us", "3ms"), rounded to the
    // nearest sample. nullopt for anything else, a time without a period, or
    // a position beyond the int range.
    static std::optional<long long> ParsePosition(std::string_view text, double period);
    // The readout of cursors at samples a and b: the samples between them
    // and, with a period, the time and its inverse.
    static std::string CursorReadout(long long a, long long b, double period);
};

} // namespace varnel
