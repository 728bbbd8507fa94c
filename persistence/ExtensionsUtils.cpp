#include "persistence/ExtensionsUtils.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace ExtensionsUtils {

std::optional<SaveSceneObject::SpritePart> SpritePartOf(const sl::GameObject& object) {
    auto* renderer = object.getComponent<sl::SpriteRenderer>();
    const sl::Sprite* sprite = renderer ? renderer->sprite() : nullptr;
    if (!sprite) return std::nullopt;
    // A texture is named by its path; a sprite that is the whole texture carries the texture's
    // file name as its own, and is found again by that path alone.
    SaveSceneObject::SpritePart part;
    part.isPacked = sprite->name != std::filesystem::path(sprite->texture).filename().string();
    part.spriteName = part.isPacked ? sprite->name : sprite->texture;
    if (part.isPacked) part.texAtlasName = sprite->texture;
    return part;
}

SaveSceneObject ToSave(const sl::GameObject& object, SaveSceneObject* parent) {
    SaveSceneObject node;
    node.parent = parent;
    node.name = object.name();
    node.isEnabled = object.activeSelf();
    node.spritePart = SpritePartOf(object);
    node.childs.reserve(object.transform().children().size());
    for (const sl::Transform* child : object.transform().children())
        node.childs.push_back(ToSave(child->gameObject()));
    return node;
}

std::string GetFullPath(const sl::Transform& transform) {
    std::string path = transform.gameObject().name();
    for (const sl::Transform* at = transform.parent(); at; at = at->parent())
        path = at->gameObject().name() + "/" + path;
    return path;
}

}  // namespace ExtensionsUtils
