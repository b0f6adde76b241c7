/*
 * Checks the printing of whole numbers with separators between digit groups, first with groupings
 * written by hand and then with groupings looked up by locale name. The hand-written English
 * grouping doubles as the expected fallback in the locale tests.
 */
#include <climits>
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/ui/NumberFormat.h"

namespace {

using engine::DigitGrouping;
using engine::NumberFormat;

struct N0Case {
    std::int64_t value;
    DigitGrouping grouping;
    const char* text;
};

class N0 : public ::testing::TestWithParam<N0Case> {};

TEST_P(N0, GroupsThousandsWithoutDecimals) {
    EXPECT_EQ(NumberFormat::N0(GetParam().value, GetParam().grouping), GetParam().text);
}

// The second field holds group sizes as byte values, counted from the right, and the last one
// repeats: "\3" means threes throughout.
const DigitGrouping English{",", "\3"};
const DigitGrouping German{".", "\3"};
const DigitGrouping French{"\u202f", "\3"};
// Three digits first, then twos: 12345678 becomes 1,23,45,678.
const DigitGrouping Indian{",", "\3\2"};
// In the C locale convention CHAR_MAX as a size means no further grouping, so the comma goes
// unused.
const DigitGrouping None{",", std::string(1, CHAR_MAX)};
const DigitGrouping Latin1{"\xa0", "\3"};  // fr_FR.ISO-8859-1's no-break space, not UTF-8

// INT64_MIN is here because its magnitude does not fit in an int64. The Latin1 case expects
// commas: a separator that is not valid UTF-8 must not reach the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, N0,
    ::testing::Values(N0Case{1234, English, "1,234"}, N0Case{0, English, "0"}, N0Case{999, English, "999"},
                      N0Case{1000, English, "1,000"}, N0Case{-1234567, English, "-1,234,567"},
                      N0Case{INT64_MIN, English, "-9,223,372,036,854,775,808"}, N0Case{1234, German, "1.234"},
                      N0Case{1234567, French, "1\u202f234\u202f567"}, N0Case{12345678, Indian, "1,23,45,678"},
                      N0Case{12345678, None, "12345678"}, N0Case{1234567, Latin1, "1,234,567"}));

// The machine may lack every named locale; what it has not, and C / POSIX, fall back to the invariant grouping.
TEST(NumberFormatLocale, MissingOrUngroupedLocalesFallBackToCommasEveryThreeDigits) {
    for (const char* name : {"C", "POSIX", "xx_NOWHERE.UTF-8"}) {
        const DigitGrouping g = NumberFormat::ForLocale(name);
        EXPECT_EQ(g, English) << name;
        EXPECT_EQ(NumberFormat::N0(1234, g), "1,234") << name;
    }
}

TEST(NumberFormatLocale, InstalledLocalesGiveTheirOwnSeparator) {
    const DigitGrouping de = NumberFormat::ForLocale("de_DE.UTF-8");
    // A missing locale yields the fallback, which equals English, so equality here means there is
    // nothing to test.
    if (de == English) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    EXPECT_EQ(NumberFormat::N0(1234, de), "1.234");
}

}  // namespace
