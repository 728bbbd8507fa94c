#pragma once
// The number of kills a crash test makes: `fallback`, kept short for CI, or
// $SLIDELOCK_CRASH_ROUNDS for a long run.
#include <gtest/gtest.h>

#include <cstdlib>

namespace sl::test {

inline int killRounds(int fallback) {
    const char* text = std::getenv("SLIDELOCK_CRASH_ROUNDS");
    if (!text || !*text) return fallback;
    char* end = nullptr;
    long rounds = std::strtol(text, &end, 10);
    if (*end != '\0' || rounds < 1 || rounds > 1000000) {
        ADD_FAILURE() << "SLIDELOCK_CRASH_ROUNDS=" << text << " is not a count from 1 to 1000000";
        return fallback;
    }
    return static_cast<int>(rounds);
}

}  // namespace sl::test
