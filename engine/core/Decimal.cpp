/*
 * Reads and writes decimal numbers independently of the C locale, through std::from_chars and
 * std::to_chars where the library has them, otherwise through the portable versions. The portable
 * reader rewrites its input as whole digits and a power of ten before handing it to strtof or
 * strtod. The portable writer tries growing digit counts until one reads back as the same float,
 * then picks the shorter of plain and scientific notation.
 */
#include "engine/core/Decimal.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace sl {
namespace portable {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether [p, last) starts with `word`, ignoring case.
bool startsWith(const char* p, const char* last, std::string_view word) {
    if (last - p < static_cast<std::ptrdiff_t>(word.size())) return false;
    for (char w : word) {
        char c = *p++;
        // Only the text is folded, so `word` must be given in lower case.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != w) return false;
    }
    return true;
}

// The unnamed second parameter only selects the overload, so read() can pass T() and get the C
// function for its type.
float convert(const char* text, float) {
    return std::strtof(text, nullptr);
}
double convert(const char* text, double) {
    return std::strtod(text, nullptr);
}

template <class T>
std::from_chars_result read(const char* first, const char* last, T& value) {
    const char* p = first;
    bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (startsWith(p, last, "inf")) {
        // "infinit" matches just the short form: 3 characters are taken and the rest is left
        // unread.
        p += startsWith(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (startsWith(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (isDigit(*q) || *q == '_' || (*q >= 'a' && *q <= 'z') ||
                                 (*q >= 'A' && *q <= 'Z')))
                ++q;
            // Without a closing bracket the read ends right after "nan".
            if (q != last && *q == ')') p = q + 1;
        }
        value =
            negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {p, std::errc()};
    }
    // The number as whole digits times a power of ten: the C library then reads it with no
    // decimal point, the one character of a number that depends on the locale.
    std::string digits = negative ? "-" : "";
    long long exponent = 0;
    const char* whole = p;
    while (p != last && isDigit(*p)) digits += *p++;
    bool anyDigit = p != whole;
    if (p != last && *p == '.') {
        const char* fraction = ++p;
        // Each fraction digit joins the whole digits and lowers the exponent by one: "12.34e5"
        // gives digits "1234" and exponent -2, then +5 makes 3, so the text converted is "1234e3".
        for (; p != last && isDigit(*p); ++p, --exponent) digits += *p;
        anyDigit = anyDigit || p != fraction;
    }
    // "5." and ".5" pass, but "." or "-" alone fails with `value` untouched.
    if (!anyDigit) return {first, std::errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        // Looks ahead with q and moves p only once a digit is found, so "2e+" reads as 2 and stops
        // at the "e".
        const char* q = p + 1;
        bool negativeExponent = q != last && *q == '-';
        if (q != last && (*q == '-' || *q == '+')) ++q;
        if (q != last && isDigit(*q)) {
            // Far past any float's range either way, and far from overflowing the sum.
            constexpr long long kLimit = 1'000'000'000;
            long long e = 0;
            for (; q != last && isDigit(*q); ++q) e = std::min(e * 10 + (*q - '0'), kLimit);
            exponent += negativeExponent ? -e : e;
            p = q;
        }
    }
    std::string text = digits + "e" + std::to_string(exponent);
    errno = 0;
    T read = convert(text.c_str(), T());
    // ERANGE can also come with a subnormal result, which is still usable; only a collapse to zero
    // or infinity is refused, and `value` then keeps its old content.
    if (errno == ERANGE && (read == 0 || std::isinf(read)))
        return {p, std::errc::result_out_of_range};
    value = read;
    return {p, std::errc()};
}

}  // namespace

std::from_chars_result readDecimal(const char* first, const char* last, float& value) {
    return read(first, last, value);
}
std::from_chars_result readDecimal(const char* first, const char* last, double& value) {
    return read(first, last, value);
}

std::string writeDecimal(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    double magnitude = std::fabs(static_cast<double>(value));
    // The fewest significant digits that read back as the same float; printf rounds
    // correctly, so each count's candidate is the nearest decimal of that length.
    std::string digits;
    int exponent = 0;
    // max_digits10 digits always read back as the same float, so the last round at the latest
    // leaves a correct result in `digits` and `exponent`.
    for (int count = 1; count <= std::numeric_limits<float>::max_digits10; ++count) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*e", count - 1, magnitude);
        digits.clear();
        const char* p = text;
        // Keeping digits alone also drops the decimal point, whatever character the locale prints
        // for it.
        for (; *p != 'e'; ++p)
            if (isDigit(*p)) digits += *p;
        exponent = std::atoi(p + 1);
        // The digits are read as a whole number, so the exponent shrinks by count - 1: 0.15 prints
        // as "1.5e-01" and is checked as "15e-2".
        std::string check = digits + "e" + std::to_string(exponent - count + 1);
        if (std::strtof(check.c_str(), nullptr) == std::fabs(value)) break;
    }
    int count = static_cast<int>(digits.size());
    std::string scientific = digits.substr(0, 1);
    if (count > 1) scientific += "." + digits.substr(1);
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    scientific += exponentText;
    std::string fixed;
    if (exponent >= count - 1) {
        // A whole number: its exact digits, as the standard library writes them.
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", magnitude);
        fixed = text;
    } else if (exponent >= 0) {
        // 12.5 has digits "125" and exponent 1, so two digits go before the point.
        fixed = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    } else {
        // 0.0015 has digits "15" and exponent -3, so two zeros follow the point.
        fixed = "0." + std::string(-exponent - 1, '0') + digits;
    }
    // A tie goes to plain notation: 10000 stays as it is against "1e+04", while 100000 becomes
    // "1e+05".
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace portable

#if defined(__cpp_lib_to_chars) && !defined(SLIDELOCK_PORTABLE_DECIMALS)
std::from_chars_result readDecimal(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result readDecimal(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::string writeDecimal(float value) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the end comes from result.ptr.
    return std::string(text, result.ptr);
}
#else
std::from_chars_result readDecimal(const char* first, const char* last, float& value) {
    return portable::readDecimal(first, last, value);
}
std::from_chars_result readDecimal(const char* first, const char* last, double& value) {
    return portable::readDecimal(first, last, value);
}
std::string writeDecimal(float value) {
    return portable::writeDecimal(value);
}
#endif

}  // namespace sl
