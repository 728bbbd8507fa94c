#pragma once
// A view onto a larger content rectangle, moved by dragging the pointer: the content follows
// the finger, keeps its release velocity and slows by `decelerationRate` per second (inertia),
// and, when elastic, springs back inside the viewport. Unrestricted content goes anywhere.
// Begin-drag and end-drag are the object's own events: they are raised whether or not the
// view itself is enabled (a disabled view does not move).
#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/ui/UiEvent.h"

namespace sl {

class RectTransform;
class Scrollbar;

class ScrollView : public Component {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    void describe(Fields& f) override;
    void onCreate() override;
    void onDisable() override;
    void onAfterFrame() override;

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // none: the view's own rectangle
    Scrollbar* horizontalScrollbar = nullptr;
    bool horizontal = true, vertical = false;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes to bring content back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second of coasting

    Vec2 velocity;  // canvas units per second
    void stopMovement() { velocity = {}; }
    bool dragging() const { return dragging_; }

    // The content's place in its range: 0 at the left (bottom) end, 1 at the right (top) end.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    RectTransform& viewRect() const;

    UiEvent<Vec2> onValueChanged;
    UiEvent<> onBeginDrag;
    UiEvent<> onEndDrag;

    // Pointer dispatch, in canvas units.
    void beginDrag(Vec2 pointer);
    void drag(Vec2 pointer);
    void endDrag();

  private:
    // How far the content must move to sit inside the viewport (zero when it does).
    Vec2 boundsOffset(Vec2 delta) const;
    void setContentPosition(Vec2 p);

    bool dragging_ = false;
    Vec2 pointerStart, contentStart;
    Vec2 previousPosition;
    bool havePrevious_ = false;
};

}  // namespace sl
