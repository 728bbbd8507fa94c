#pragma once
// What a frame shows, as plain commands in painting order: the world through the main camera,
// then the UI canvases. A backend executes them and decides nothing about how anything looks.
// Positions are screen pixels from the lower left. The strings point into the scene's
// components and the loaded sprites: a list is good for the frame it was built in.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/Color.h"

namespace sl {

struct Sprite;

// Four corners, counter-clockwise from the lower left (for an unturned, unmirrored shape).
using Quad = std::array<Vec2, 4>;

// The point at (u, v) of a quad, 0..1 across and up.
Vec2 pointOf(const Quad& q, float u, float v);
// The part of a quad between (u0, v0) and (u1, v1).
Quad partOf(const Quad& q, float u0, float v0, float u1, float v1);

enum class TextAlign { Left, Center, Right };

struct DrawCommand {
    // Prepare: a Quad that is not drawn; the backend readies its texture at that size, so a
    // picture that shows only now and then (a shot's flash) costs nothing the frame it shows.
    // PrepareText: the same for a Text that is not drawn (what a label will say next).
    enum class Kind { Quad, Polygon, Text, PushClip, PopClip, Prepare, PrepareText };
    Kind kind = Kind::Quad;
    Color color;
    Quad corners{};            // Quad, Prepare, Text: where it goes
    std::string_view texture;  // Quad: a path below content/sprites; empty: the soft round dot
    Vec2 uv0, uv1{1, 1};       // Quad: the part of the texture, 0..1 from its lower left
    // Quad: drawn at a size that changes from frame to frame (a particle's), so the backend
    // draws it from a texture it has near that size rather than readying one for each size.
    bool changing = false;
    int first = 0, count = 0;  // Polygon: its points, DrawList::points[first, first + count)
    std::string_view text;     // Text: UTF-8
    float fontSize = 0;        // Text: in screen pixels
    TextAlign align = TextAlign::Center;  // Text: in the corners' width, centred up and down
    Rect clip;  // PushClip: what is drawn until the matching PopClip, inside every outer clip
};

class DrawList {
  public:
    void clear(Color background);
    void quad(std::string_view texture, const Quad& corners, Vec2 uv0, Vec2 uv1, Color color);
    // A sprite stretched over `corners`, or a flat colour for a null sprite; `crop` keeps the
    // left part of the sprite, as a slider's fill does.
    void sprite(const Sprite* sprite, const Quad& corners, Color color, float crop = 1);
    // A sprite drawn in three parts across: its ends, `border` sprite pixels wide, at
    // `drawnBorder` screen pixels, and its middle stretched between them, so a rounded frame
    // keeps its ends round at any width.
    void slicedSprite(const Sprite& sprite, const Quad& corners, Color color, float border,
                      float drawnBorder);
    // Readies what sprite() would draw, without drawing it.
    void prepare(const Sprite* sprite, const Quad& corners, Color color);
    // A convex polygon.
    void polygon(std::span<const Vec2> points, Color color);
    void text(std::string_view text, const Quad& corners, float fontSize, TextAlign align,
              Color color);
    // Readies what text() would draw, without drawing it.
    void prepareText(std::string_view text, const Quad& corners, float fontSize, TextAlign align);
    // Clips what follows to `r` as well as to every clip pushed before.
    void pushClip(Rect r);
    void popClip();

    Color background;  // the whole picture, before the first command
    std::vector<DrawCommand> commands;
    std::vector<Vec2> points;

  private:
    std::vector<Rect> clips_;
};

}  // namespace sl
