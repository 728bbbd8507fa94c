#pragma once
// Frames a target on the camera of its own object: the picture the camera's position and size
// compose is scaled and moved on screen so that the target's drawn children fill a safe
// rectangle (the screen less the insets, in the units of `canvas`, where the controls are)
// when the camera stands where it stood at creation. Closer and farther views keep their
// proportions to that one, except that the kept objects (`keepInView`, and with
// `keepTouchable` every part of the target a collider makes touchable) are never pushed out
// of the safe rectangle: a closer view is limited to what keeps them in, and is moved to keep
// them in. It sets the camera's view each frame after the others have moved the camera, and
// changes neither its position nor its size. The camera looks straight along +z (a 2D scene).
//
// Parts kept outside the camera's first view (at the widest screen) are hidden ones and do not
// count. Each drawn child's rectangle is taken, in the target's space, when it first shows, so
// parts that move while shown (a slide in recoil, a magazine being dropped) do not move the
// picture; a part shown later (another variant) is measured then.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace sl {

class Camera;
class Canvas;
class Drawable;
class GameObject;
class Transform;

class CameraFit : public Component {
  public:
    void describe(Fields& f) override;
    void onCreate() override;
    void onAfterFrame() override;

    // The safe rectangle in screen pixels, and the target's and the kept objects' rectangles
    // in the world, as the last frame measured them (empty when nothing is drawn).
    Rect safeRect() const;
    Rect targetBounds() const { return world(targetShown_); }
    Rect keptBounds() const;

    GameObject* target = nullptr;
    std::vector<GameObject*> keepInView;
    bool keepTouchable = false;       // with no kept object at all, the whole target is kept
    std::vector<GameObject*> ignore;  // drawn children that do not count (a beam of light)
    Canvas* canvas = nullptr;         // the insets' units; none: screen pixels
    float insetLeft = 0, insetRight = 0, insetBottom = 0, insetTop = 0;
    float fill = 1;  // of the safe rectangle, filled by the target in the first view

  private:
    using Shown = std::map<const Drawable*, Rect>;  // in the target's space
    // Brings `shown` up to the drawables showing now (below `objects`, or below the touchable
    // parts of the target): new ones measured, gone ones dropped.
    void measure(const std::vector<const GameObject*>& objects, bool touchable, Shown& shown) const;
    Rect world(const Shown& shown) const;

    Camera* camera_ = nullptr;
    Vec3 firstPosition_;
    float firstSize_ = 1;
    Shown targetShown_, listedShown_, touchableShown_;
};

}  // namespace sl
