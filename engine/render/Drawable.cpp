/*
 * Registers drawables while they are enabled and paints them in one sorted pass over that shared
 * list.
 */
#include "engine/render/Drawable.h"

#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/core/TreeOrder.h"

namespace sl {

void Drawable::onEnable() {
    LiveList<Drawable>::add(this);
}

void Drawable::onDisable() {
    LiveList<Drawable>::remove(this);
}

void Drawable::drawAll(const Camera& camera, const Scene* last, DrawList& list) {
    std::vector<std::pair<int, Drawable*>> items;
    items.reserve(LiveList<Drawable>::all().size());
    for (Drawable* d : LiveList<Drawable>::all())
        if (d->isLive()) items.emplace_back(d->gameObject().order(), d);
    // Sorting finishes before the first draw, because the order of commands decides what covers
    // what.
    TreeOrder(last).sort(items);
    for (auto& [order, d] : items) d->draw(camera, list);
}

}  // namespace sl
