#pragma once
// Finds the sprite of a saved sprite part again among the resource assets.
#include <string>

#include "engine/core/Component.h"

namespace sl {
struct Sprite;
}

class ResourceManager : public sl::Component {
  public:
    // With no atlas, the sprite asset at path `spriteName`; else the sprite of that name in the
    // sheet at path `atlasName`. Paths stay inside the resources: any that climbs out finds none.
    static const sl::Sprite* GetSprite(const std::string& spriteName, const std::string& atlasName);

    static ResourceManager& instance();

    void onCreate() override;
    void onDestroy() override;
};
