#include "engine/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/content/Registry.h"
#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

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

}  // namespace sl
