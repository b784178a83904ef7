/*
 * Checks the formatting of times and frequencies with a unit prefix, parsing a typed position as a
 * whole sample index or as a time divided by the sample period, and the readout for two cursors.
 */
#include "views/CTimeValue.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(CTimeValue, TimesAndFrequenciesWithTheirUnits)
{
    EXPECT_EQ(CTimeValue::Seconds(10e-6), "10.00 us");
    EXPECT_EQ(CTimeValue::Seconds(-2.5e-3), "-2.500 ms");
    EXPECT_EQ(CTimeValue::Seconds(0), "0 s");
    // 999.96 ns rounds to 1000.0 ns, so the unit steps up to us and shows 1.000.
    EXPECT_EQ(CTimeValue::Seconds(999.96e-9), "1.000 us"); // rounding carries
    EXPECT_EQ(CTimeValue::Seconds(1234.0), "1234.0 s");
    EXPECT_EQ(CTimeValue::Hertz(1e5), "100.0 kHz");
    EXPECT_EQ(CTimeValue::Hertz(1e9), "1.000 GHz");
    EXPECT_EQ(CTimeValue::Hertz(0.5), "500.0 mHz");
}

TEST(CTimeValue, ParsePositionReadsSamplesAndTimes)
{
    struct Case {
        const char* text;
        double period;
        std::optional<long long> samples;
    };
    // A time is divided by the period: 1.5 us / 10 ns = 150 and 3 ms / 1 us = 3000. The micro sign
    // is accepted as UTF-8. 100 s / 1 ns = 1e11 exceeds the sample range.
    const Case cases[] = {
        {"1234", 0, 1234},
        {" -20 ", 1e-8, -20},
        {"1.5 us", 1e-8, 150},
        {"3ms", 1e-6, 3000},
        {"2 S", 0.5, 4},
        {"10ns", 1e-8, 1},
        {"7 \xC2\xB5s", 1e-6, 7},
        {"1.5", 1e-8, std::nullopt}, // a sample index is whole
        {"1 us", 0, std::nullopt},   // no time base
        {"5 parsecs", 1e-8, std::nullopt},
        {"", 1e-8, std::nullopt},
        {"us", 1e-8, std::nullopt},
        {"1e12", 0, std::nullopt}, // beyond the sample range
        {"100 s", 1e-9, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTimeValue::ParsePosition(c.text, c.period), c.samples) << c.text;
}

TEST(CTimeValue, CursorReadoutGivesSamplesTimeAndFrequency)
{
    // Δ is B - A and the time is Δ times the period. The frequency comes from the time's
    // magnitude, so Δ -40 at 1 us gives 25.00 kHz. A zero Δ drops the frequency, and a zero period
    // drops both time and frequency.
    EXPECT_EQ(CTimeValue::CursorReadout(100, 1100, 1e-8),
              "A 100  B 1100  \xCE\x94 1000  10.00 us  1/\xCE\x94t 100.0 kHz");
    EXPECT_EQ(CTimeValue::CursorReadout(50, 10, 1e-6), "A 50  B 10  \xCE\x94 -40  -40.00 us  1/\xCE\x94t 25.00 kHz");
    EXPECT_EQ(CTimeValue::CursorReadout(5, 5, 1e-6), "A 5  B 5  \xCE\x94 0  0 s");
    EXPECT_EQ(CTimeValue::CursorReadout(0, 16, 0), "A 0  B 16  \xCE\x94 16");
}

} // namespace
} // namespace varnel
