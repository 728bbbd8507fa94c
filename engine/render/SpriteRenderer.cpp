#include "engine/render/SpriteRenderer.h"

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
    float x0 = -s->pivot.x * size.x, x1 = x0 + size.x;
    float y0 = -s->pivot.y * size.y, y1 = y0 + size.y;
    if (flipX) x0 = -x0, x1 = -x1;  // mirrored about the object's origin
    const Transform& t = transform();
    auto at = [&](float x, float y) {
        return camera.worldToScreen(t.transformPoint({x, y, 0})).xy();
    };
    list.sprite(s, {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)}, color);
}

}  // namespace sl
