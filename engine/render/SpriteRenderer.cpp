#include "engine/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/content/Fields.h"
#include "engine/content/Registry.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sl {

SL_COMPONENT(SpriteRenderer);

void SpriteRenderer::describe(Fields& f) {
    f.field("sprite", spritePath);
    f.field("flipX", flipX);
    f.custom("color",
             [this](const nlohmann::json& v, std::string& e) { return readColor(v, color, e); });
}

const Sprite* SpriteRenderer::sprite() const {
    if (resolvedPath_ != spritePath) {
        resolvedPath_ = spritePath;
        sprite_ = spritePath.empty() ? nullptr : Resources::sprite(spritePath);
        if (!spritePath.empty() && !sprite_)
            Log::error(gameObject().path() + ": SpriteRenderer: no sprite \"" + spritePath + "\"");
    }
    return sprite_;
}

void SpriteRenderer::setSprite(const Sprite* s) {
    sprite_ = s;
    spritePath = resolvedPath_ = s ? s->texture : "";
}

}  // namespace sl
