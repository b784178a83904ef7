/*
 * Formats times and frequencies with SI prefixes and parses typed positions. Seconds and Hertz
 * share WithPrefix; each passes its own prefix table and the index of its unprefixed entry as the
 * starting point. ParsePosition reads a number with from_chars and then an optional unit, and
 * converts a time into a sample count using the period. CursorReadout combines both formatters.
 */
#include "views/CTimeValue.h"

#include "platform/Format.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace varnel {

namespace {

// value scaled by powers of 1000 into [1, 1000) with the unit's prefix.
std::string WithPrefix(double value, const char* const prefixes[], int count, int first, const char* unit)
{
    // Zero, infinities and NaN all print as "0" with the bare unit and no prefix.
    if (value == 0 || !std::isfinite(value))
        return Format("0 %s", unit);
    double v = std::fabs(value);
    int k = first;
    // Scaling starts at the unprefixed entry: 2500 Hz becomes 2.5 with "k". A value beyond the
    // last prefix stays above 1000 and prints more digits.
    while (v >= 1000.0 && k + 1 < count) {
        v /= 1000.0;
        ++k;
    }
    // A value too small for the first prefix stays below 1.
    while (v < 1.0 && k > 0) {
        v *= 1000.0;
        --k;
    }
    // Rounding may carry into the next prefix (999.95 -> 1000).
    if (v >= 999.95 && k + 1 < count) {
        v /= 1000.0;
        ++k;
    }
    // Four significant digits, counted after rounding (99.996 -> 100.0).
    int decimals = v >= 100 ? 1 : v >= 10 ? 2 : 3;
    // With v 9.9996, three decimals round to 10.000, which is five digits. round(9999.6) is 10000,
    // so decimals drops to 2 and the text is "10.00".
    if (decimals > 1 && std::round(v * std::pow(10.0, decimals)) >= std::pow(10.0, 4))
        --decimals;
    // The magnitude is formatted and the sign is put in front separately.
    return Format("%s%.*f %s%s", value < 0 ? "-" : "", decimals, v, prefixes[k], unit);
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::string CTimeValue::Seconds(double seconds)
{
    static const char* const kPrefixes[] = {"p", "n", "u", "m", ""};
    return WithPrefix(seconds, kPrefixes, 5, 4, "s");
}

std::string CTimeValue::Hertz(double hertz)
{
    static const char* const kPrefixes[] = {"m", "", "k", "M", "G"};
    return WithPrefix(hertz, kPrefixes, 5, 1, "Hz");
}

std::optional<long long> CTimeValue::ParsePosition(std::string_view text, double period)
{
    text = Trim(text);
    double number = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that is not part of the number, so ptr marks where
    // the unit begins. It accepts no leading '+'.
    const auto [ptr, ec] = std::from_chars(begin, end, number);
    if (ec != std::errc() || !std::isfinite(number))
        return std::nullopt;
    // The unit may follow the number with or without blanks: "3ms" and "3 ms" read the same.
    const std::string_view unit = Trim(std::string_view(ptr, static_cast<size_t>(end - ptr)));
    double samples = number;
    if (unit.empty()) {
        // Without a unit the number is a sample index, so "12.5" is refused.
        if (number != std::floor(number))
            return std::nullopt; // a sample index is whole
    } else {
        struct Unit {
            std::string_view name;
            double seconds;
        };
        static const Unit kUnits[] = {{"s", 1.0}, {"ms", 1e-3}, {"us", 1e-6}, {"\xC2\xB5s", 1e-6}, {"ns", 1e-9}};
        const Unit* found = nullptr;
        // Only the typed text is lowercased, so "MS" and "Ms" match the "ms" entry.
        for (const Unit& u : kUnits)
            if (unit.size() == u.name.size() &&
                std::equal(unit.begin(), unit.end(), u.name.begin(), [](char a, char b) {
                    return static_cast<char>(std::tolower(static_cast<unsigned char>(a))) == b;
                }))
                found = &u;
        if (!found || period <= 0)
            return std::nullopt;
        // With "1.5 us" and a period of 1e-8 s, 1.5e-6 / 1e-8 gives 150 samples, rounded to the
        // nearest whole sample.
        samples = std::round(number * found->seconds / period);
    }
    // Both whole indexes and converted times must fit in an int, so "3000000000" is refused.
    if (samples < double(INT_MIN) || samples > double(INT_MAX))
        return std::nullopt;
    return static_cast<long long>(samples);
}

std::string CTimeValue::CursorReadout(long long a, long long b, double period)
{
    // d is negative when B lies left of A. The time keeps that sign, and the frequency uses its
    // magnitude.
    const long long d = b - a;
    std::string text = Format("A %lld  B %lld  \xCE\x94 %lld", a, b, d);
    if (period > 0) {
        const double t = double(d) * period;
        text += "  " + Seconds(t);
        // A zero distance would divide by zero, so the frequency is left out. With d 100 and a
        // period of 1e-8 s the readout shows "1.000 us" and "1.000 MHz".
        if (d != 0)
            text += "  1/\xCE\x94t " + Hertz(1.0 / std::fabs(t));
    }
    return text;
}

} // namespace varnel
