// Frames drawn offscreen with the software renderer, read back and checked region by region.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/backend/sdl/SvgTextures.h"
#include "engine/backend/sdl/TextTextures.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/sdl/Pixels.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

// With the camera of `scene` showing 10 units from bottom to top, one world unit is 360 / 10 = 36
// pixels.
constexpr int kWidth = 640, kHeight = 360;
const Rgb kBackground{46, 51, 56};  // the camera's default background

// A scene of a camera (5 units up and down from the centre) and the given objects.
std::string scene(const std::string& objects) {
    // The comma is left out when there are no objects, since JSON allows none after the last
    // element.
    return R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 5}]})" +
           std::string(objects.empty() ? "" : ",") + objects + "]}";
}

// The colour is pasted in as JSON text, such as "[1, 0, 0]". The shape is 2 x 2 units, which is 72
// x 72 pixels under the camera of `scene`.
std::string box(const std::string& name, float x, float y, int order, const char* colour,
                const char* shape = "box") {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(], "order": )" + std::to_string(order) +
           R"(, "components": [{"type": "MeshRenderer", "shape": ")" + shape +
           R"(", "size": [2, 2], "color": )" + colour + "}]}";
}

// A canvas with the given children, at the 1920 x 1080 reference.
std::string canvas(const std::string& name, int sortOrder, const std::string& children) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Canvas", "sortOrder": )" +
           std::to_string(sortOrder) + R"(}], "children": [)" + children + "]}";
}

// Each argument but the name is a piece of JSON: `components` is a list of objects without its
// brackets, `rect` the fields of the RectTransform, which is put first in the component list, and
// `children` may be empty.
std::string uiObject(const std::string& name, const std::string& components,
                     const std::string& rect = R"("sizeDelta": [400, 200])",
                     const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", )" + rect + "}" +
           (components.empty() ? "" : ", ") + components + R"(], "children": [)" + children + "]}";
}

// What a gun scene draws, in short: its body's raster, and a canvas with a label.
const std::string kGunBody = R"({"name": "gun", "components": [
    {"type": "SpriteRenderer", "sprite": "ak47/body"}]})";
std::string oneLabel() {
    return canvas("Canvas", 0,
                  uiObject("label", R"({"type": "Text", "fontSize": 90, "text": "OK"})"));
}

// Tighter than the default tolerance of near: red from 40 to 52 still passes as background, and a
// pixel further off in one channel counts as drawn.
bool isBackground(Rgb p) {
    return near(p, kBackground, 6);
}

// Pairs a Play, which holds the scene, with an offscreen target of the same size. A test loads a
// scene, draws it, changes an object and draws again, then compares the pictures.
class Drawing : public ::testing::Test {
  protected:
    Picture draw() {
        screen.draw(play.engine());
        // The Picture copies the surface's pixels, so an earlier result can still be compared
        // after later draws on the same screen.
        return Picture(screen.surface());
    }
    Rect screenRectOf(const std::string& path) {
        return play.component<RectTransform>(path).screenRect();
    }
    // Brightness summed over a region: dimming shows as a drop.
    static long brightness(const Picture& p, Rect r) {
        long sum = 0;
        // Uses count only to walk the region: the comma expression adds the pixel's channels to
        // `sum` and then yields false, and the count returned is ignored.
        p.count(r, [&](Rgb c) { return sum += c.r + c.g + c.b, false; });
        return sum;
    }

    // Static because it runs while the fixture is still being built, to initialise `play`. Its
    // size has to match that of `screen`, or screen points and pixels would not agree.
    static PlayOptions options() {
        PlayOptions o;
        o.width = kWidth;
        o.height = kHeight;
        return o;
    }
    Play play{options()};
    Offscreen screen{kWidth, kHeight};
};

TEST_F(Drawing, SmokeSceneShowsItsBoxAndItsBackButtonAndTheBoxFollowsItsObject) {
    ASSERT_TRUE(screen.ok()) << screen.error();
    play.load("smoke");
    Picture before = draw();
    EXPECT_GT(before.distinctColours(), 20) << "a blank or flat picture";
    EXPECT_TRUE(near(before.at(kWidth / 2.0f, kHeight / 2.0f), kBackground));
    // The box: 2 x 2 units of (0.8, 0.3, 0.2) around (2, 1).
    Vec2 boxAt = onScreen({2, 1, 0});
    EXPECT_TRUE(near(before.at(boxAt.x, boxAt.y), {204, 77, 51}));
    Rect back = screenRectOf("Canvas/Back");
    // A third is enough because the sprite need not fill its rectangle.
    EXPECT_GT(before.count(back, [](Rgb p) { return !isBackground(p); }),
              back.width * back.height / 3)
        << "the back button's sprite";

    play.object("target").transform().setLocalPosition({-3, -2, 0});
    Picture after = draw();
    // The old place must show background again: a box drawn at both positions would fail here.
    EXPECT_TRUE(isBackground(after.at(boxAt.x, boxAt.y)));
    Rect moved = aroundWorld({-3, -2, 0}, 10);
    // A half side of 10 makes a square of 20 x 20 = 400 pixels, and each of them must have the
    // box's colour.
    EXPECT_EQ(after.count(moved, [](Rgb p) { return near(p, {204, 77, 51}); }), 400);
    EXPECT_EQ(after.differing(before, back), 0) << "the UI stays put";
}

TEST_F(Drawing, DrawOrderThenHierarchyOrderDecidesWhatIsOnTop) {
    struct Case {
        int redOrder, blueOrder;
        bool redFirstInFile;
        Rgb expected;
    } cases[] = {
        {1, 0, true, {255, 0, 0}},   // higher order on top
        {0, 1, true, {0, 0, 255}},   //
        {0, 1, false, {0, 0, 255}},  // file order does not matter across orders
        {2, 2, true, {0, 0, 255}},   // same order: the later object is on top
        {2, 2, false, {255, 0, 0}},  //
    };
    for (const Case& c : cases) {
        std::string red = box("red", 0, 0, c.redOrder, "[1, 0, 0]");
        // Red covers x from -1 to 1 and blue from -0.5 to 1.5, so they share -0.5 to 1, and 0.25
        // is the middle of that strip.
        std::string blue = box("blue", 0.5f, 0, c.blueOrder, "[0, 0, 1]");
        play.loadText(scene(c.redFirstInFile ? red + "," + blue : blue + "," + red));
        Picture p = draw();
        Vec2 overlap = onScreen({0.25f, 0, 0});
        // Compared exactly, as the colours are opaque and the point is far from the edges of both
        // boxes.
        EXPECT_EQ(p.at(overlap.x, overlap.y), c.expected)
            << "red order " << c.redOrder << ", blue order " << c.blueOrder;
    }
}

TEST_F(Drawing, ShapesCoverTheirOutlines) {
    play.loadText(scene(box("box", -3, 0, 0, "[1, 1, 1]") + "," +
                        box("circle", 0, 0, 0, "[1, 1, 1]", "circle") + "," +
                        R"({"name": "capsule", "position": [3, 0], "components": [
                          {"type": "MeshRenderer", "shape": "capsule", "size": [1, 3]}]})"));
    Picture p = draw();
    auto white = [&](Vec3 world) {
        Vec2 s = onScreen(world);
        return near(p.at(s.x, s.y), {255, 255, 255});
    };
    // This box spans -4 to -2 across and -1 to 1 upwards, so the point is 0.1 inside two of its
    // edges.
    EXPECT_TRUE(white({-3.9f, 0.9f, 0}));  // a box fills its corners
    EXPECT_TRUE(white({0, 0.95f, 0}));
    // The distance from the centre is about 1.2, beyond the radius of 1, though the point is
    // inside the circle's 2 x 2 square.
    EXPECT_FALSE(white({0.85f, 0.85f, 0}));  // a circle does not
    EXPECT_TRUE(white({3, 1.4f, 0}));        // the capsule's round end, on its long axis
    // The capsule's ends are half circles of radius 0.5 centred 1 unit above and below its middle.
    // This point is 0.45 off that centre both ways, about 0.64 away and so outside, while the one
    // at height 1.4 is 0.4 away and inside.
    EXPECT_FALSE(white({3.45f, 1.45f, 0}));
    EXPECT_TRUE(white({3.45f, 0, 0}));
}

// A sprite drawn plain, mirrored, turned and tinted.
TEST_F(Drawing, SpritesHonourFlipRotationScaleAndColour) {
    // `extra` is pasted straight after the sprite's name, so it has to begin with a comma when it
    // is not empty.
    auto sprite = [&](const std::string& extra) {
        play.loadText(scene(R"({"name": "gun", "components": [
            {"type": "SpriteRenderer", "sprite": "ak47/body")" +
                            extra + "}]}"));
        return draw();
    };
    Picture plain = sprite("");
    auto drawn = [](Rgb p) { return !isBackground(p); };
    Rect all = plain.whole();
    int area = plain.count(all, drawn);
    // The later limits are fractions of this area, so a sprite that is missing or tiny has to stop
    // the test here.
    ASSERT_GT(area, 2000);

    // Mirrored about the object's origin, the picture's centre column.
    Picture flipped = sprite(R"(, "flipX": true)");
    int mirrorMismatch = 0, sameMismatch = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bool here = drawn(plain.atPixel(x, y));
            // The object's origin is on the border between columns 319 and 320, so column x
            // mirrors to 639 - x: 0 to 639, 319 to 320.
            mirrorMismatch += here != drawn(flipped.atPixel(kWidth - 1 - x, y));
            sameMismatch += here != drawn(flipped.atPixel(x, y));
        }
    EXPECT_LT(mirrorMismatch, area / 12);  // the outline's pixels may round either way
    // Guards the check before it: a sprite with equal halves would match its mirror image even if
    // flipX did nothing.
    EXPECT_GT(sameMismatch, area / 5);

    // The extent of what is drawn, in pixels.
    auto extent = [&](const Picture& p) {
        // The limits start inverted, so the first drawn pixel sets all four. With nothing drawn
        // the result is negative, -640 x -360.
        int x0 = kWidth, x1 = 0, y0 = kHeight, y1 = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (drawn(p.atPixel(x, y)))
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                    y1 = std::max(y1, y);
        return Vec2{static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
    };
    Vec2 size = extent(plain);
    play.loadText(scene(R"({"name": "gun", "rotation": 90, "scale": [0.5, 0.5, 1],
        "components": [{"type": "SpriteRenderer", "sprite": "ak47/body"}]})"));
    Vec2 turned = extent(draw());
    // A quarter turn swaps the sides and the scale halves them: 200 x 60 plain would become 30 x
    // 100. The 4 pixels allow for rounding at the edges.
    EXPECT_NEAR(turned.x, size.y / 2, 4);
    EXPECT_NEAR(turned.y, size.x / 2, 4);

    Picture blue = sprite(R"(, "color": [0, 0, 1])");
    EXPECT_GT(plain.count(all, [](Rgb p) { return p.r > 60; }), area / 2);
    // The tint multiplies the sprite's red by zero, so what red remains comes from the background
    // showing through at soft edges, and cannot be more than the background's own.
    EXPECT_EQ(blue.count(all, [](Rgb p) { return p.r > kBackground.r + 1; }), 0);
    // The tinted sprite must still stand out from the background nearly everywhere it did before,
    // so the lack of red above is not due to nothing being drawn.
    EXPECT_GT(blue.count(all, drawn), area * 9 / 10);
}

// A sheet: one texture of four coloured quarters, its rectangles counted from the lower left.
TEST(SpriteSheet, EachEntryDrawsItsOwnRectangleOfTheTexture) {
    TempDir content;
    std::filesystem::create_directories(content.path() / "sprites");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Play is given the folder.
    std::ofstream(content.path() / "sprites" / "quarters.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">
             <rect x="0" y="0" width="100" height="100" fill="#ff0000"/>
             <rect x="100" y="0" width="100" height="100" fill="#00ff00"/>
             <rect x="0" y="100" width="100" height="100" fill="#0000ff"/>
             <rect x="100" y="100" width="100" height="100" fill="#ffffff"/></svg>)";
    std::ofstream(content.path() / "sprites" / "quarters.json") << R"({"texture": "quarters",
        "sprites": [{"name": "lower left", "rect": [0, 0, 100, 100]},
                    {"name": "upper right", "rect": [100, 100, 100, 100]}]})";
    PlayOptions options;
    options.contentDir = content.path();
    options.width = kWidth;
    options.height = kHeight;
    Play play(options);
    Offscreen screen(kWidth, kHeight);
    play.loadText(scene(R"({"name": "tile", "components": [{"type": "SpriteRenderer"}]})"));
    std::vector<const Sprite*> sheet = Resources::sprites("quarters");
    ASSERT_EQ(sheet.size(), 2u);
    struct Case {
        const Sprite* sprite;
        // SVG counts y downwards and the sheet's rectangles count upwards. The rectangle at (0, 0)
        // is therefore the SVG's lower left quarter, at y = 100, which is blue, and the one at
        // (100, 100) is its upper right, which is green.
        Rgb colour;
    } cases[] = {{sheet[0], {0, 0, 255}}, {sheet[1], {0, 255, 0}}};
    for (const Case& c : cases) {
        play.component<SpriteRenderer>("tile").setSprite(c.sprite);
        screen.draw(play.engine());
        Picture p(screen.surface());
        // The square is 32 pixels wide, which leaves 2 pixels of the tile on each side, so
        // blending at the tile's edge stays out of the count.
        Rect tile = aroundWorld({0, 0, 0}, 16);  // the 1 x 1 unit tile is 36 pixels across
        EXPECT_EQ(p.count(tile, [&](Rgb px) { return near(px, c.colour, 2); }), 32 * 32)
            << c.sprite->name;
    }
}

TEST_F(Drawing, SpritesAreRasterizedAtTheirDrawnSize) {
    // The knob (64 texels across) drawn 12 times its size: stretched from its own 64 pixels
    // its round outline would climb in steps 12 rows high.
    play.loadText(scene(R"({"name": "knob", "scale": [12, 12, 1], "components": [
        {"type": "SpriteRenderer", "sprite": "ui/slider_knob"}]})"));
    Picture p = draw();
    // The first drawn column of a row, rows counted from the top; kWidth when the row is empty.
    auto edgeOf = [&](int row) {
        for (int x = 0; x < kWidth; ++x)
            if (!isBackground(p.atPixel(x, row))) return x;
        return kWidth;
    };
    // Rows crossing the outline between 30 and 60 degrees from the top: a smooth circle moves
    // its edge on most of them.
    int centre = kHeight / 2, radius = kWidth / 2 - edgeOf(centre);
    // The cosines of 30 and 60 degrees are 0.866 and 0.5. A radius of 130 around row 180 gives
    // rows 68 to 115, so 47 pairs of neighbouring rows are compared and more than 23 of them have
    // to differ.
    int first = centre - static_cast<int>(radius * 0.866f), last = centre - radius / 2;
    int moves = 0;
    for (int row = first + 1; row <= last; ++row) moves += edgeOf(row) != edgeOf(row - 1);
    EXPECT_GT(moves, (last - first) / 2) << "rows " << first << " to " << last;
}

TEST(SvgRasters, AZoomRasterizesEveryFewStepsAndASettledSizeGetsItsOwn) {
    Play play;
    Offscreen screen(640, 360);
    SvgTextures rasters(screen.renderer().sdl());
    Resources& content = play.engine().resources();
    // Each call stands for one frame, closed by endFrame, so calling it repeatedly with one scale
    // is how a size is held. It returns the size of the raster handed out, which can differ from
    // the size asked for.
    auto draw = [&](float scale) {
        const Raster* r = rasters.get(content, "ui/slider_knob", {scale, scale});
        rasters.endFrame();
        return r ? std::make_pair(r->width, r->height) : std::make_pair(0, 0);
    };
    EXPECT_EQ(draw(1), std::make_pair(64, 64));
    EXPECT_EQ(draw(1), std::make_pair(64, 64));
    EXPECT_EQ(rasters.rastersMade(), 1);
    // Zooming to twice the size over a second.
    for (int i = 1; i <= 60; ++i) draw(1 + i / 60.0f);
    // The raster made before the zoom is taken off. Doubling is one octave, and a new raster every
    // quarter octave, a factor of about 1.19, makes about four.
    long duringZoom = rasters.rastersMade() - 1;
    EXPECT_GE(duringZoom, 3);  // a quarter octave at most between stand-in and drawn size
    EXPECT_LE(duringZoom, 5);
    // Holds the final size for a few frames, so that it counts as settled and gets a raster of 64
    // x 2 = 128 pixels.
    for (int i = 0; i < 5; ++i) draw(2);
    EXPECT_EQ(draw(2), std::make_pair(128, 128)) << "the settled size is drawn from its own raster";
    // The nearest raster is the 64 pixel one, a whole octave away, so the right size is made at
    // once without waiting for it to settle.
    EXPECT_EQ(draw(0.5f), std::make_pair(32, 32)) << "too far from any raster to stand in";
    // Stretched unevenly, as a round sprite on an oblong button.
    const Raster* oblong = rasters.get(content, "ui/slider_knob", {2, 1});
    ASSERT_NE(oblong, nullptr);
    EXPECT_EQ(oblong->width, 128);
    EXPECT_EQ(oblong->height, 64);
    EXPECT_EQ(rasters.get(content, "ui/no such sprite", {1, 1}), nullptr);
}

// A particle's size changes every frame: a raster near it stands in, however long a size is
// held, and one is made only when none is within a quarter octave.
TEST(SvgRasters, AChangingSizeNeverSettlesIntoARasterOfItsOwn) {
    Play play;
    Offscreen screen(640, 360);
    SvgTextures rasters(screen.renderer().sdl());
    Resources& content = play.engine().resources();
    auto draw = [&](float scale) {
        // The final `true` marks the size as a changing one; the calls in the test before leave it
        // out and so get a raster for a size that is held.
        const Raster* r = rasters.get(content, "ui/slider_knob", {scale, scale}, 255, true);
        rasters.endFrame();
        return r ? r->width : 0;
    };
    EXPECT_EQ(draw(1), 64);
    // 1.15 is about 0.2 octaves above 1, within the quarter, so the 64 pixel raster keeps standing
    // in for all ten frames.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(draw(1.15f), 64) << "frame " << i;
    EXPECT_EQ(rasters.rastersMade(), 1);
    // 1.5 is about 0.58 octaves from 1, so a raster of 64 x 1.5 = 96 pixels is made on the first
    // request.
    EXPECT_EQ(draw(1.5f), 96) << "too far from the one there is";
    EXPECT_EQ(rasters.rastersMade(), 2);
}

// Past its budget the cache lets the least recently drawn rasters go, but never one the frame
// just drew, even when that one alone is over the budget.
TEST(SvgRasters, ABudgetDropsTheLeastRecentlyDrawnFirst) {
    Play play;
    Offscreen screen(640, 360);
    constexpr std::size_t k64 = 64 * 64 * 4, k32 = 32 * 32 * 4, k128 = 128 * 128 * 4;
    SvgTextures rasters(screen.renderer().sdl(), k64 + k32);
    Resources& content = play.engine().resources();
    auto draw = [&](float scale) {
        rasters.get(content, "ui/slider_knob", {scale, scale});
        rasters.endFrame();
    };
    draw(1);
    draw(0.5f);
    EXPECT_EQ(rasters.bytes(), k64 + k32) << "within the budget: both kept";
    draw(1);
    draw(2);
    EXPECT_EQ(rasters.bytes(), k128) << "the drawn one kept, over the budget";
    draw(1);
    draw(0.5f);
    EXPECT_EQ(rasters.rastersMade(), 5) << "the two sizes dropped were made again";
    EXPECT_EQ(rasters.bytes(), k64 + k32);
}

// A new scene drops what the last one drew and it does not, but for the rasters within the
// other scenes' budget: a headless run draws only its screenshots, so rasters kept for a few
// hundred drawn frames would stay to its end.
TEST_F(Drawing, ANewSceneReleasesTheRastersAndLabelsItDoesNotDraw) {
    screen.renderer().releaseOnSceneChange();
    screen.renderer().rasters().setOtherScenesBudget(0);
    const std::string gun = kGunBody, label = oneLabel();
    play.loadText(scene(gun + "," + label));
    draw();
    EXPECT_GT(screen.renderer().rasters().bytes(), 0u);
    EXPECT_GT(screen.renderer().texts().bytes(), 0u);
    play.loadText(scene(gun));
    draw();
    std::size_t gunOnly = screen.renderer().rasters().bytes();
    EXPECT_GT(gunOnly, 0u) << "drawn by the new scene too: kept";
    EXPECT_EQ(screen.renderer().texts().bytes(), 0u);
    play.loadText(scene(""));
    draw();
    EXPECT_EQ(screen.renderer().rasters().bytes(), 0u);
}

// Back to a scene left a moment ago (the gun list, then the same gun): its rasters are still
// there, within the other scenes' budget, and none is made anew.
TEST_F(Drawing, AWayBackToTheLastSceneMakesNoRasterAnew) {
    const std::string gun = kGunBody;
    play.loadText(scene(gun));
    draw();
    long made = screen.renderer().rasters().rastersMade();
    play.loadText(scene(""));
    draw();
    play.loadText(scene(gun));
    draw();
    EXPECT_EQ(screen.renderer().rasters().rastersMade(), made);
}

// Drawing every frame, a way back to the scene just left (the gun list, then the same gun)
// makes neither a raster nor a label anew, however little the other scenes' budget keeps.
TEST_F(Drawing, AWayBackDrawnEveryFrameKeepsTheLastScenesRastersAndLabels) {
    screen.renderer().rasters().setOtherScenesBudget(0);
    const std::string gun = kGunBody, label = oneLabel();
    play.loadText(scene(gun + "," + label));
    draw();
    long rasters = screen.renderer().rasters().rastersMade();
    long labels = screen.renderer().texts().made();
    ASSERT_GT(rasters, 0);
    ASSERT_GT(labels, 0);
    play.loadText(scene(""));
    draw();
    play.loadText(scene(gun + "," + label));
    draw();
    EXPECT_EQ(screen.renderer().rasters().rastersMade(), rasters);
    EXPECT_EQ(screen.renderer().texts().made(), labels);
}

// A picture off the screen is not rasterized; once it shows, it is drawn as it would have been
// had it been rasterized all along: from a raster at the size it was asked for, standing in
// near that size as a made one would.
TEST_F(Drawing, APictureOffTheScreenIsRasterizedOnlyWhenItShowsAndLooksTheSame) {
    play.loadText(scene(R"({"name": "gun", "components": [
        {"type": "SpriteRenderer", "sprite": "ak47/body"}]})"));
    Transform& gun = play.object("gun").transform();
    Offscreen shownAllAlong(kWidth, kHeight);
    struct Case {
        const char* name;
        Vec3 scaleShown;
    } cases[] = {{"the same size", {1, 1, 1}}, {"near the size asked for", {1.1f, 1.1f, 1}}};
    for (const Case& c : cases) {
        Offscreen offFirst(kWidth, kHeight);
        gun.setLocalScale({1, 1, 1});
        gun.setLocalPosition({0, 0, 0});
        shownAllAlong.draw(play.engine());
        gun.setLocalPosition({40, 0, 0});
        offFirst.draw(play.engine());
        EXPECT_EQ(offFirst.renderer().rasters().rastersMade(), 0) << c.name;

        gun.setLocalPosition({0, 0, 0});
        gun.setLocalScale(c.scaleShown);
        shownAllAlong.draw(play.engine());
        offFirst.draw(play.engine());
        EXPECT_EQ(offFirst.renderer().rasters().rastersMade(), 1) << c.name;
        EXPECT_EQ(Picture(offFirst.surface()).differing(Picture(shownAllAlong.surface()), 0), 0)
            << c.name;
    }
}

TEST_F(Drawing, ParticlesShowWhilePlayingAndFadeAway) {
    play.loadText(scene(R"({"name": "flash", "position": [1, 1], "components": [
        {"type": "ParticleEmitter", "bursts": [
          {"count": 6, "speed": 0, "lifetime": 0.5, "size": 1.5, "color": [1, 1, 0]},
          {"count": 1, "speed": 0, "lifetime": 0.5, "size": 2, "sprite": "effects/flash_rifle"}]}]})"));
    // At speed 0 the particles stay at the emitter, and the largest, 2 units or 72 pixels, fits
    // within this square of 80.
    Rect around = aroundWorld({1, 1, 0}, 40);
    auto yellow = [](Rgb p) { return p.r > 150 && p.g > 150 && p.b < 120; };
    // Loading the scene must not start the emitter: nothing shows until play() is called.
    EXPECT_EQ(draw().count(around, yellow), 0);
    play.component<ParticleEmitter>("flash").play();
    Picture playing = draw();
    EXPECT_GT(playing.count(around, yellow), 200);
    // Longer than the lifetime of 0.5 that both bursts have, so no particle should be left to
    // draw.
    play.advance(0.6);
    EXPECT_EQ(draw().count(around, [](Rgb p) { return !isBackground(p); }), 0);
}

TEST_F(Drawing, CanvasesDrawAboveTheWorldBySortOrder) {
    struct Case {
        int redOrder, blueOrder;
        Rgb expected;
    } cases[] = {{1, 0, {255, 0, 0}}, {0, 1, {0, 0, 255}}, {-1, 0, {0, 0, 255}}};
    for (const Case& c : cases) {
        auto full = [](const char* colour) {
            // Anchors from 0 to 1 with no extra size stretch the image over the whole canvas, so
            // the centre pixel shows whichever canvas is on top.
            return uiObject("fill", R"({"type": "Image", "color": )" + std::string(colour) + "}",
                            R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])");
        };
        // The world box's order of 100 is above each sortOrder used here, yet no case expects its
        // green: a canvas covers the world whatever the numbers say.
        play.loadText(scene(box("world", 0, 0, 100, "[0, 1, 0]") + "," +
                            canvas("red", c.redOrder, full("[1, 0, 0]")) + "," +
                            canvas("blue", c.blueOrder, full("[0, 0, 1]"))));
        EXPECT_EQ(draw().at(kWidth / 2.0f, kHeight / 2.0f), c.expected)
            << "red " << c.redOrder << ", blue " << c.blueOrder;
    }
}

TEST_F(Drawing, TranslucentShapesShowWhatIsUnderThem) {
    auto full = [](const char* colour) {
        return uiObject("fill", R"({"type": "Image", "color": )" + std::string(colour) + "}",
                        R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])");
    };
    play.loadText(scene(canvas("under", 0, full("[1, 0, 0]")) + "," +
                        canvas("dim", 1, full("[0, 0, 0, 0.5]"))));
    // Half transparent black halves the red beneath it: 255 x 0.5 = 127.5. The tolerance takes up
    // the rounding.
    EXPECT_TRUE(near(draw().at(kWidth / 2.0f, kHeight / 2.0f), {128, 0, 0}, 4));
}

// A frame drawn in three parts (its ends and its stretched middle) at fractional places and
// sizes covers each pixel across it exactly once: a see-through frame over white shows neither
// a white column (a gap between parts) nor a darker one (a column drawn by two parts).
TEST_F(Drawing, AFrameInPartsMeetsWithoutGapOrOverlapAtAnyFraction) {
    constexpr int kFrames = 12;
    std::string frames;
    for (int i = 0; i < kFrames; ++i) {
        // Canvas units are a third of a pixel here: each frame starts a tenth of a pixel further
        // along, is a little wider and is scaled by a fraction.
        const std::string x = std::to_string(0.3f * i), y = std::to_string(160 - 26 * i);
        const std::string width = std::to_string(301 + 7.3f * i);
        frames +=
            (i ? "," : "") +
            std::string(R"({"name": "frame )" + std::to_string(i) + R"(", "scale": [1.37, 1.37],
                    "components": [{"type": "RectTransform", "anchoredPosition": [)" +
                        x + ", " + y + R"(], "sizeDelta": [)" + width + R"(, 16]},
                    {"type": "Image", "sprite": "ui/shade", "border": 6}]})");
    }
    play.loadText(scene(canvas(
        "Canvas", 0,
        uiObject("white", R"({"type": "Image", "color": [1, 1, 1]})",
                 R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])", frames))));
    Picture p = draw();
    const Rgb once = p.at(kWidth / 2.0f, screenRectOf("Canvas/white/frame 0").y + 3);
    ASSERT_LT(once.max(), 200) << "the frame is drawn";
    ASSERT_GT(once.max(), 60);
    for (int i = 0; i < kFrames; ++i) {
        const std::string path = "Canvas/white/frame " + std::to_string(i);
        SCOPED_TRACE(path);
        Rect at = screenRectOf(path);
        const float y = at.y + at.height / 2;
        int wrong = 0;
        for (int column = static_cast<int>(std::round(at.x)) + 1;
             column < static_cast<int>(std::round(at.x + at.width)) - 1; ++column)
            if (!near(p.at(column + 0.5f, y), once, 10)) ++wrong;
        EXPECT_EQ(wrong, 0) << "columns not covered exactly once";
    }
}

TEST_F(Drawing, ControlsThePlayerCannotUseAreGreyed) {
    // Each widget sits beside the same Image and is reached through Selectable, so one check does
    // for all three kinds.
    for (const char* widget : {"Button", "Toggle", "Slider"}) {
        play.loadText(scene(canvas(
            "Canvas", 0,
            uiObject("control", R"({"type": "Image", "sprite": "ui/button_fire"}, {"type": ")" +
                                    std::string(widget) + R"("})"))));
        Rect r = screenRectOf("Canvas/control");
        long usable = brightness(draw(), r);
        play.component<Selectable>("Canvas/control").interactable = false;
        long greyed = brightness(draw(), r);
        // The region must lose more than a fifth of its summed brightness: from 1,000,000 it has
        // to fall below 800,000.
        EXPECT_LT(greyed, usable * 8 / 10) << widget;
    }
}

TEST_F(Drawing, ToggleShowsItsGraphicWhenOn) {
    // The toggle refers to its graphic by path, so the names here have to match
    // "Canvas/toggle/on". The child is stretched over the toggle and drawn in its place when on.
    play.loadText(scene(canvas(
        "Canvas", 0,
        uiObject("toggle",
                 R"({"type": "Image", "sprite": "ui/toggle_off"},
                    {"type": "Toggle", "graphic": {"ref": "Canvas/toggle/on"}})",
                 R"("sizeDelta": [280, 144])",
                 uiObject("on", R"({"type": "Image", "sprite": "ui/toggle_on"})",
                          R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])")))));
    Rect r = screenRectOf("Canvas/toggle");
    Picture off = draw();
    play.component<Toggle>("Canvas/toggle").setIsOn(true);
    Picture on = draw();
    // More than a tenth of the toggle's pixels must change, so that a few stray edge pixels cannot
    // pass for the graphic.
    EXPECT_GT(on.differing(off, r), static_cast<int>(r.width * r.height / 10));
    play.component<Toggle>("Canvas/toggle").setIsOn(false);
    // Compares whole pictures, so switching off must leave nothing behind outside the toggle
    // either.
    EXPECT_EQ(draw().differing(off), 0);
}

TEST_F(Drawing, SliderKnobSitsAtTheValue) {
    play.loadText(scene(canvas("Canvas", 0,
                               uiObject("slider", R"({"type": "Slider", "minValue": 1,
                                            "maxValue": 3})",
                                        R"("sizeDelta": [1200, 80])"))));
    Rect r = screenRectOf("Canvas/slider");
    // The knob's steel grey, unlike the dark track and the gold fill.
    auto steel = [](Rgb p) { return p.min() > 100 && p.max() - p.min() < 40; };
    // Counts steel pixels in a square as high as the slider, centred the fraction t along it.
    // Looking at both 0.2 and 0.8 shows that the knob left one place and arrived at the other.
    auto knobAt = [&](const Picture& p, float t) {
        return p.count({r.x + t * r.width - r.height / 2, r.y, r.height, r.height}, steel);
    };
    auto& slider = play.component<Slider>("Canvas/slider");
    slider.setValue(1.4f);  // 20 % along
    Picture low = draw();
    slider.setValue(2.6f);  // 80 %
    Picture high = draw();
    EXPECT_GT(knobAt(low, 0.2f), 20);
    EXPECT_EQ(knobAt(low, 0.8f), 0);
    EXPECT_GT(knobAt(high, 0.8f), 20);
    EXPECT_EQ(knobAt(high, 0.2f), 0);
    // The gold fill reaches the knob.
    auto gold = [](Rgb p) { return p.r > 120 && p.b < 80; };
    // The middle fifth, from 40 % to 60 % of the width: a fill ending at 20 % does not reach it,
    // and one ending at 80 % crosses it all.
    Rect middle{r.x + 0.4f * r.width, r.y, 0.2f * r.width, r.height};
    EXPECT_EQ(low.count(middle, gold), 0);
    EXPECT_GT(high.count(middle, gold), 50);
}

// One face of the font serves every size: each open face holds megabytes of the CJK file's
// tables. Its labels still come out at their own sizes, and within the labels' budget.
TEST(TextLabels, OneFaceServesEverySizeWithinTheBudget) {
    Offscreen screen(640, 360);
    constexpr std::size_t kBudget = 64 * 1024;
    TextTextures texts(screen.renderer().sdl(), kBudget);
    std::vector<int> heights;
    for (int size : {12, 24, 48, 96}) {
        const Raster* r = texts.get("Ag 自动", size, 0, TextTextures::Align::Left);
        ASSERT_NE(r, nullptr) << size;
        heights.push_back(r->height);
        texts.endFrame();
        EXPECT_LE(texts.bytes(), std::max<std::size_t>(kBudget, r->width * r->height * 4u))
            << "only the frame's own label may stand over the budget";
    }
    EXPECT_EQ(texts.fontsOpened(), 1);
    EXPECT_TRUE(std::is_sorted(heights.begin(), heights.end()) &&
                heights.front() * 4 < heights.back())
        << heights.front() << " to " << heights.back();
    const Raster* again = texts.get("Ag 自动", 12, 0, TextTextures::Align::Left);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->height, heights.front()) << "back at a size used before";
}

TEST_F(Drawing, ChineseAndLatinLabelsBothRender) {
    EXPECT_TRUE(screen.renderer().texts().covers("全自动"));
    EXPECT_TRUE(screen.renderer().texts().covers("ZOOM 半自动"));
    EXPECT_FALSE(screen.renderer().texts().covers("\xF0\x9F\x98\x80"))
        << "a face without emoji must not claim to have them";
    // The text goes into the JSON without escaping, so it must not hold quotes or backslashes.
    auto label = [&](const std::string& text) {
        play.loadText(scene(
            canvas("Canvas", 0,
                   uiObject("label", R"({"type": "Text", "fontSize": 90, "text": ")" + text + "\"}",
                            R"("sizeDelta": [800, 200])"))));
        return draw();
    };
    auto light = [](Rgb p) { return p.min() > 200; };
    Picture chinese = label("全自动"), zoom = label("ZOOM"), empty = label("");
    Rect r = screenRectOf("Canvas/label");
    // Without text there is nothing light in the rectangle, so the counts below come from the
    // glyphs themselves.
    EXPECT_EQ(empty.count(r, light), 0);
    EXPECT_GT(chinese.count(r, light), 150);
    EXPECT_GT(zoom.count(r, light), 150);
    // The two labels must also differ from each other, not merely both show something light.
    EXPECT_GT(chinese.differing(zoom, r), 200);
}

// The executor alone, on a list made by hand: a clip keeps every kind of command inside it,
// an empty one shows nothing, and popping it restores the outer clip.
TEST_F(Drawing, ClipsHoldEveryCommandInsideThem) {
    ASSERT_TRUE(screen.ok()) << screen.error();
    DrawList list;
    list.clear({0, 0, 0, 1});
    Rect clip{100, 100, 200, 100};
    Quad whole{Vec2{0, 0}, Vec2{kWidth, 0}, Vec2{kWidth, kHeight}, Vec2{0, kHeight}};
    // A square turned about `c`: x and y are perpendicular vectors of length `half`, and the
    // corners are c plus or minus each. Half 150 gives sides of 300 pixels.
    auto turned = [](Vec2 c, float half, float degrees) {
        float a = degrees * 3.14159265f / 180;
        Vec2 x{std::cos(a) * half, std::sin(a) * half}, y{-x.y, x.x};
        return Quad{c - x - y, c + x - y, c + x + y, c - x + y};
    };
    list.pushClip(clip);
    list.polygon(whole, {1, 0, 0, 1});
    list.quad({}, partOf(whole, 0, 0, 1, 1), {0, 0}, {1, 1}, {1, 1, 1, 1});
    list.quad("ui/slider_knob", turned({200, 150}, 150, 30), {0, 0}, {1, 1}, {1, 1, 1, 1});
    list.text("ZOOM", partOf(whole, 0, 0, 1, 1), 120, TextAlign::Center, {1, 1, 1, 1});
    // The clips intersect: the outer one ends at x = 300 and this one starts at 400, so the green
    // polygon after it has no pixel to fall on.
    list.pushClip({400, 100, 100, 100});  // beside the first: nothing is left
    list.polygon(whole, {0, 1, 0, 1});
    list.popClip();
    // Drawn after the inner pop, over the whole screen. If popping removed the clip altogether
    // instead of restoring the outer one, this would spill out and raise the count of pixels
    // outside.
    list.polygon(partOf(whole, 0, 0, 1, 1), {0, 0, 1, 0.5f});
    list.popClip();
    list.polygon(Quad{Vec2{10, 10}, Vec2{30, 10}, Vec2{30, 30}, Vec2{10, 30}}, {0, 0, 1, 1});
    screen.renderer().execute(list, play.engine().resources(), 0);
    // SDL may hold draw calls back in a batch; presenting carries them out before the surface is
    // read.
    SDL_RenderPresent(screen.renderer().sdl());
    Picture p(screen.surface());

    auto black = [](Rgb c) { return c == Rgb{0, 0, 0}; };
    // One pixel in from the clip on each side, so rounding at its border does not decide the test.
    Rect inside{clip.x + 1, clip.y + 1, clip.width - 2, clip.height - 2};
    EXPECT_EQ(p.count(inside, black), 0) << "the clip is covered";
    EXPECT_EQ(p.count([](Rgb c) { return c.g > c.r + 40 && c.g > c.b + 40; }), 0)
        << "an empty clip shows nothing";
    // Lit pixels of the whole picture less those within the clip. The list was cleared to black,
    // so whatever leaks out of the clip adds to the 400 of the last square.
    int outside = p.count([](Rgb c) {
        return c != Rgb{0, 0, 0};
    }) - p.count(clip, [](Rgb c) {
        return c != Rgb{0, 0, 0};
    });
    EXPECT_EQ(outside, 20 * 20) << "only the last square, drawn after the clips, is outside";
    EXPECT_EQ(p.at(20, 20), (Rgb{0, 0, 255}));
}

TEST_F(Drawing, ShakeMovesThePictureForItsTimeOnly) {
    play.loadText(scene(box("box", 0, 0, 0, "[1, 1, 1]")));
    Picture still = draw();
    screen.renderer().shake(0.3);
    int moved = 0;
    for (int i = 0; i < 4; ++i) {
        play.frames(1);
        // Each frame is compared with the picture at rest, not with the one before it.
        moved += draw().differing(still) > 0;
    }
    // One of the four frames may land where the shift is too small to show.
    EXPECT_GE(moved, 3);
    // Added to the four frames already run, this takes the time past the 0.3 seconds of the shake,
    // and the picture must be back at rest.
    play.advance(0.3);
    EXPECT_EQ(draw().differing(still), 0);
}

TEST_F(Drawing, ScreenshotIsAPngOfTheFrame) {
    play.load("smoke");
    Picture frame = draw();
    TempDir dir;
    // The temporary folder has no "shots" in it yet, so writing the file includes making its
    // folder.
    auto file = dir.path() / "shots" / "smoke.png";
    std::string error;
    ASSERT_TRUE(writeScreenshot(play.engine(), file, error, &screen)) << error;
    SDL_Surface* png = IMG_Load(file.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    Picture read(png);
    SDL_FreeSurface(png);
    EXPECT_EQ(read.width(), kWidth);
    EXPECT_EQ(read.height(), kHeight);
    // PNG loses nothing, so the file read back has to match the drawn frame with a tolerance of 0.
    EXPECT_EQ(read.differing(frame, 0), 0);

    // Without an offscreen picture of its own, one is made at the screen's size.
    ASSERT_TRUE(writeScreenshot(play.engine(), dir.path() / "again.png", error)) << error;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "again.png"));
    // A folder that cannot be made is an error, not a crash.
    std::filesystem::path blocked = dir.path() / "again.png" / "below.png";
    EXPECT_FALSE(writeScreenshot(play.engine(), blocked, error, &screen));
    EXPECT_NE(error.find("again.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace sl::test
