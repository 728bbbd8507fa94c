// What a frame draws, read from its draw list with no pixels: fixture scenes and the commands
// they give, each command written as a line (positions in whole screen pixels from the lower
// left on a 640 x 360 screen, where the camera shows 36 pixels a unit around (320, 180)).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/render/DrawList.h"
#include "engine/render/Drawable.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/DrawFrame.h"
#include "engine/ui/Widgets.h"
#include "tests/support/Play.h"

namespace sl::test::draw_list {
namespace {

// Rounds to the nearest whole pixel only here, after all scaling and placing. That is why the same
// knob reaches 12 pixels from its centre unscaled but 23, not 24, at scale 2: its half width lies
// a little above 11.5 before rounding.
std::string pixel(Vec2 p) {
    return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y));
}

std::string fraction(float v) {
    char s[16];
    std::snprintf(s, sizeof s, "%.2f", v);
    std::string out = s;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    // A tiny negative such as -0.001 prints as -0.00 and is trimmed to -0; it has to read the same
    // as zero or rounding noise would fail a comparison.
    return out == "-0" ? "0" : out;
}

std::string hex(Color c) {
    // Channels are clamped before scaling, so a value outside 0 to 1 still gives exactly two
    // digits. An alpha of 0.5 is 127.5 of 255, rounds to 128 and prints as 80, as the idle
    // emitter's expected lines show.
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(clamp01(v) * 255)); };
    char s[16];
    std::snprintf(s, sizeof s, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return s;
}

// Turns a draw list into text: the background first, then the commands in list order, which is the
// order the test checks. The switch has no default, so a new command kind needs a case here or it
// leaves no line and a test cannot notice it.
std::vector<std::string> lines(const DrawList& list) {
    std::vector<std::string> out{"background " + hex(list.background)};
    for (const DrawCommand& c : list.commands) {
        // Corners 0 and 2 are opposite each other and are printed unsorted, so orientation stays
        // visible. An upright sprite prints its lower left and then its upper right; a mirrored
        // one has the larger x first (415 before 369), and one turned by 90 degrees starts at its
        // lower right (332,168 before 308,192).
        std::string at = " at " + pixel(c.corners[0]) + " " + pixel(c.corners[2]) + " ";
        switch (c.kind) {
            case DrawCommand::Kind::Quad:
                // A quad without a texture is the soft dot of a particle; it gets a word of its
                // own because an empty name would be easy to miss in a line.
                out.push_back("quad " + (c.texture.empty() ? "dot" : std::string(c.texture)) +
                              " uv " + fraction(c.uv0.x) + "," + fraction(c.uv0.y) + " " +
                              fraction(c.uv1.x) + "," + fraction(c.uv1.y) + at + hex(c.color));
                break;
            case DrawCommand::Kind::Polygon: {
                // Polygons keep their points in one array shared by the whole list, and a command
                // owns the stretch from first for count entries. Only the point count and the
                // bounds are printed, which keeps a 41-point circle to one line. The bounds start
                // inside out so that the first point replaces both.
                Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
                for (int i = c.first; i < c.first + c.count; ++i) {
                    Vec2 p = list.points[i];
                    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
                }
                out.push_back("polygon " + std::to_string(c.count) + " in " + pixel(lo) + " " +
                              pixel(hi) + " " + hex(c.color));
                break;
            }
            case DrawCommand::Kind::Text:
            case DrawCommand::Kind::PrepareText: {
                // Text and PrepareText carry the same fields and differ only in the leading word.
                // An alignment that is neither left nor right reads as center.
                const char* align = c.align == TextAlign::Left    ? "left"
                                    : c.align == TextAlign::Right ? "right"
                                                                  : "center";
                out.push_back((c.kind == DrawCommand::Kind::Text ? "text \"" : "prepare text \"") +
                              std::string(c.text) + "\" " + fraction(c.fontSize) + "px " + align +
                              at + hex(c.color));
                break;
            }
            case DrawCommand::Kind::PushClip:
                // A clip is written as its lower left corner and its size, unlike the two corners
                // used for quads and polygons: "220,130 200x100" reaches to 420,230.
                out.push_back("clip " + pixel({c.clip.x, c.clip.y}) + " " +
                              std::to_string(std::lround(c.clip.width)) + "x" +
                              std::to_string(std::lround(c.clip.height)));
                break;
            case DrawCommand::Kind::PopClip:
                out.push_back("unclip");
                break;
            case DrawCommand::Kind::Prepare:
                // Written like a quad but with its own word, since it readies a sprite and draws
                // nothing visible. For sizes from 0.5 to 1.5 the expected widths are 54, 40, 30,
                // 22 and 16 pixels: each is about three quarters of the one before, down to the
                // first that is no larger than the smallest size, here 18 pixels.
                out.push_back("prepare " + std::string(c.texture) + " uv " + fraction(c.uv0.x) +
                              "," + fraction(c.uv0.y) + " " + fraction(c.uv1.x) + "," +
                              fraction(c.uv1.y) + at + hex(c.color));
                break;
        }
    }
    return out;
}

// The orthographic size is half the visible height, so 5 shows 10 units over 360 pixels, the 36
// pixels a unit that the expected world positions rest on. Changing it moves nearly every expected
// world coordinate.
const std::string kCamera = R"({"name": "Main Camera", "position": [0, 0, -10],
    "components": [{"type": "Camera", "orthographicSize": 5}]})";

// Position and colour are pasted in as JSON arrays. The extra text lands between two members of
// the object, so it has to begin with its own comma, as in `, "order": 1`. Two units a side make
// 72 pixels on screen.
std::string box(const std::string& name, const std::string& at, const char* colour,
                const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "position": )" + at + extra +
           R"(, "components": [{"type": "MeshRenderer", "size": [2, 2], "color": )" + colour +
           "}]}";
}

// A canvas at the 1920 x 1080 reference: a third of a canvas unit is a pixel here.
std::string canvas(const std::string& name, int sortOrder, const std::string& children) {
    // The children are the inside of a JSON array: objects joined with commas by the caller, or
    // nothing for an empty canvas.
    return R"({"name": ")" + name + R"(", "components": [{"type": "Canvas", "sortOrder": )" +
           std::to_string(sortOrder) + R"(}], "children": [)" + children + "]}";
}

// The rect text holds bare RectTransform members and must not be empty, because a comma is already
// written before it. The components are whole JSON objects joined by the caller; the comma in
// front of them is added only when there are some. Sizes are in canvas units, so a sizeDelta of
// [1200, 90] covers 400 x 30 pixels.
std::string ui(const std::string& name, const std::string& rect, const std::string& components,
               const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", )" + rect + "}" +
           (components.empty() ? "" : ", ") + components + R"(], "children": [)" + children + "]}";
}

// With the anchors on the parent's opposite corners, sizeDelta is what is added to the parent's
// size, so zero means the same rectangle. The mask case uses the same anchors with [300, 300]: a
// parent of 200 x 100 pixels gives a child of 300 x 200, from 170,80 to 470,280, which sticks out
// on every side for the mask to cut.
const std::string kFill = R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])";

// An Image given no sprite comes out as a plain four-point polygon in this colour, which is how
// the canvas cases tell their layers apart.
std::string image(const char* colour) {
    return R"({"type": "Image", "color": )" + std::string(colour) + "}";
}

// What the camera fixture gives, as it sets no background colour; a scene without a camera expects
// a different, darker one.
const char* const kDefaultBackground = "background #2e3338ff";
// Half of 72 pixels on each side of (320, 180). The spaces at both ends let it sit between
// "polygon 4" and a colour. Boxes in the ordering cases share this place on purpose, so only their
// colours tell which was drawn first.
const char* const kBox = " in 284,144 356,216 ";  // a 2 x 2 box at the origin

// One scene and the complete list it must give. The objects are JSON texts for the top level of
// the scene, in hierarchy order. The setup runs after loading and before the list is built, and
// may be null.
struct Case {
    const char* name;
    std::vector<std::string> objects;
    std::function<void(Play&)> setup;
    std::vector<std::string> expected;
};

TEST(DrawList, FixturesDrawTheseCommands) {
    // The slider's numbers show how a line is derived. Its 1200 x 90 units are 400 x 30 pixels
    // around the centre, from 120,165 to 520,195. At 0.4 the fill ends at 120 + 0.4 * 400 = 280,
    // and its uv stops at 0.4 too, so the picture is cut off and not squeezed. The knob, 30 pixels
    // wide, is centred on that end, from 265 to 295; at value 0 it is centred on 120 and hangs
    // over the left edge.
    const Case cases[] = {
        {"a sprite at its object, its corners from the lower left",
         {kCamera, R"({"name": "knob", "components": [
            {"type": "SpriteRenderer", "sprite": "ui/slider_knob"}]})"},
         nullptr,
         {kDefaultBackground, "quad ui/slider_knob uv 0,0 1,1 at 308,168 332,192 #ffffffff"}},
        {"a mirrored, scaled and tinted sprite",
         {kCamera, R"({"name": "knob", "position": [2, 0], "scale": 2, "components": [
            {"type": "SpriteRenderer", "sprite": "ui/slider_knob", "flipX": true,
             "color": [0, 0, 1]}]})"},
         nullptr,
         {kDefaultBackground, "quad ui/slider_knob uv 0,0 1,1 at 415,157 369,203 #0000ffff"}},
        {"a turned sprite",
         {kCamera, R"({"name": "knob", "rotation": 90, "components": [
            {"type": "SpriteRenderer", "sprite": "ui/slider_knob"}]})"},
         nullptr,
         {kDefaultBackground, "quad ui/slider_knob uv 0,0 1,1 at 332,168 308,192 #ffffffff"}},
        {"shapes as polygons around their outlines",
         {kCamera, box("box", "[-3, 0]", "[1, 1, 1]"),
          R"({"name": "circle", "components": [{"type": "MeshRenderer", "shape": "circle",
              "size": [2, 2]}]})",
          R"({"name": "capsule", "position": [3, 0], "components": [
              {"type": "MeshRenderer", "shape": "capsule", "size": [1, 3]}]})"},
         nullptr,
         {kDefaultBackground, "polygon 4 in 176,144 248,216 #ffffffff",
          "polygon 41 in 284,144 356,216 #ffffffff", "polygon 42 in 410,126 446,234 #ffffffff"}},
        {"by draw order, then in hierarchy order",
         {kCamera,
          R"({"name": "a", "order": 2, "components": [{"type": "MeshRenderer", "size": [2, 2],
              "color": [1, 0, 0]}], "children": [)" +
              box("a1", "[0, 0]", "[0, 1, 0]", R"(, "order": 1)") + "]}",
          box("b", "[0, 0]", "[0, 0, 1]", R"(, "order": 1)"),
          box("c", "[0, 0]", "[1, 1, 1]", R"(, "order": 2)")},
         nullptr,
         {kDefaultBackground, std::string("polygon 4") + kBox + "#00ff00ff",
          std::string("polygon 4") + kBox + "#0000ffff",
          std::string("polygon 4") + kBox + "#ff0000ff",
          std::string("polygon 4") + kBox + "#ffffffff"}},
        {"an object shown later keeps its place in the hierarchy",
         {kCamera,
          R"({"name": "holder", "children": [)" +
              box("late", "[0, 0]", "[1, 0, 0]", R"(, "active": false)") + "]}",
          box("early", "[0, 0]", "[0, 0, 1]")},
         [](Play& p) { p.object("holder").transform().find("late")->gameObject().setActive(true); },
         {kDefaultBackground, std::string("polygon 4") + kBox + "#ff0000ff",
          std::string("polygon 4") + kBox + "#0000ffff"}},
        {"objects kept across loads come after the scene's",
         {kCamera, box("kept", "[0, 0]", "[1, 0, 0]"), box("other", "[0, 0]", "[0, 0, 1]")},
         [](Play& p) { p.engine().world().keepAcrossLoads(p.object("kept")); },
         {kDefaultBackground, std::string("polygon 4") + kBox + "#0000ffff",
          std::string("polygon 4") + kBox + "#ff0000ff"}},
        {"what is inactive or disabled is not drawn",
         {kCamera, box("hidden", "[0, 0]", "[1, 0, 0]", R"(, "active": false)"),
          box("disabled", "[0, 0]", "[0, 1, 0]"), box("shown", "[0, 0]", "[0, 0, 1]"),
          canvas("Canvas", 0,
                 ui("off", kFill, image("[1, 1, 0]")) + "," +
                     R"({"name": "hidden", "active": false, "components": [
                         {"type": "RectTransform"}, {"type": "Image"}]})")},
         [](Play& p) {
             // Disabling a component is a different route from deactivating its object, so this
             // scene has both, in the world and on the canvas. Only the blue box may be left.
             p.component<Drawable>("disabled").setEnabled(false);
             p.component<Image>("Canvas/off").setEnabled(false);
         },
         {kDefaultBackground, std::string("polygon 4") + kBox + "#0000ffff"}},
        {"particles as soft dots or their sprite, turned with their emitter",
         {kCamera, R"({"name": "fx", "position": [1, 1], "components": [
            {"type": "ParticleEmitter", "bursts": [
              {"count": 1, "speed": 0, "lifetime": 1, "size": 1, "color": [1, 1, 0]},
              {"count": 1, "speed": 0, "lifetime": 1, "size": 1, "sprite": "ui/slider_knob"}]}]})"},
         [](Play& p) { p.component<ParticleEmitter>("fx").play(); },
         {kDefaultBackground, "quad dot uv 0,0 1,1 at 338,198 374,234 #ffff00ff",
          "quad ui/slider_knob uv 0,0 1,1 at 338,198 374,234 #ffffffff",
          "prepare ui/slider_knob uv 0,0 1,1 at 338,198 374,234 #ffffffff"}},
        {"an attached burst moves with its emitter, the others stay where they were emitted",
         {kCamera, R"({"name": "fx", "position": [1, 1], "components": [
            {"type": "ParticleEmitter", "bursts": [
              {"count": 1, "speed": 0, "lifetime": 1, "size": 1, "color": [1, 1, 0]},
              {"count": 1, "speed": 0, "lifetime": 1, "size": 1, "color": [0, 1, 0],
               "attached": true}]}]})"},
         [](Play& p) {
             // The order matters: the bursts are emitted at x = 1 and only then does the emitter
             // move to x = 2. One unit is 36 pixels, so the attached particle goes from 338 to 374
             // while the other keeps its place.
             p.component<ParticleEmitter>("fx").play();
             p.object("fx").transform().setLocalPosition({2, 1, 0});
         },
         {kDefaultBackground, "quad dot uv 0,0 1,1 at 338,198 374,234 #ffff00ff",
          "quad dot uv 0,0 1,1 at 374,198 410,234 #00ff00ff"}},
        {"an idle emitter readies its bursts' sprites from their largest to their smallest size",
         {kCamera, R"({"name": "fx", "position": [1, 1], "components": [
            {"type": "ParticleEmitter", "bursts": [
              {"count": 1, "size": 1, "color": [1, 1, 0]},
              {"count": 1, "size": [0.5, 1.5], "sprite": "ui/slider_knob",
               "color": [1, 1, 1, 0.5]}]}]})"},
         nullptr,
         {kDefaultBackground, "prepare ui/slider_knob uv 0,0 1,1 at 329,189 383,243 #ffffff80",
          "prepare ui/slider_knob uv 0,0 1,1 at 336,196 376,236 #ffffff80",
          "prepare ui/slider_knob uv 0,0 1,1 at 341,201 371,231 #ffffff80",
          "prepare ui/slider_knob uv 0,0 1,1 at 345,205 367,227 #ffffff80",
          "prepare ui/slider_knob uv 0,0 1,1 at 348,208 364,224 #ffffff80"}},
        {"growing particles have their sprite readied up to the size they grow to",
         {kCamera, R"({"name": "fx", "position": [1, 1], "components": [
            {"type": "ParticleEmitter", "bursts": [
              {"count": 1, "size": 1, "growth": 1, "lifetime": 1, "sprite": "ui/slider_knob"}]}]})"},
         nullptr,
         {kDefaultBackground, "prepare ui/slider_knob uv 0,0 1,1 at 320,180 392,252 #ffffffff",
          "prepare ui/slider_knob uv 0,0 1,1 at 329,189 383,243 #ffffffff",
          "prepare ui/slider_knob uv 0,0 1,1 at 336,196 376,236 #ffffffff",
          "prepare ui/slider_knob uv 0,0 1,1 at 341,201 371,231 #ffffffff"}},
        {"a particle fades out in the last part of its life",
         {kCamera, R"({"name": "fx", "position": [1, 1], "components": [
            {"type": "ParticleEmitter", "bursts": [
              {"count": 1, "speed": 0, "lifetime": 1, "size": 1, "color": [1, 1, 0]}]}]})"},
         [](Play& p) {
             p.component<ParticleEmitter>("fx").play();
             // The step is 1/64 s, so 0.7 s is 44.8 steps and takes a 45th. The expected alpha 7e
             // is 126 of 255 at that exact age; another step length would change it.
             p.advance(0.7);  // 45 frames: 0.703125 s of its second
         },
         {kDefaultBackground, "quad dot uv 0,0 1,1 at 338,198 374,234 #ffff007e"}},
        {"without a camera only the canvases show, on a dark background",
         {box("world", "[0, 0]", "[0, 1, 0]"),
          canvas("Canvas", 0, ui("fill", kFill, image("[1, 0, 0]")))},
         nullptr,
         {"background #1a1a1fff", "polygon 4 in 0,0 640,360 #ff0000ff"}},
        {"canvases above the world, by sort order",
         {kCamera, box("world", "[0, 0]", "[0, 1, 0]", R"(, "order": 100)"),
          canvas("red", 1, ui("fill", kFill, image("[1, 0, 0]"))),
          canvas("blue", 0, ui("fill", kFill, image("[0, 0, 1]")))},
         nullptr,
         {kDefaultBackground, std::string("polygon 4") + kBox + "#00ff00ff",
          "polygon 4 in 0,0 640,360 #0000ffff", "polygon 4 in 0,0 640,360 #ff0000ff"}},
        {"a canvas inside another is drawn in its place",
         {kCamera, canvas("outer", 0,
                          ui("a", kFill, image("[1, 0, 0]")) + "," +
                              canvas("inner", 5, ui("b", kFill, image("[0, 1, 0]"))) + "," +
                              ui("c", kFill, image("[0, 0, 1]")))},
         nullptr,
         {kDefaultBackground, "polygon 4 in 0,0 640,360 #ff0000ff",
          "polygon 4 in 0,0 640,360 #00ff00ff", "polygon 4 in 0,0 640,360 #0000ffff"}},
        {"a control the player cannot use is greyed with what it holds",
         {kCamera,
          canvas("Canvas", 0,
                 ui("fire", R"("sizeDelta": [300, 150])",
                    R"({"type": "Image"}, {"type": "Button", "interactable": false})",
                    ui("label", kFill, R"({"type": "Text", "text": "Fire", "fontSize": 60})")))},
         nullptr,
         {kDefaultBackground, "polygon 4 in 270,155 370,205 #8c8c8cb3",
          "text \"Fire\" 20px center at 270,155 370,205 #8c8c8cb3"}},
        {"text sized with its canvas, aligned in its rectangle",
         {kCamera, canvas("Canvas", 0,
                          ui("label", R"("sizeDelta": [800, 200])",
                             R"({"type": "Text", "text": "ZOOM 半自动", "fontSize": 90,
                                 "alignment": "left", "color": [1, 1, 0]})"))},
         nullptr,
         {kDefaultBackground, "text \"ZOOM 半自动\" 30px left at 187,147 453,213 #ffff00ff"}},
        {"a slider: its track, the fill up to its value, the knob at its value",
         {kCamera, canvas("Canvas", 0,
                          ui("slider", R"("sizeDelta": [1200, 90])",
                             R"({"type": "Slider", "value": 0.4})"))},
         nullptr,
         {kDefaultBackground, "quad ui/slider_track uv 0,0 1,1 at 120,174 520,186 #ffffffff",
          "quad ui/slider_fill uv 0,0 0.4,1 at 120,174 280,186 #ffffffff",
          "quad ui/slider_knob uv 0,0 1,1 at 265,165 295,195 #ffffffff"}},
        {"a slider with an image of its own has no track; greyed when it cannot be used",
         {kCamera, canvas("Canvas", 0,
                          ui("slider", R"("sizeDelta": [1200, 90])",
                             R"({"type": "Image"}, {"type": "Slider", "interactable": false})"))},
         nullptr,
         {kDefaultBackground, "polygon 4 in 120,165 520,195 #8c8c8cb3",
          "quad ui/slider_knob uv 0,0 1,1 at 105,165 135,195 #8c8c8cb3"}},
        {"a mask clips its children; a mask inside it clips to both",
         {kCamera,
          canvas("Canvas", 0,
                 ui("viewport", R"("sizeDelta": [600, 300])",
                    image("[1, 1, 1]") + R"(, {"type": "Mask"})",
                    ui("content", R"("anchorMin": [0, 0], "anchorMax": [1, 1],
                                     "sizeDelta": [300, 300])",
                       image("[1, 0, 0]")) +
                        "," +
                        ui("inner", R"("anchoredPosition": [300, 0], "sizeDelta": [600, 300])",
                           R"({"type": "Mask"})", ui("tile", kFill, image("[0, 0, 1]")))) +
                     "," + ui("after", kFill, image("[0, 1, 0]")))},
         nullptr,
         {kDefaultBackground, "polygon 4 in 220,130 420,230 #ffffffff", "clip 220,130 200x100",
          "polygon 4 in 170,80 470,280 #ff0000ff", "clip 320,130 100x100",
          "polygon 4 in 320,130 520,230 #0000ffff", "unclip", "unclip",
          "polygon 4 in 0,0 640,360 #00ff00ff"}},
        {"a mask can hide its own image",
         {kCamera, canvas("Canvas", 0,
                          ui("viewport", R"("sizeDelta": [600, 300])",
                             image("[1, 1, 1]") + R"(, {"type": "Mask", "showMaskGraphic": false})",
                             ui("tile", kFill, image("[0, 0, 1]"))))},
         nullptr,
         {kDefaultBackground, "clip 220,130 200x100", "polygon 4 in 220,130 420,230 #0000ffff",
          "unclip"}},
    };
    for (const Case& c : cases) {
        PlayOptions options;
        options.width = 640;
        options.height = 360;
        // A new engine for each case, so that no object, particle or logged error carries over
        // from the one before. The size has to be set first, as every expected position assumes
        // 640 x 360.
        Play play(options);
        std::string objects;
        // The comma goes before every object but the first, since JSON allows none at the end.
        for (const std::string& o : c.objects) objects += (objects.empty() ? "" : ",") + o;
        play.loadText(R"({"objects": [)" + objects + "]}");
        // An empty std::function throws when called, so cases with a null setup skip it.
        if (c.setup) c.setup(play);
        DrawList list;
        buildDrawList(play.engine(), list);
        // The whole list is compared, so an extra, missing or reordered command fails as well as a
        // wrong one. EXPECT lets the remaining cases run, and the name says which one failed.
        EXPECT_EQ(lines(list), c.expected) << c.name;
        // Checked apart from the commands: a scene can draw as expected and still have logged an
        // error.
        EXPECT_TRUE(play.log().errors().empty()) << c.name;
    }
}

}  // namespace
}  // namespace sl::test::draw_list
