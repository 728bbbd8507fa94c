#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/input/Input.h"

namespace sl {

SL_COMPONENT(Canvas);

void Canvas::describe(Fields& f) {
    f.field("referenceWidth", referenceWidth);
    f.field("referenceHeight", referenceHeight);
    f.field("match", match);
    f.field("sortOrder", sortOrder);
}

float Canvas::scaleFactor() const {
    float w = std::log2(Screen::width() / referenceWidth);
    float h = std::log2(Screen::height() / referenceHeight);
    return std::pow(2.0f, lerp(w, h, match));
}

Rect Canvas::canvasRect() const {
    float k = scaleFactor();
    return {0, 0, Screen::width() / k, Screen::height() / k};
}

Vec2 Canvas::screenToCanvas(Vec2 screen) const {
    float k = scaleFactor();
    return {screen.x / k, screen.y / k};
}

}  // namespace sl
