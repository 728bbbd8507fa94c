/*
 * Reads numbers strictly from text and prints them for people. The readers share one pattern:
 * convert, require that the conversion used the whole text, then test the bounds where there are
 * some; a failure gives nullopt without saying which check failed. The printer works on the
 * characters of a fixed six-decimal form, trimming and grouping them as text.
 */
#include "engine/core/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "engine/core/Decimal.h"

namespace sl {
namespace {
template <class T>
std::optional<T> parseWhole(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text and overflow set ec; "12abc" converts to 12 but leaves end short of the text, so
    // it fails too.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
}  // namespace

bool finiteIn(double value, double lo, double hi) {
    return std::isfinite(value) && value >= lo && value <= hi;
}

std::optional<double> decimalIn(std::string_view text, double lo, double hi) {
    double value = 0;
    auto [end, ec] = readDecimal(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !finiteIn(value, lo, hi))
        return std::nullopt;
    return value;
}

std::optional<long long> wholeIn(std::string_view text, long long lo, long long hi) {
    std::optional<long long> value = parseWhole<long long>(text);
    if (!value || *value < lo || *value > hi) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> unsignedWhole(std::string_view text) {
    return parseWhole<std::uint64_t>(text);
}

std::string readableNumber(double value) {
    if (!std::isfinite(value)) return value != value ? "nan" : value < 0 ? "-inf" : "inf";
    // Beyond 15 digits a whole number no longer says anything a reader can check.
    if (std::fabs(value) >= 1e15) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3g", value);
        return text;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%.6f", std::fabs(value));
    std::string digits(text);
    std::size_t point = digits.find('.');
    std::string fraction = digits.substr(point + 1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string whole = digits.substr(0, point);
    std::string grouped;
    // A comma goes where a multiple of three digits remains: in "1234567" before i = 1 (six left)
    // and i = 4 (three left), giving 1,234,567.
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
        grouped += whole[i];
    }
    // A tiny negative such as -0.0000001 has become 0.000000 by now and must print as 0, not -0.
    bool negative = value < 0 && (grouped != "0" || !fraction.empty());
    return (negative ? "-" : "") + grouped + (fraction.empty() ? "" : "." + fraction);
}

std::string readableRange(double lo, double hi) {
    return readableNumber(lo) + " to " + readableNumber(hi);
}

}  // namespace sl
