#pragma once
// Checks of command-line values made on the text as given, before it is converted: a decimal
// must be finite (CLI11's own range check lets NaN through), a whole number must fit without
// wrapping or clamping, and no value may be empty.
#include <CLI/CLI.hpp>

CLI::Validator finiteRange(double lo, double hi);
CLI::Validator wholeRange(long long lo, long long hi);
// 0 to 2^64 - 1, no sign.
CLI::Validator seedValue();
CLI::Validator notEmpty();
