/*
 * Each case writes one SVG into a temporary content folder, loads it through Resources and
 * compares the sprite's rectangle with the expected size.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/Resources.h"
#include "tests/engine/store/TestFolders.h"

namespace sl::test {
namespace {

// A sprite is as large as its SVG says on the root tag: width and height, else the viewBox.
TEST(SpriteSize, ComesFromTheRootTag) {
    struct Case {
        const char* name;
        const char* svg;
        float width, height;
    };
    // Width and height count only as a pair of usable numbers. With height 40 but no width of its
    // own, the stroke-width case takes 64 by 32 from the viewBox; without a usable viewBox the
    // size is 100 by 100.
    const Case cases[] = {
        {"width and height", R"(<svg width="240" height="160" viewBox="0 0 24 16">)", 240, 160},
        {"units after the number", R"(<svg width="240px" height="160px">)", 240, 160},
        {"spaces and single quotes", "<svg\n  width = '12.5'\theight='7'>", 12.5f, 7},
        {"viewBox with spaces", R"(<svg viewBox="0 0 300 200">)", 300, 200},
        {"viewBox with commas", R"(<svg viewBox="-5,-5, 30,20">)", 30, 20},
        {"zero width falls back to the viewBox", R"(<svg width="0" height="9" viewBox="0 0 8 6">)",
         8, 6},
        {"stroke-width is not width", R"(<svg stroke-width="3" height="40" viewBox="0 0 64 32">)",
         64, 32},
        {"attributes of inner tags do not count",
         R"(<svg viewBox="0 0 50 60"><rect width="5" height="5"/></svg>)", 50, 60},
        {"a broken viewBox gives the default", R"(<svg viewBox="0 0 wide">)", 100, 100},
        {"no svg tag gives the default", R"(<rect width="5" height="5"/>)", 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and a new Resources for each case keep a sprite loaded earlier under the
        // same name "s" from answering.
        TempFolder content;
        std::filesystem::create_directory(content.path() / "sprites");
        // The closing tag is added even where the case already has one or has no svg tag, so the
        // size must be readable from text that is not well-formed XML.
        writeAll(content.path() / "sprites" / "s.svg",
                 std::string("<?xml version=\"1.0\"?>\n") + c.svg + "</svg>\n");
        Resources resources(content.path());
        const Sprite* sprite = resources.loadSprite("s");
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->rect.width, c.width);
        EXPECT_EQ(sprite->rect.height, c.height);
    }
}

}  // namespace
}  // namespace sl::test
