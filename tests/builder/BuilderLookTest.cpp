// Build mode's look: its buttons are the game's shared glossy frame, as the menus' are.
#include <gtest/gtest.h>

#include "engine/content/BuildList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/DrawFrame.h"
#include "engine/ui/RectTransform.h"
#include "tests/builder/BuilderPlay.h"
#include "tests/support/Drawn.h"

namespace sl::test {
namespace {

constexpr const char* kFrame = "ui/button";

// Every button of every scene's build mode, shown or not (the pop-up's answers, the reticle
// button, the tile every list copies), and the equip marks under the lists, are the shared
// frame; only the round build button keeps the gun screen's round look.
TEST(BuilderLook, EveryButtonOfBuildModeIsTheSharedFrame) {
    Play play;
    int scenesWithABuilder = 0;
    for (const std::string& scene : play.engine().buildList().scenes()) {
        play.load(scene);
        GameObject* builder = play.find("Build Controller");
        if (!builder) continue;
        SCOPED_TRACE(scene);
        ++scenesWithABuilder;
        std::vector<Image*> framed;
        std::vector<Button*> buttons;
        builder->getComponentsInChildren(buttons, true);
        for (Button* b : buttons)
            if (b->gameObject().name() != "Finish Button")
                framed.push_back(b->gameObject().getComponent<Image>());
        std::vector<Image*> images;
        builder->getComponentsInChildren(images, true);
        for (Image* i : images)
            if (i->gameObject().name() == "Equipped" || i->gameObject().name() == "Equip Button")
                framed.push_back(i);
        EXPECT_GT(framed.size(), 10u);
        for (Image* i : framed) {
            ASSERT_TRUE(i);
            EXPECT_EQ(i->spritePath, kFrame) << i->gameObject().path();
            EXPECT_GT(i->border, 0) << i->gameObject().path() << " stretches its round ends";
        }
    }
    EXPECT_GE(scenesWithABuilder, 9);
}

// As drawn with a list open: each category button, the centred tile and the equip button are
// the frame in three parts whose round ends have one width.
TEST(BuilderLook, WithAListOpenTheButtonsAreDrawnAsTheFrameWithEndsOfOneWidth) {
    BuilderPlay play("ak47");
    play.openBuild();
    play.category("Optic List");
    play.slowDrag(BuilderPlay::tile("Optic List", "Iron sight"), -250);  // to the red dot
    play.advance(1);
    ASSERT_EQ(play.equipLabel("Optic List"), "Tap To Equiped");
    DrawList list;
    buildDrawList(play.engine(), list);
    std::vector<float> ends;
    for (std::string button : {"Categories/Muzzle Category", "Categories/Finish Category",
                               "Optic List/Equip Button", "Optic List/Viewport/Content/Red dot"}) {
        SCOPED_TRACE(button);
        Rect at = play.component<RectTransform>("Build Controller/" + button).screenRect();
        std::vector<const DrawCommand*> parts = drawnInside(list, at, kFrame);
        ASSERT_EQ(parts.size(), 3u) << "drawn in three parts";
        Rect left = drawnBounds(list, *parts[0]);
        EXPECT_NEAR(left.x, at.x, 1);
        EXPECT_NEAR(left.height, at.height, 1);
        ends.push_back(left.width);
    }
    EXPECT_GT(ends[0], 10);
    for (float e : ends) EXPECT_NEAR(e, ends[0], 1);
}

}  // namespace
}  // namespace sl::test
