/*
 * Keeps a scene object's components and works out whether it is active in its hierarchy. A change
 * of its own flag or of its parent leads to `refreshActive`, which tells the world about each
 * component and then descends to the children. Static lookups go to the current world.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace sl {

GameObject::GameObject(std::string name)
    : id_(ObjectId::acquire(*this)), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    transform_.detachAll();
    ObjectId::release(id_);
}

GameObject* GameObject::find(std::string_view nameOrPath) {
    return World::current().find(nameOrPath);
}
GameObject* GameObject::findWithTag(std::string_view tag) {
    return World::current().findWithTag(tag);
}
std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    return World::current().findAllWithTag(tag);
}

std::string GameObject::path() const {
    std::string p = name_;
    // Walks up to the root, putting each parent in front: "c" under "b" under "a" gives "a/b/c".
    for (Transform* t = transform_.parent(); t; t = t->parent())
        p = t->gameObject().name() + "/" + p;
    return p;
}

Component& GameObject::attach(std::unique_ptr<Component> component, std::string typeName) {
    Component& c = *component;
    c.owner_ = this;
    if (!typeName.empty()) c.typeName_ = std::move(typeName);
    components_.push_back(std::move(component));
    // On an inactive object the world hears of the component later, from `refreshActive`.
    if (activeInHierarchy_) World::current().componentActivated(c);
    return c;
}

Component* GameObject::getComponent(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->typeName() == typeName && !c->destroyed_) return c.get();
    return nullptr;
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    hierarchyChanged();
}

void GameObject::hierarchyChanged() {
    Transform* p = transform_.parent();
    refreshActive(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyed_ && scene_ && scene_->loaded();
    // An unchanged result ends the descent, as children depend on this object only through this
    // flag.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    World& world = World::current();
    // Index loops: a step may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (now)
            world.componentActivated(*components_[i]);
        else
            world.componentDeactivated(*components_[i]);
    }
    // `auto` makes a copy, so a step that changes the child list does not upset the loop.
    auto children = transform_.children();
    // The member is passed instead of `now`, because a step above may have switched this object
    // again.
    for (Transform* c : children) c->gameObject().refreshActive(activeInHierarchy_);
}

}  // namespace sl
