/*
 * Finds sprites by name, alone or within one atlas, through a component that claims the
 * single-instance slot on creation and releases it on destruction.
 */
#include "persistence/ResourceManager.h"

#include "engine/content/Registry.h"
#include "engine/content/Resources.h"
#include "engine/core/KeptInstance.h"

SL_COMPONENT(ResourceManager);

const sl::Sprite* ResourceManager::GetSprite(const std::string& spriteName,
                                             const std::string& atlasName) {
    // For an unpacked sprite, SpritePartOf stores the texture's path as the name, so that path
    // alone finds it.
    if (atlasName.empty()) return sl::Resources::sprite(spriteName);
    for (const sl::Sprite* sprite : sl::Resources::sprites(atlasName))
        if (sprite->name == spriteName) return sprite;
    // An atlas without that name gives null, so callers must check.
    return nullptr;
}

ResourceManager& ResourceManager::instance() {
    return sl::KeptInstance<ResourceManager>::get("");
}

void ResourceManager::onCreate() {
    sl::KeptInstance<ResourceManager>::claim(*this);
}

void ResourceManager::onDestroy() {
    sl::KeptInstance<ResourceManager>::release(*this);
}
