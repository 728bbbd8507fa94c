#pragma once
// A property every fuzz input must keep: a report and an abort, which libFuzzer keeps as a crash.
#include <cstdio>
#include <cstdlib>

inline void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}
