/*
 * Owns a scene's objects in creation order and answers lookups by scanning them in that order, so
 * the first match is the oldest in the list. Name, path and tag lookups skip inactive and
 * destroyed objects. Destroyed objects stay in the list until removeDestroyed frees them.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace sl {

Scene::~Scene() {
    // Children first is not needed: transforms only hold raw links, cleared here together.
    for (auto& o : objects_) o->scene_ = nullptr;
}

GameObject& Scene::createObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject& o = *owned;
    // Set before the hierarchy update below, which would otherwise run on an object without a
    // scene.
    o.scene_ = this;
    objects_.push_back(std::move(owned));
    // setParent reports the hierarchy change itself; a root has to do it here, since its parent
    // does not change.
    if (parent)
        o.transform().setParent(parent);
    else
        o.hierarchyChanged();
    return o;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform().parent() && !o->destroyed()) out.push_back(o.get());
    return out;
}

GameObject* Scene::find(std::string_view nameOrPath) const {
    auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (auto& o : objects_)
            if (o->activeInHierarchy() && !o->destroyed() && o->name() == nameOrPath)
                return o.get();
        return nullptr;
    }
    // A path: the first step names an object anywhere, the rest its descendants.
    std::string_view head = nameOrPath.substr(0, slash);
    // For "a/b/c" the head is "a" and the rest "b/c".
    std::string_view rest = nameOrPath.substr(slash + 1);
    for (auto& o : objects_) {
        if (o->destroyed() || o->name() != head || !o->activeInHierarchy()) continue;
        // Transform::find also returns inactive descendants, so the result is checked again. On a
        // miss the search goes on with the next object named like the head.
        if (Transform* t = o->transform().find(rest); t && t->gameObject().activeInHierarchy())
            return &t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy() && !o->destroyed() && o->tag() == tag) return o.get();
    return nullptr;
}

void Scene::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy() && !o->destroyed() && o->tag() == tag) out.push_back(o.get());
}

void Scene::moveTree(GameObject& root, Scene& to) {
    std::vector<GameObject*> tree{&root};
    // The list grows while it is walked, so the loop uses an index; parents end up before their
    // children.
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (Transform* c : tree[i]->transform().children()) tree.push_back(&c->gameObject());
    for (GameObject* o : tree) {
        auto it =
            std::find_if(objects_.begin(), objects_.end(), [o](auto& p) { return p.get() == o; });
        if (it == objects_.end()) continue;
        o->scene_ = &to;
        // Ownership moves out first, so the erase below drops an empty pointer and not the object.
        to.objects_.push_back(std::move(*it));
        objects_.erase(it);
    }
}

void Scene::removeDestroyed() {
    std::erase_if(objects_, [](auto& o) { return o->destroyed(); });
}

}  // namespace sl
