#pragma once
// Decimal text of floating-point numbers, the same on every platform and in every locale: what
// std::from_chars and std::to_chars give, also where the standard library has no float
// conversions (the browser toolchain's libc++).
#include <charconv>
#include <string>

namespace sl {

// Reads a number at the start of [first, last) as std::from_chars does in its general format:
// an optional '-', digits with an optional '.' and exponent, or "inf", "infinity", "nan";
// correctly rounded. Leaves `value` untouched and says why when there is no number or it is
// out of the type's range.
std::from_chars_result readDecimal(const char* first, const char* last, float& value);
std::from_chars_result readDecimal(const char* first, const char* last, double& value);

// The shortest text that reads back as `value`, in fixed or scientific notation, whichever is
// shorter, as std::to_chars(value) writes it.
std::string writeDecimal(float value);

// The conversions above built only on the C library's locale-free parts: what they are where
// the standard library lacks float conversions, and what tests hold against it where it has
// them.
namespace portable {
std::from_chars_result readDecimal(const char* first, const char* last, float& value);
std::from_chars_result readDecimal(const char* first, const char* last, double& value);
std::string writeDecimal(float value);
}  // namespace portable

}  // namespace sl
