#pragma once
#include <cstdint>
#include <string>

namespace engine {

// How a locale groups the digits of whole numbers.
struct DigitGrouping {
    std::string separator = ",";  // UTF-8, may be more than one byte (a narrow no-break space)
    std::string sizes = "\3";     // group sizes from the right, as in C's localeconv: the last repeats

    bool operator==(const DigitGrouping&) const = default;
};

// Whole numbers as the "n0" number format writes them: grouped thousands, no decimals.
class NumberFormat {
public:
    // With the grouping of the user's locale (LC_ALL / LC_NUMERIC / LANG).
    static std::string N0(std::int64_t value);
    // A separator that is not UTF-8 (from a legacy-codeset locale) is written as ",".
    static std::string N0(std::int64_t value, const DigitGrouping& grouping);

    // The grouping of a named locale ("" = the user's). A locale the system lacks, or one without
    // grouping (C, POSIX), gives the invariant grouping: "," every 3 digits.
    static DigitGrouping ForLocale(const std::string& name);
    static DigitGrouping Current();
};

}  // namespace engine
