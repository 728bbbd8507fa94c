/*
 * Checks the portable decimal reader and writer against std::from_chars and std::to_chars, which
 * serve as the reference. Reading is compared over a table of awkward texts, by stopping point,
 * error and value bits. Writing is compared over special values and random bit patterns, and
 * finite floats must survive a trip through text unchanged. The last test repeats a few
 * conversions under a locale with a decimal comma, which must make no difference.
 */
#include "engine/core/Decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace sl::test {
namespace {

// What a reading gave: how far it read, its error and the value's bits (so NaNs and the sign
// of zero compare too).
template <class T>
std::string outcome(const std::string& text, std::from_chars_result r, T value) {
    // For example, "12abc" read as a float gives: read 2 of "12abc", 1094713344, the last number
    // being the bits of 12.0f.
    std::string s = "read " + std::to_string(r.ptr - text.data()) + " of \"" + text + "\", ";
    // Errors return before the value is looked at, so what a reader leaves in it after a failure
    // is not compared.
    if (r.ec == std::errc::invalid_argument) return s + "no number";
    if (r.ec == std::errc::result_out_of_range) return s + "out of range";
    if (std::isnan(value)) return s + (std::signbit(value) ? "-nan" : "nan");
    if constexpr (sizeof(T) == 4)
        return s + std::to_string(std::bit_cast<std::uint32_t>(value));
    else
        return s + std::to_string(std::bit_cast<std::uint64_t>(value));
}

// Runs both readers on the same text and compares their outcomes as strings, so a mismatch prints
// the text and both results.
template <class T>
void expectReadsAsStandard(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    // No text in kTexts reads as 7, so a reader that reports success without storing a value shows
    // up.
    T standard = 7, portable = 7;
    auto s = std::from_chars(first, last, standard);
    auto p = portable::readDecimal(first, last, portable);
    EXPECT_EQ(outcome(text, p, portable), outcome(text, s, standard));
}

// clang-format off
const char* const kTexts[] = {
    "0", "-0", "1", "-1", "0.5", ".5", "5.", "-.5", "1.25e3", "1.25E-3", "1e", "1e+", "1e-x",
    "2e+2", "+1", " 1", "", "-", ".", "-.", "e5", "0x1p3", "1.5.2", "3.14159265358979323846",
    "0.1", "0.2", "0.3", "16777217", "16777216.5", "1e38", "3.4028235e38", "3.4028236e38",
    "1e39", "1e308", "1e309", "1e-38", "1e-45", "1e-46", "1.4e-45", "1e-310", "1e-400",
    "5e-324", "2.4703282292062328e-324", "0.000000000000000000000000000000000000000000001",
    "123456789012345678901234567890", "1e1000000000000", "1e-1000000000000", "inf", "-inf",
    "INF", "Infinity", "infinit", "-INFINITY", "nan", "-nan", "NaN", "nan(123)", "nan(abc_9)x",
    "nan(", "nan(1 2)", "in", "na", "12abc", "  ", "1,5", "-1.5e-7", "100px", "240.5 300"};
// clang-format on

TEST(Decimals, ReadingWithoutTheStandardLibraryGivesItsResults) {
    // Both types are needed because their limits differ: "1e39" is out of range for a float but an
    // ordinary double.
    for (const char* text : kTexts) {
        expectReadsAsStandard<float>(text);
        expectReadsAsStandard<double>(text);
    }
}

TEST(Decimals, WritingWithoutTheStandardLibraryGivesItsText) {
    // clang-format off
    float special[] = {
        0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.5f, 1e10f, 1e-10f, 123456789.0f, 16777216.0f, 1e38f,
        3.4028235e38f, 1.17549435e-38f, 1.4e-45f, 1e-7f, 100.0f, 1234.5f, 0.001f, 9999999.0f,
        99999999.0f, 1e7f, 1e15f, 1e16f, 1e21f, 0.0001f, 0.00001f, std::nanf(""), INFINITY,
        -INFINITY, 29.5f};
    // clang-format on
    for (float f : special) {
        char text[32];
        // to_chars writes no terminating zero, so the string is built from the end pointer it
        // returns.
        auto r = std::to_chars(text, text + sizeof text, f);
        EXPECT_EQ(portable::writeDecimal(f), std::string(text, r.ptr));
    }
    // Floats of every magnitude, by their bits.
    std::mt19937 random(24);
    // The fixed seed gives the same bit patterns on each run, so a failure can be repeated.
    for (int i = 0; i < 200000; ++i) {
        float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Infinities stay in; random NaNs are left out, and the special values hold one NaN.
        if (std::isnan(f)) continue;
        char text[32];
        auto r = std::to_chars(text, text + sizeof text, f);
        // Asserted, so the loop stops at the first mismatch and does not print thousands.
        ASSERT_EQ(portable::writeDecimal(f), std::string(text, r.ptr)) << "bits " << i;
    }
}

TEST(Decimals, WrittenTextReadsBackToTheSameFloat) {
    std::mt19937 random(7);
    for (int i = 0; i < 100000; ++i) {
        float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Text does not carry the payload bits of a NaN, so the bit comparison below would not
        // hold for it.
        if (!std::isfinite(f)) continue;
        std::string text = portable::writeDecimal(f);
        float back = 0;
        auto r = portable::readDecimal(text.data(), text.data() + text.size(), back);
        // The reader must consume the whole text; stopping early could still give a plausible
        // number.
        ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
        // Comparing bits tells -0 from 0, which == would treat as equal.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(f)) << text;
    }
}

// A locale whose decimal point is a comma (made for the tests from the system's locale
// sources) changes what printf and strtod do; numbers in files and scripts must not change.
TEST(Decimals, TheProcessLocaleChangesNothing) {
    // Copied into a string, because a later setlocale call may overwrite the text behind the
    // returned pointer.
    std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ::setenv("LOCPATH", SLIDELOCK_TEST_LOCALES, 1);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    char plain[16];
    // A control: printf formatting must show the comma, or the test would pass without the locale
    // having had any effect.
    std::snprintf(plain, sizeof plain, "%.1f", 2.5);
    std::string written = portable::writeDecimal(1234.5f);
    std::string small = portable::writeDecimal(0.001f);
    float read = 0;
    std::string text = "2.75";
    auto r = portable::readDecimal(text.data(), text.data() + text.size(), read);
    // The results are collected first and checked after the old locale is back, so the checks
    // themselves run under the usual settings.
    std::setlocale(LC_NUMERIC, previous.c_str());
    ::unsetenv("LOCPATH");
    EXPECT_STREQ(plain, "2,5");  // the locale is in force
    EXPECT_EQ(written, "1234.5");
    EXPECT_EQ(small, "0.001");
    EXPECT_EQ(r.ptr, text.data() + text.size());
    EXPECT_EQ(read, 2.75f);
}

}  // namespace
}  // namespace sl::test
