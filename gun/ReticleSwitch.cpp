/*
 * Finds the sprite its object now shows in the path list, puts up the one after it, and reports
 * the object to the save manager as changed.
 */
#include "gun/ReticleSwitch.h"

#include "engine/content/Registry.h"
#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "persistence/StateSaveManager.h"

SL_COMPONENT(ReticleSwitch);

void ReticleSwitch::describe(sl::Fields& f) {
    f.field("reticles", reticles);
    f.op("NextReticle", [this] { NextReticle(); });
}

void ReticleSwitch::NextReticle() {
    auto* renderer = require(gameObject().getComponent<sl::SpriteRenderer>(), "a SpriteRenderer");
    if (!renderer || reticles.empty()) return;
    // A sprite missing from the list leaves 0, the first reticle; with three entries, index 2
    // gives (2 + 1) % 3 = 0.
    std::size_t next = 0;
    for (std::size_t i = 0; i < reticles.size(); ++i)
        if (renderer->sprite() == sl::Resources::sprite(reticles[i]))
            next = (i + 1) % reticles.size();
    renderer->setSprite(sl::Resources::sprite(reticles[next]));
    std::vector<sl::GameObject*> changed{&gameObject()};
    StateSaveManager::NotifyStateChanged(&changed, true);
}
