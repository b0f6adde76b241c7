#include "engine/ui/NumberFormat.h"

#include <langinfo.h>
#include <locale.h>
#include <climits>

namespace engine {

namespace {
// A locale in a legacy codeset (fr_FR.ISO-8859-1) gives its no-break space as one byte that the
// UTF-8 text drawing cannot show; such a separator is not used.
bool IsUtf8(const char* s) {
    for (auto* p = reinterpret_cast<const unsigned char*>(s); *p;) {
        const int extra = *p < 0x80 ? 0 : (*p >> 5) == 0x6 ? 1 : (*p >> 4) == 0xe ? 2 : (*p >> 3) == 0x1e ? 3 : -1;
        if (extra < 0) return false;
        ++p;
        for (int i = 0; i < extra; ++i, ++p)
            if ((*p >> 6) != 0x2) return false;
    }
    return true;
}
}  // namespace

DigitGrouping NumberFormat::ForLocale(const std::string& name) {
    DigitGrouping g;
#ifndef GROUPING
    // A C library without locale data (the web build's) has no grouping to give.
    (void)name;
    return g;
#else
    locale_t loc = newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(0));
    if (!loc) return g;
    const char* sep = nl_langinfo_l(THOUSEP, loc);
    const char* sizes = nl_langinfo_l(GROUPING, loc);
    if (sep && *sep && sizes && *sizes && *sizes != CHAR_MAX) {
        g.separator = sep;
        g.sizes = sizes;
    }
    freelocale(loc);
    return g;
#endif
}

DigitGrouping NumberFormat::Current() { return ForLocale(""); }

std::string NumberFormat::N0(std::int64_t value) { return N0(value, Current()); }

std::string NumberFormat::N0(std::int64_t value, const DigitGrouping& given) {
    const DigitGrouping grouping = IsUtf8(given.separator.c_str()) ? given : DigitGrouping{",", given.sizes};
    // Digits of the magnitude, without overflow at the most negative value.
    std::uint64_t magnitude = value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude);

    std::string out;
    std::size_t end = digits.size();
    std::size_t group = 0;
    std::string tail;
    while (end > 0) {
        const int size = group < grouping.sizes.size()
                             ? static_cast<unsigned char>(grouping.sizes[group])
                             : (grouping.sizes.empty() ? 0 : static_cast<unsigned char>(grouping.sizes.back()));
        if (size <= 0 || size == CHAR_MAX || static_cast<std::size_t>(size) >= end) {
            tail = digits.substr(0, end) + tail;
            break;
        }
        tail = grouping.separator +
               digits.substr(end - static_cast<std::size_t>(size), static_cast<std::size_t>(size)) + tail;
        end -= static_cast<std::size_t>(size);
        ++group;
    }
    out = (value < 0 ? "-" : "") + tail;
    return out;
}

}  // namespace engine
