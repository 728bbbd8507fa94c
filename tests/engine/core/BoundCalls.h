#pragma once
// The scene of tests/fixtures/bound_calls.json, which the tests of ids, handles, events and
// bound calls play on: a button "Canvas/Ping" bound to the probe on "panel" in the scene file,
// and a probe "listener" for code to bind to.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/Play.h"

namespace sl::test {

inline std::string boundCalls() {
    std::ifstream in(std::string(SLIDELOCK_FIXTURES_DIR) + "/bound_calls.json");
    if (!in) ADD_FAILURE() << "cannot open the fixture bound_calls.json";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The harness with that scene loaded.
class BoundCallsPlay : public Play {
  public:
    BoundCallsPlay() { loadText(boundCalls()); }
};

}  // namespace sl::test
