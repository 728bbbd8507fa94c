#pragma once
// Keys and a pad through the UI: every usable button, toggle, slider and list tile a tap could
// reach can take the focus. Arrow keys, the pad's D-pad and its left stick move the focus to
// the nearest of them in that direction; at the edge of a scroll view's visible tiles the list
// is dragged by one tile, as a finger would. Enter or the pad's A activates the focus as a tap
// does; a focused slider moves with left and right. The focus ring shows once a key or a pad
// is used and hides at the next press of the pointer or a touch. A modal canvas that shows
// traps the focus: only what a tap can reach can take it. While a canvas that owns the keys
// shows (Canvas::ownsKeys), those keys are its screen's and the ring leaves them.
#include "engine/core/ObjectId.h"
#include "engine/math/Vec.h"

namespace sl {

class DrawList;
class Input;
class World;
class GameObject;

struct FocusState {
    ObjectId focused;
    ObjectId covered;  // the focus a modal screen took, given back when it goes
    bool ringShown = false;
    Vec2 lastStick;  // the left stick of the previous frame: a push moves the focus once
};

enum class FocusMove { None, Up, Down, Left, Right };

// The direction the arrow keys or the pad's D-pad went down in this frame, or None.
FocusMove pressedMove();
// The direction the left stick is pushed in, past half way, or None.
FocusMove stickMove(Vec2 stick);
// A move as one step on screen (y up); none for None.
Vec2 directionOf(FocusMove move);
// Run once per frame after the pointer's dispatch; listeners of what it activates run here.
void dispatchFocus(World& world, Input& input, FocusState& state);
// Whether a tap at the centre of `widget` would reach it (it is the topmost handler there,
// active, usable or a live event trigger, and not clipped away). The focus ring takes only the
// usable widgets: a control that answers a bare press is reached by a tap or its own key.
bool tapReaches(World& world, GameObject& widget);
// What a tap on `widget` does, when a tap would reach it: a button clicks, a toggle flips.
// Returns whether it was reached.
bool tapWidget(World& world, GameObject& widget);
// The same two in the running world, for the game's components.
bool tapReaches(GameObject& widget);
bool tapWidget(GameObject& widget);
// The widget that takes the focus from `from` (or from nothing) in a direction.
GameObject* nextFocus(World& world, GameObject* from, FocusMove move);
// The ring around the focused widget, while it shows.
void drawFocusRing(const FocusState& state, DrawList& list);

}  // namespace sl
