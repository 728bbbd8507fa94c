/*
 * Keeps local values only and derives world values by walking up the parent chain on each call, so
 * moving a parent moves its descendants with nothing to refresh. The parent pointer and the
 * parent's child list mirror each other and must change together.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace sl {

Vec3 Transform::position() const {
    // The local position is a point in the parent's space, so this transform's own rotation and
    // scale play no part.
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat world) {
    // Cancelling the parent's rotation first makes rotation() return `world` again.
    localRotation_ = parent_ ? parent_->rotation().inverse() * world : world;
}

Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    // Scale, then rotate, then move: without rotation, scale 2 and position x = 1 take local x = 3
    // to 7. inverseTransformPoint undoes these in reverse order.
    Vec3 p = localRotation_.rotate(local * localScale_) + localPosition_;
    return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    p = localRotation_.inverse().rotate(p - localPosition_);
    // A zero scale has no inverse; that axis gives 0 and not an infinity.
    auto safeDiv = [](float a, float s) { return s == 0 ? 0.0f : a / s; };
    return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

void Transform::setParent(Transform* parent) {
    if (parent == parent_) return;
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // Called once both links are in place, so the owner sees its new parent.
    owner_.hierarchyChanged();
}

void Transform::detachAll() {
    if (parent_) std::erase(parent_->children_, this);
    // The children survive as roots; without this they would point at a destroyed parent.
    for (Transform* c : children_) c->parent_ = nullptr;
    parent_ = nullptr;
    children_.clear();
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        // The last step leaves an empty path, which ends the loop; an empty path from the start
        // returns this transform itself.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject().name() == name) {
                // The first child of that name is final: if the rest of the path is not below it,
                // a later sibling with the same name is not tried.
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

}  // namespace sl
