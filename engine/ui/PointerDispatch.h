#pragma once
#include "engine/core/ObjectId.h"

namespace sl {

class Engine;
class GameObject;
struct PointerState;

// The UI's share of the pointer, run once per frame before any component: a press captures
// the topmost widget under the pointer, a click needs the release on the same widget while it
// is still interactable, a slider follows the pointer while pressed.
void dispatchPointer(Engine& engine, PointerState& state);
// The topmost UI object under a screen point that catches the pointer, or null.
GameObject* uiObjectAt(Engine& engine, float x, float y);

}  // namespace sl

namespace sl {
// What the pointer holds between frames.
struct PointerState {
    ObjectId pressed;  // the widget object the press captured
};
}  // namespace sl
