#include "engine/backend/sdl/SvgTextures.h"

#include <gtest/gtest.h>

#include <string>

namespace sl::test {
namespace {

// A raster of another size is the same SVG with the root tag's size replaced and stretched to
// fit; nothing else in the file changes.
TEST(SvgResize, ReplacesTheRootSizeOnly) {
    struct Case {
        const char* name;
        const char* svg;
        const char* expected;
    };
    const Case cases[] = {
        {"size and viewBox",
         R"(<svg width="10" height="20" viewBox="0 0 10 20"><rect width="4" height="4"/></svg>)",
         R"(<svg viewBox="0 0 10 20" width="30" height="60" preserveAspectRatio="none">)"
         R"(<rect width="4" height="4"/></svg>)"},
        {"single quotes, an aspect ratio, and stroke-width kept",
         "<svg stroke-width='3' width='10' preserveAspectRatio='xMidYMid' height = '20'></svg>",
         R"(<svg stroke-width='3' viewBox="0 0 10.000000 20.000000" width="30" height="60" )"
         R"(preserveAspectRatio="none"></svg>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SvgTextures::resized(c.svg, 30, 60, {10, 20}), c.expected);
    }
}

}  // namespace
}  // namespace sl::test
