#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/CTextLineFormat.h"
#include "resources/CStringTable.h"

using namespace varnel;

namespace {

// The line as the export's own formats give it through printf.
std::string Printf(bool timed, double seconds, uint32_t value)
{
    char line[CTextLineFormat::MaxLine];
    const int n = timed ? std::snprintf(line, sizeof line, CStringTable::Text(61295), seconds, value)
                        : std::snprintf(line, sizeof line, CStringTable::Text(61294), value);
    return std::string(line, size_t(n));
}

} // namespace

TEST(CTextLineFormat, GivesTheDigitsOfTheExportFormats)
{
    const uint32_t values[] = {0, 1, 9, 10, 2048, 99999, 1000000000, 4294967295u};
    const double times[] = {0.0, -0.0, 1e-9, -1e-8, 0.1, 2.5e-10, 4.9999999995e-10, 1.5e-9, 123.5, 0.000000012345,
                            -3.000000001, 1e15 + 0.5, 1e300,
                            // Exact halves of a nanosecond round to even; the
                            // largest times fit no 64-bit count of nanoseconds.
                            1.0 / 1024, 3.0 / 1024, -5.0 / 1024, 1.8e10, 2e10, 4.9e-324, 1e-300};
    for (uint32_t v : values) {
        char line[CTextLineFormat::MaxLine];
        EXPECT_EQ(std::string(line, CTextLineFormat::Value(line, v)), Printf(false, 0, v)) << v;
        for (double t : times)
            EXPECT_EQ(std::string(line, CTextLineFormat::TimedValue(line, t, v)), Printf(true, t, v)) << t;
    }
    // A time column summed line by line, as an export runs it.
    double t = -2e-9;
    for (int i = 0; i < 100000; ++i, t += 3.3 * 1e-9) {
        char line[CTextLineFormat::MaxLine];
        ASSERT_EQ(std::string(line, CTextLineFormat::TimedValue(line, t, uint32_t(i))), Printf(true, t, uint32_t(i)))
            << i;
    }
}
