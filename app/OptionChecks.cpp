/*
 * Builds CLI11 validators that judge an option's text and answer with an empty string to accept it
 * or a message to refuse it. The range wording is made once, when the validator is built, and
 * copied into the lambda, so a validator stays usable after the function that made it returns.
 */
#include "app/OptionChecks.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Numbers.h"

namespace {
std::string got(const std::string& text) {
    return ", got \"" + sl::excerpt(text) + "\"";
}
}  // namespace

CLI::Validator finiteRange(double lo, double hi) {
    std::string range = sl::readableRange(lo, hi);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            if (sl::decimalIn(text, lo, hi)) return {};
            return "expected a number from " + range + got(text);
        },
        "NUMBER in " + range);
}

CLI::Validator wholeRange(long long lo, long long hi) {
    // The bounds become doubles only for the wording, which may round beyond 2^53; the check
    // itself compares with the exact integers.
    std::string range = sl::readableRange(static_cast<double>(lo), static_cast<double>(hi));
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            if (sl::wholeIn(text, lo, hi)) return {};
            return "expected a whole number from " + range + got(text);
        },
        "INT in " + range);
}

CLI::Validator seedValue() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (sl::unsignedWhole(text)) return {};
            return "expected a whole number from 0 to 18446744073709551615" + got(text);
        },
        "UINT64");
}

CLI::Validator notEmpty() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return text.empty() ? "expected a value, got an empty one" : "";
        },
        "");
}
