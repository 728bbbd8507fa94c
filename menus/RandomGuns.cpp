/*
 * Copies the gun scenes from the roster at construction, then at setup draws one and leaves its
 * picture in `rewardImg` and its scene in `loadName`, which RewardCanvas loads.
 */
#include "menus/RandomGuns.h"

#include "engine/content/Registry.h"
#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Widgets.h"
#include "menus/GunRoster.h"

SL_COMPONENT(RandomGuns);

RandomGuns::RandomGuns() {
    for (const roster::Gun& g : roster::guns()) sceneName.push_back(g.scene);
}

void RandomGuns::describe(sl::Fields& f) {
    f.field("gunImages", gunImages);
    f.field("rewardImg", rewardImg);
    f.field("loadName", loadName);
}

void RandomGuns::onSetup() {
    // Pictures and scenes are paired by index, so unequal lists end the setup before any pick.
    if (gunImages.size() != sceneName.size()) {
        sl::Log::error(gameObject().path() + ": RandomGuns needs " +
                       std::to_string(sceneName.size()) + " gunImages, one per gun");
        return;
    }
    std::string active = sl::SceneManager::activeSceneName();
    int i = 0;
    do {
        // The upper bound is exclusive: with 3 scenes `i` is 0, 1 or 2.
        i = sl::Random::range(0, static_cast<int>(sceneName.size()));
    } while (sceneName[i] == active);
    if (rewardImg) rewardImg->setSprite(sl::Resources::sprite(gunImages[i]));
    loadName = sceneName[i];
}
