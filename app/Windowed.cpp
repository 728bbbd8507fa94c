#include <cstdio>

#include "app/Runs.h"

int runWindowed(const Options& o) {
    std::fprintf(stderr, "this build has no window support yet; running headless\n");
    return runHeadless(o);
}
