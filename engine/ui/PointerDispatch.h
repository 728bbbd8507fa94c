#pragma once
// What the pointer does to the UI each frame: presses, clicks, sliders and drags.
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/math/Vec.h"

namespace sl {

class Audio;
class Canvas;
class GameObject;
class Input;
class World;
struct PointerState;

// The UI's share of the pointer, run once per frame before any component: a press captures
// the topmost widget under the pointer, a click needs the release on the same widget while it
// is still interactable, a slider follows the pointer while pressed, and a press that moves
// past the drag threshold drags the scroll view under it instead. A widget with a click sound
// plays it on `audio` as it clicks.
void dispatchPointer(World& world, PointerState& state, Audio& audio);
// Run after dispatchPointer: while a modal canvas shows, the rest of the frame sees no pointer.
void takePointerForModals(Input& input);
// The topmost UI object under a screen point that catches the pointer, or null.
GameObject* uiObjectAt(World& world, float x, float y);
// The object that would handle a press at a screen point: the first with a widget or an event
// trigger from the topmost object there upwards, or null.
GameObject* pressHandlerAt(World& world, Vec2 p);
// The canvases the pointer can reach, from the first drawn: none below a modal one that shows.
std::vector<Canvas*> reachableCanvases(World& world);

}  // namespace sl

namespace sl {
// What the pointer holds between frames.
struct PointerState {
    ObjectId pressed;  // the widget object the press captured
    // The scroll view object under the press, and whether its drag has begun: a press that
    // moves further than the drag threshold becomes a drag of that view and loses its click.
    ObjectId scroll;
    bool dragging = false;
    Vec2 pressPosition;
};
}  // namespace sl
