/*
 * Checks that Image and SpriteRenderer keep a sprite assigned by code, and that a path matching no
 * sprite yields null and a logged error. The test writes a tiny content folder with one two-sprite
 * sheet, then loads a scene from text on top of it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

TEST(SpriteSlots, ASheetSpriteSetByCodeStaysAndAPathThatNamesNothingIsAnError) {
    TempDir content;
    std::filesystem::create_directories(content.path() / "sprites");
    // The unnamed stream closes at the end of the statement, so the file is complete on disk
    // before Play is built on the folder.
    std::ofstream(content.path() / "build.json") << R"({"scenes": []})";
    std::ofstream(content.path() / "sprites" / "sheet.json")
        << R"({"texture": "sheet", "sprites": [{"name": "a", "rect": [0, 0, 10, 10]},
                                               {"name": "b", "rect": [10, 0, 10, 10]}]})";
    PlayOptions o;
    o.contentDir = content.path();
    Play play(o);
    play.loadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
        {"name": "part", "components": [{"type": "SpriteRenderer"}]}]})");
    // The second sprite is used so that falling back to the sheet's first one would show.
    const Sprite* b = Resources::sprites("sheet").at(1);
    auto& image = play.component<Image>("Canvas/icon");
    auto& part = play.component<SpriteRenderer>("part");
    image.setSprite(b);
    part.setSprite(b);
    EXPECT_EQ(image.sprite(), b);
    EXPECT_EQ(part.sprite(), b);
    EXPECT_TRUE(play.log().errors().empty());

    part.spritePath = "nothing/here";
    EXPECT_EQ(part.sprite(), nullptr);
    // Asked twice on purpose: the single error below shows that a failed lookup is not reported on
    // every call.
    EXPECT_EQ(part.sprite(), nullptr);
    ASSERT_EQ(play.log().errors().size(), 1u);
    EXPECT_EQ(play.log().errors()[0], "part: SpriteRenderer: no sprite \"nothing/here\"");
}

}  // namespace
}  // namespace sl::test
