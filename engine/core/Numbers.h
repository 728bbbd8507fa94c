#pragma once
// Numbers read from text a user or a file supplied: the whole text must be the number, it must
// be finite (NaN and infinities pass every comparison-based range check the wrong way) and it
// must lie within its bounds. The bounds print as people write them, "0 to 10,000,000".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sl {

// A decimal such as "1.5", "-2" or "1e3".
std::optional<double> decimalIn(std::string_view text, double lo, double hi);
// A whole decimal number, optionally signed.
std::optional<long long> wholeIn(std::string_view text, long long lo, long long hi);
// A whole decimal number without a sign, up to 2^64 - 1.
std::optional<std::uint64_t> unsignedWhole(std::string_view text);

// Whether `value` is finite and within [lo, hi].
bool finiteIn(double value, double lo, double hi);

// "10,000,000", "-2,147,483,648", "0.5": digits grouped by thousands, no trailing zeros.
std::string readableNumber(double value);
// "LO to HI" in readable numbers.
std::string readableRange(double lo, double hi);

}  // namespace sl
