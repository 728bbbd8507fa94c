/*
 * Places one sprite at its object's transform, for drawing and for measuring. draw and bounds lay
 * out the same rectangle around the pivot; draw takes its corners to the screen through the
 * camera, while bounds boxes them in another transform's plane. A null sprite draws nothing and
 * has no bounds.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/content/Registry.h"
#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace sl {

SL_COMPONENT(SpriteRenderer);

void SpriteRenderer::describe(Fields& f) {
    f.field("sprite", spritePath);
    f.field("flipX", flipX);
    f.custom("color",
             [this](const nlohmann::json& v, std::string& e) { return readColor(v, color, e); });
}

const Sprite* SpriteRenderer::sprite() const {
    return slot_.get(spritePath, gameObject(), "SpriteRenderer");
}

void SpriteRenderer::setSprite(const Sprite* s) {
    slot_.set(s, spritePath);
}

void SpriteRenderer::draw(const Camera& camera, DrawList& list) const {
    const Sprite* s = sprite();
    if (!s) return;
    Vec2 size = s->worldSize();
    // The pivot is a fraction of the size: 2 wide with pivot 0.25 spans -0.5 to 1.5, and flipped
    // 0.5 to -1.5. That reversed order is what mirrors the picture.
    float x0 = -s->pivot.x * size.x, x1 = x0 + size.x;
    float y0 = -s->pivot.y * size.y, y1 = y0 + size.y;
    if (flipX) x0 = -x0, x1 = -x1;  // mirrored about the object's origin
    const Transform& t = transform();
    auto at = [&](float x, float y) {
        return camera.worldToScreen(t.transformPoint({x, y, 0})).xy();
    };
    const Quad corners{at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
    if (onlyReadied)
        list.prepare(s, corners, color);
    else
        list.sprite(s, corners, color);
}

bool SpriteRenderer::bounds(const Transform& space, Rect& out) const {
    const Sprite* s = sprite();
    if (!s || onlyReadied) return false;
    Vec2 size = s->worldSize();
    float x0 = -s->pivot.x * size.x, y0 = -s->pivot.y * size.y;
    // The same flipped span as in draw but from its lower end, -1.5 to 0.5, since the width is
    // added to x0 below.
    if (flipX) x0 = -x0 - size.x;
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    // A turn can make any corner the outermost, so all four are measured.
    for (Vec2 c : {Vec2{x0, y0}, Vec2{x0 + size.x, y0}, Vec2{x0, y0 + size.y},
                   Vec2{x0 + size.x, y0 + size.y}}) {
        Vec3 p = space.inverseTransformPoint(transform().transformPoint({c.x, c.y, 0}));
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

}  // namespace sl
