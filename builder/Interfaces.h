#pragma once
// The contracts the builder's components meet through: the pager pages over IPageTile, the
// panels create IInitUI<T> views and refresh them as IRefreshable, the build controller opens
// and closes IShowHideable panels, the lock store locks and unlocks ILockableItem.
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace sl {
class GameObject;
class RectTransform;
class Transform;
}  // namespace sl

class ICorvaneObject {
  public:
    virtual ~ICorvaneObject() = default;
    virtual sl::GameObject& sceneObject() const = 0;
    virtual sl::Transform& transform() const = 0;
};

// A view of one tile of data T. `clicked` is what a tap on the active tile does (none: nothing).
template <class T>
class IInitUI : public ICorvaneObject {
  public:
    virtual T* tile() = 0;
    virtual void Init(T& t, std::function<void()> clicked = {}) = 0;
};

class IItem {
  public:
    virtual ~IItem() = default;
    virtual std::string id() const = 0;
    virtual std::string name() const = 0;
};

class ILockableItem : public IItem {
  public:
    virtual bool locked() const = 0;
};

class ILockChangable : public ILockableItem {
  public:
    virtual void setLocked(bool locked) = 0;
};

class IPageTile {
  public:
    virtual ~IPageTile() = default;
    // Written by the pager only: true on the page it announced as selected.
    virtual bool isActive() const = 0;
    virtual void setIsActive(bool active) = 0;
    // Raised with the tile itself by a tap that asks the pager to scroll to it.
    virtual sl::Event<IPageTile&>& OnClickedForNavigation() = 0;
    // The tile's layout rectangle: its anchored x is its place in the list.
    virtual sl::RectTransform* layoutRect() const = 0;
};

class IRefreshable {
  public:
    virtual ~IRefreshable() = default;
    virtual void Refresh() = 0;
};

class IShowHideable {
  public:
    virtual ~IShowHideable() = default;
    virtual bool isShowing() const = 0;
    virtual void OnShow() = 0;
    virtual void OnHide() = 0;
};
