#pragma once
// What one frame's draw list shows of the user interface, for tests that look at the picture a
// player sees rather than at fields.
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/DrawList.h"

namespace sl {
class RectTransform;
}

namespace sl::test {

// The screen rectangle a command covers.
Rect drawnBounds(const DrawList& list, const DrawCommand& command);
// The pictures of `texture` drawn inside `at`, give or take a pixel.
std::vector<const DrawCommand*> drawnInside(const DrawList& list, Rect at,
                                            std::string_view texture);

// A panel as drawn: its own picture (the frame) and everything its canvas paints after it,
// which is the panel's contents when the panel is the last thing on its canvas.
struct DrawnPanel {
    const DrawCommand* frame = nullptr;
    std::vector<const DrawCommand*> contents;
};
// Draws the panel's canvas as it stands into `list` and finds the panel in it.
DrawnPanel drawnPanel(const RectTransform& panel, DrawList& list);
// What of the panel's contents is drawn outside its frame, beyond a pixel.
std::vector<const DrawCommand*> spilled(const DrawList& list, const DrawnPanel& panel);

}  // namespace sl::test
