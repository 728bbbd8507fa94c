/*
 * Records a frame's drawing as a list of commands for a backend to carry out later. Sprites are
 * reduced to textured quads, with texture coordinates worked out from the sprite's rectangle, and
 * a missing sprite becomes a plain polygon. Polygon corners go into one shared array that the
 * commands index. The prepare calls record the ordinary command and then change its kind. Clips
 * are kept on a stack while recording, so each push command already carries the final area, and
 * clear() has to start each new frame.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Sprite.h"

namespace sl {

// Uses corners 0, 1 and 3 only, so the quad is taken to be a parallelogram: rotation and skew are
// followed, perspective is not.
Vec2 pointOf(const Quad& q, float u, float v) {
    Vec2 across = q[1] - q[0], up = q[3] - q[0];
    return q[0] + across * u + up * v;
}

Quad partOf(const Quad& q, float u0, float v0, float u1, float v1) {
    return {pointOf(q, u0, v0), pointOf(q, u1, v0), pointOf(q, u1, v1), pointOf(q, u0, v1)};
}

void DrawList::clear(Color bg) {
    background = bg;
    commands.clear();
    points.clear();
    // Drops clips left open, so they cannot narrow the next frame's.
    clips_.clear();
}

void DrawList::quad(std::string_view texture, const Quad& corners, Vec2 uv0, Vec2 uv1,
                    Color color) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Quad;
    c.color = color;
    c.corners = corners;
    c.texture = texture;
    c.uv0 = uv0;
    c.uv1 = uv1;
    commands.push_back(c);
}

// `crop` is the share of the sprite's width to take, from its left. Only the texture is cut, so
// the caller passes corners already narrowed to match. A rectangle at x 10, 20 wide, in a texture
// 100 wide, gives u from 0.1 to 0.2 at a crop of 0.5.
void DrawList::sprite(const Sprite* sprite, const Quad& corners, Color color, float crop) {
    if (!sprite) {
        polygon(corners, color);
        return;
    }
    const Rect& r = sprite->rect;
    if (r.width <= 0 || r.height <= 0) return;
    // A texture that could not be read is still drawn, so the backend says what is missing.
    Vec2 n = sprite->textureSize.x > 0 && sprite->textureSize.y > 0
                 ? sprite->textureSize
                 : Vec2{r.x + r.width, r.y + r.height};
    quad(sprite->texture, corners, {r.x / n.x, r.y / n.y},
         {(r.x + r.width * crop) / n.x, (r.y + r.height) / n.y}, color);
}

void DrawList::slicedSprite(const Sprite& sprite, const Quad& corners, Color color, float border,
                            float drawnBorder) {
    const Rect& r = sprite.rect;
    if (r.width <= 0 || r.height <= 0) return;
    Vec2 n = sprite.textureSize.x > 0 && sprite.textureSize.y > 0
                 ? sprite.textureSize
                 : Vec2{r.x + r.width, r.y + r.height};
    // Measured along the lower edge, so a rotated quad gets the right width too.
    const float width = std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y);
    if (width <= 0) return;
    // Where the cuts fall across the quad and the sprite; no end is drawn wider than half the
    // quad. Cut across only: the parts meet along whole columns, which no smoothing of rows
    // can open.
    const float across = std::min(drawnBorder / width, 0.5f);
    // A quad 240 wide with ends of 40 is cut at 1/6 and 5/6. At 60 wide the ends are held to half
    // each, and the empty middle is skipped below.
    const float cuts[] = {0, across, 1 - across, 1};
    const float in = std::min(border / r.width, 0.5f);
    const float tex[] = {0, in, 1 - in, 1};
    for (int part = 0; part < 3; ++part) {
        if (cuts[part + 1] <= cuts[part]) continue;
        quad(sprite.texture, partOf(corners, cuts[part], 0, cuts[part + 1], 1),
             {(r.x + tex[part] * r.width) / n.x, r.y / n.y},
             {(r.x + tex[part + 1] * r.width) / n.x, (r.y + r.height) / n.y}, color);
    }
}

void DrawList::prepare(const Sprite* s, const Quad& corners, Color color) {
    // Without this, sprite() would record a polygon, which has no texture to prepare.
    if (!s) return;
    std::size_t before = commands.size();
    sprite(s, corners, color);
    // A sprite with an empty rectangle records nothing, and the last command would then be someone
    // else's.
    if (commands.size() > before) commands.back().kind = DrawCommand::Kind::Prepare;
}

void DrawList::polygon(std::span<const Vec2> shape, Color color) {
    if (shape.size() < 3) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Polygon;
    c.color = color;
    // The start index has to be taken before the corners are appended.
    c.first = static_cast<int>(points.size());
    c.count = static_cast<int>(shape.size());
    points.insert(points.end(), shape.begin(), shape.end());
    commands.push_back(c);
}

void DrawList::text(std::string_view text, const Quad& corners, float fontSize, TextAlign align,
                    Color color) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.color = color;
    c.corners = corners;
    c.text = text;
    c.fontSize = fontSize;
    c.align = align;
    commands.push_back(c);
}

void DrawList::prepareText(std::string_view text, const Quad& corners, float fontSize,
                           TextAlign align) {
    if (text.empty()) return;
    // The parameter hides the method's name, hence `this->`. text() records a command every time,
    // so the last one is ours.
    this->text(text, corners, fontSize, align, Color{});
    commands.back().kind = DrawCommand::Kind::PrepareText;
}

void DrawList::pushClip(Rect r) {
    // A mirrored rectangle clips to the same area.
    if (r.width < 0) r = {r.x + r.width, r.y, -r.width, r.height};
    if (r.height < 0) r = {r.x, r.y + r.height, r.width, -r.height};
    if (!clips_.empty()) {
        // The top of the stack is already cut by all those below it, so one intersection is
        // enough. {60, -20, 80, 50} inside {0, 0, 100, 100} becomes {60, 0, 40, 30}; areas that do
        // not meet give a size of zero.
        const Rect& o = clips_.back();
        float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        float x1 = std::min(r.x + r.width, o.x + o.width);
        float y1 = std::min(r.y + r.height, o.y + o.height);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(r);
    DrawCommand c;
    c.kind = DrawCommand::Kind::PushClip;
    c.clip = r;
    commands.push_back(c);
}

void DrawList::popClip() {
    // A pop without a push records nothing, so the backend never sees more pops than pushes.
    if (clips_.empty()) return;
    clips_.pop_back();
    DrawCommand c;
    c.kind = DrawCommand::Kind::PopClip;
    commands.push_back(c);
}

}  // namespace sl
